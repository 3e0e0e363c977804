/*
 * Checks that random draws follow the seed within one test world, and that a seed set in one world
 * does not shape the draws of the next. Both tests compare short runs of draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "support/TestWorld.h"

namespace {

std::vector<int> Draw(int count) {
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i)
        drawn.push_back(engine::Random::Range(0, 1 << 30));
    return drawn;
}

TEST(Random, ASeedDoesNotCarryIntoTheNextWorld) {
    {
        testsupport::TestWorld first;
        engine::Random::InitState(42);
    }
    // Built after the scope has closed, so the seeded world is already gone.
    testsupport::TestWorld next;
    const std::vector<int> drawn = Draw(3);
    engine::Random::InitState(42);
    EXPECT_NE(drawn, Draw(3));
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    testsupport::TestWorld world;
    engine::Random::InitState(7);
    const std::vector<int> drawn = Draw(5);
    engine::Random::InitState(7);
    EXPECT_EQ(drawn, Draw(5));
}

}  // namespace
