/*
 * Plain counters that start at zero, with the schema that carries them to JSON.
 */
#pragma once

#include <cstdint>

#include "data/JsonSchema.h"

// The player's game counts.
class ScoreData {
public:
    std::int32_t games_finished = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t ties = 0;

    static const JsonSchema<ScoreData>& Schema();
};
