#pragma once

#include <string>

#include "data/BaseImageData.h"

// A mission's thumbnail; named as topic pictures are.
class MissionImageData : public BaseImageData {
public:
    MissionImageData(Key key, const std::string& url) : BaseImageData(key) { UpdateUrl(url); }
    void UpdateUrl(const std::string& url) override;
};
