/*
 * Samples a three-dot loading animation frame by frame and checks the order and spacing of the
 * swells, the rest between rounds and the state that hiding leaves behind. Peak times are read
 * from the engine clock, which moves on as the test world runs its frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Loader.h"
#include "core/UpdateManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

namespace {

class LoaderTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        world.world().CreateObject("Managers")->AddComponent<UpdateManager>();
        engine::GameObject* row = world.world().CreateObject("Loader");
        loader = row->AddComponent<Loader>();
        for (const char* name : {"Dot1", "Dot2", "Dot3"})
            loader->_transforms.emplace_back(world.world().CreateObject(name, row));
    }

    // Runs for the given seconds and notes, per dot, the times at which it
    // reached the top of its swell.
    std::vector<std::vector<double>> PeaksDuring(double seconds) {
        std::vector<std::vector<double>> peaks(loader->_transforms.size());
        std::vector<bool> high(peaks.size(), false);
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) {
            world.RunFrames(1);
            for (std::size_t k = 0; k < peaks.size(); ++k) {
                const engine::Vector3 scale = loader->_transforms[k]->transform().localScale();
                const bool nowHigh = scale.y > 1.95f;
                // Only the step from low to high counts, so a dot that stays above 1.95 for
                // several frames gives one peak, not one per frame.
                if (nowHigh && !high[k]) {
                    peaks[k].push_back(engine::Time::time());
                    EXPECT_NEAR(scale.x, 1.4f, 0.01f);
                }
                high[k] = nowHigh;
            }
        }
        return peaks;
    }

    Loader* loader = nullptr;
};

TEST_F(LoaderTest, TheDotsSwellInTurnThenTheRowRestsAndStartsAgain) {
    loader->Show(false);
    // The window takes in the first dot's second peak, 2.6 s after its first, but closes before
    // the second dot's, which would follow 0.2 s later. That gives the counts 2, 1 and 1.
    const auto peaks = PeaksDuring(2.9);
    ASSERT_EQ(peaks[0].size(), 2u);
    ASSERT_EQ(peaks[1].size(), 1u);
    ASSERT_EQ(peaks[2].size(), 1u);
    // 0.2 s apart, each at its height after one scale step.
    EXPECT_NEAR(peaks[1][0] - peaks[0][0], 0.2, 0.04);
    EXPECT_NEAR(peaks[2][0] - peaks[1][0], 0.2, 0.04);
    // After the third dot: the interval, then the two seconds of rest.
    EXPECT_NEAR(peaks[0][1] - peaks[0][0], 0.6 + 2.0, 0.05);
    for (const auto& dot : loader->_transforms)
        EXPECT_LT(dot->transform().localScale().y, 2.0f);
}

TEST_F(LoaderTest, HideStopsTheAnimationAndRunningTweensSettle) {
    loader->Show(false);
    // The dots start 0.2 s apart, so 0.25 s stops the loader in the middle of its first round.
    world.RunFor(0.25);
    loader->Hide(false);
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    EXPECT_FALSE(loader->isPlaying());
    world.RunFor(3);
    // The comparison is exact: a tween cut off halfway would leave its dot at some scale between
    // one and the peak.
    for (const auto& dot : loader->_transforms)
        EXPECT_EQ(dot->transform().localScale(), engine::Vector3::one());

    loader->Play();
    EXPECT_TRUE(loader->isPlaying());
}

}  // namespace
