#pragma once

#include <vector>

#include "localserver/Game.h"
#include "localserver/SeedData.h"

namespace localserver {

// Plays a bot's whole turn at once: right with the bot's accuracy, taking
// a random part of the time allowed.
class BotPlayer {
public:
    static void PlayTurn(GameSide& side, const std::vector<const SeedQuestion*>& questions,
                         const SeedBot& bot, const GameRules& rules);
};

}  // namespace localserver
