/*
 * Runs two developer components in a test world: a countdown timer that writes to a label and a
 * component that plays named sounds.
 */
#include <gtest/gtest.h>

#include "core/AudioTests.h"
#include "core/TestTimer.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"

namespace {

class DeveloperComponentsTest : public testsupport::WorldTest {};

TEST_F(DeveloperComponentsTest, TheTestTimerCountsDownItsStepsAndTakesTenMore) {
    testsupport::LogRecorder log;
    engine::GameObject* go = world.world().CreateObject("Timer");
    auto* label = go->AddComponent<toolkit::Text>();
    auto* timer = go->AddComponent<TestTimer>();
    timer->_label = label;
    // The extra 0.05 seconds carries the run safely past the first one-second step.
    world.RunFor(1.05);
    EXPECT_EQ(label->text(), "00:09");
    EXPECT_TRUE(log.Contains("Tick. Loops left: 9"));
    timer->AddTime();
    world.RunFor(1);
    // Nine left plus ten added, less one step in the last second, gives 18.
    EXPECT_EQ(label->text(), "00:18");
}

TEST_F(DeveloperComponentsTest, TheAudioTestsPlayTheirSounds) {
    ASSERT_TRUE(
        toolkit::SoundManager::LoadDatabases(std::string(CLIENT_ASSETS_DIR) + "/ui/sounds.json"));
    auto* audio = world.world().CreateObject("Audio")->AddComponent<AudioTests>();
    audio->_uiSound = "ButtonClick";
    audio->_charactersDatabase = "UI";
    audio->_hitSound = "PopupShow";
    audio->_hurtSound = "ButtonClick";
    audio->PlayUISound();
    audio->PlayHitSound();
    audio->PlayHurtSound();
    // ButtonClick is played twice and still counts twice, so a repeated sound is not merged with
    // the earlier one.
    EXPECT_EQ(toolkit::SoundManager::playing().size(), 3u);
}

}  // namespace
