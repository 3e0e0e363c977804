#pragma once

#include <cstdint>

#include "data/GamePage.h"

// The games played against one opponent in a category, with both scores.
class GameScorePage : public GamePage {
public:
    std::int32_t score_me = 0;
    std::int32_t score_opponent = 0;

    void Merge(const GameScorePage& next) { GamePage::Merge(next); }
    static const JsonSchema<GameScorePage>& Schema();
};
