#include "engine/Random.h"

#include <random>

#include "engine/StaticState.h"

namespace engine {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
// A seed fixed in one world does not carry into the next.
StaticReset reset{[] { Generator().seed(std::random_device{}()); }};
}  // namespace

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::value() {
    // Closed interval: draw on a fine integer grid so 1.0 itself can occur.
    constexpr std::uint32_t kSteps = 1U << 24;
    const auto step = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(Generator());
    return static_cast<float>(step) / static_cast<float>(kSteps);
}

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace engine
