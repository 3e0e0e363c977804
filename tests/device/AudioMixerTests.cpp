/*
 * Checks how mixer snapshots move group volumes, by stepping the test world's clock and reading
 * the volumes back in decibels and as linear values. The fixture defines two snapshots on the
 * registered mixer, which differ in Music alone, so SFX shows that an unchanged group stays put.
 * Each test starts a transition, runs time or frames, then looks at the result.
 */
#include <gtest/gtest.h>

#include "device/AudioMixer.h"
#include "device/Services.h"
#include "engine/Time.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

class AudioMixerTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        mixer.DefineSnapshot("AllEnabled", {{"Music", 0.0f}, {"SFX", 0.0f}});
        mixer.DefineSnapshot("MusicDisabled", {{"Music", -80.0f}, {"SFX", 0.0f}});
    }
    device::AudioMixer& mixer = device::Services::Get<device::AudioMixer>();
};

TEST_F(AudioMixerTest, MovesEveryGroupOverTheTransitionTime) {
    ASSERT_TRUE(mixer.TransitionTo("AllEnabled", 0));
    EXPECT_FLOAT_EQ(mixer.GetVolumeLinear("Music"), 1.0f);
    std::vector<float> musicVolumes;
    mixer.OnGroupVolumeChanged += [&](const std::string& group, float linear) {
        if (group == "Music")
            musicVolumes.push_back(linear);
    };

    ASSERT_TRUE(mixer.TransitionTo("MusicDisabled", 0.5));
    world.RunFor(0.25);
    // Half of the 0.5 s has run, so Music is halfway from 0 to -80 dB. The fade covers 160 dB per
    // second, so the 3 dB tolerance allows about 19 ms of frame rounding.
    EXPECT_NEAR(mixer.GetVolumeDb("Music"), -40.0f, 3.0f);
    EXPECT_TRUE(mixer.inTransition());
    world.RunFor(0.3);
    EXPECT_FALSE(mixer.inTransition());
    EXPECT_FLOAT_EQ(mixer.GetVolumeDb("Music"), -80.0f);
    // -80 dB must read as exact silence, not as a tiny linear remainder.
    EXPECT_FLOAT_EQ(mixer.GetVolumeLinear("Music"), 0.0f);
    EXPECT_FLOAT_EQ(mixer.GetVolumeDb("SFX"), 0.0f);
    ASSERT_FALSE(musicVolumes.empty());
    EXPECT_FLOAT_EQ(musicVolumes.back(), 0.0f);
    EXPECT_EQ(mixer.targetSnapshot(), "MusicDisabled");
    // The immediate transition is recorded too, so the timed one sits at index 1.
    ASSERT_EQ(mixer.transitions().size(), 2u);
    EXPECT_EQ(mixer.transitions()[1].snapshot, "MusicDisabled");
    EXPECT_DOUBLE_EQ(mixer.transitions()[1].seconds, 0.5);
}

TEST_F(AudioMixerTest, TransitionsRunOnRealTimeWhileTheGameIsPaused) {
    engine::Time::set_timeScale(0);
    mixer.TransitionTo("MusicDisabled", 0.01);
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(mixer.GetVolumeDb("Music"), -80.0f);
}

TEST_F(AudioMixerTest, AnUnknownSnapshotIsReportedAndChangesNothing) {
    mixer.TransitionTo("AllEnabled", 0);
    testsupport::LogRecorder log;
    EXPECT_FALSE(mixer.TransitionTo("Nope", 0.5));
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
    EXPECT_EQ(mixer.targetSnapshot(), "AllEnabled");
}

}  // namespace
