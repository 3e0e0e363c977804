/*
 * Collects the games played in one category together with both sides' scores. It is built around
 * its category; the rest starts empty or zero and is filled in later.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/CategoryData.h"
#include "data/GameStruct.h"

// One category block of the history with an opponent.
class CategoryHistoryData {
public:
    explicit CategoryHistoryData(std::shared_ptr<CategoryData> category)
        : Category(std::move(category)) {}

    std::int32_t PlayerScore = 0;
    std::int32_t OpponentScore = 0;
    std::shared_ptr<CategoryData> Category;
    std::vector<GameStruct> Games;
    bool IsInitiated = false;

    // Replaces both scores; nothing is added up.
    void SetScore(std::int32_t playerScore, std::int32_t opponentScore) {
        PlayerScore = playerScore;
        OpponentScore = opponentScore;
    }
};
