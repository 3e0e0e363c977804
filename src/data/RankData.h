#pragma once

#include <cstdint>
#include <string>

#include "data/JsonSchema.h"

// A user's rank positions on the world, local and friends boards.
class RankData {
public:
    std::int32_t world = 0;
    std::int32_t local = 0;
    std::int32_t network = 0;
    std::string country;

    static const JsonSchema<RankData>& Schema();
};
