#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BaseUserData.h"
#include "data/Page.h"

// The bots the player can challenge.
class BotsPage : public Page {
public:
    // Declared as plain users, so coin_reward and difficulty are out of reach without a cast to
    // BotData.
    std::vector<std::shared_ptr<BaseUserData>> items;

    static const JsonSchema<BotsPage>& Schema();
};
