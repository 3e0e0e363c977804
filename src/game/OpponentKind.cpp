/*
 * Maps an opponent to its analytics constant by testing random, then bot, then real opponent; the
 * first match wins, and null gives an empty view.
 */
#include "game/OpponentKind.h"

#include "core/AnalyticsManager.h"
#include "data/BaseUserData.h"

std::string_view OpponentKind(const std::shared_ptr<BaseUserData>& opponent) {
    if (!opponent)
        return "";
    if (opponent->IsRandomOpponent)
        return AnalyticsManager::GAME_WITH_RANDOM_OPPONENT;
    if (opponent->IsBot)
        return AnalyticsManager::GAME_WITH_ROBOT;
    if (opponent->IsRealOpponent())
        return AnalyticsManager::GAME_WITH_FRIEND;
    return "";
}
