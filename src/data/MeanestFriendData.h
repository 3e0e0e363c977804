#pragma once

#include <cstdint>
#include <memory>

#include "data/BaseUserData.h"

// A friend who beat the player, with the friend's world rank.
class MeanestFriendData {
public:
    std::int32_t world = 0;
    std::shared_ptr<BaseUserData> user;

    static const JsonSchema<MeanestFriendData>& Schema();
};
