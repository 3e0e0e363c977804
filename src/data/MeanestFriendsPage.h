#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MeanestFriendData.h"
#include "data/Page.h"

// The friends who beat the player most.
class MeanestFriendsPage : public Page {
public:
    std::vector<std::shared_ptr<MeanestFriendData>> items;

    static const JsonSchema<MeanestFriendsPage>& Schema();
};
