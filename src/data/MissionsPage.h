#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MissionData.h"
#include "data/Page.h"

// The current missions; each is filed with the image registry when read.
class MissionsPage : public Page, public IMergable<MissionsPage> {
public:
    std::vector<std::shared_ptr<MissionData>> items;
    std::string ends_at;

    // Appends the next page's items and takes its number.
    void Merge(const MissionsPage& next) override;
    void Dispose() override;
    static const JsonSchema<MissionsPage>& Schema();
};
