#pragma once

#include <cstdint>

namespace engine {

// The engine's random source: one generator for the process, seeded from the
// system with every new world; tests may fix the seed.
class Random {
public:
    // A uniform integer in [min, max); min itself when the range is empty.
    static int Range(int min, int max);
    // A uniform float in [0, 1].
    static float value();
    static void InitState(std::uint32_t seed);
};

}  // namespace engine
