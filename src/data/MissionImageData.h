#pragma once

#include <string>

#include "data/BaseImageData.h"

// A mission's thumbnail; named as topic pictures are.
class MissionImageData : public BaseImageData {
public:
    explicit MissionImageData(const std::string& url) { UpdateUrl(url); }
    void UpdateUrl(const std::string& url) override;
};
