#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Page.h"
#include "data/BaseUserData.h"

// The bots the player can challenge.
class BotsPage : public Page {
public:
    std::vector<std::shared_ptr<BaseUserData>> items;

    static const JsonSchema<BotsPage>& Schema();
};
