/*
 * Drives toolkit components through their public calls and checks what they show, report or log.
 * The progressor and toggle tests build objects under the fixture's canvas, and the animation
 * there moves only as the test world's time is run forward. The sound tests load the sound
 * databases first, then play a sound by database and sound name and follow the returned controller
 * while that time passes. The sprite atlas test needs no world and counts how often its maker
 * function is called.
 */
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/LogRecorder.h"
#include "support/UiTest.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SoundManager.h"
#include "toolkit/SoundPlayer.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIToggle.h"

namespace {

using toolkit::RectTransform;

using FrameworkTest = testsupport::UiTest;

TEST_F(FrameworkTest, ProgressorSetsAtOnceOrAnimatesAndDrivesItsTargets) {
    auto* bar = RectTransform::Create("Bar", canvas->gameObject());
    auto* progressor = bar->gameObject()->AddComponent<toolkit::UIProgressor>();
    auto* fill = bar->gameObject()->AddComponent<toolkit::Image>();
    auto* label = RectTransform::Create("Label", bar->gameObject())
                      ->gameObject()
                      ->AddComponent<toolkit::Text>();
    progressor->AddTarget(fill);
    progressor->AddTarget(toolkit::UIProgressor::TextTarget{label, "", "{0}", " / 7", true});
    progressor->SetMax(7);
    std::vector<float> progress;
    // Listening starts after the targets and the maximum are set, so the list holds only the
    // changes made from here on.
    progressor->OnProgressChanged.Add([&](float p) { progress.push_back(p); });

    progressor->SetValueAt(3.5f);
    EXPECT_FLOAT_EQ(progressor->progress(), 0.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    // The fill takes the progress, 3.5 / 7 = 0.5, while the label takes the value, shown as a
    // whole number: 3.5 becomes 4, followed by the " / 7" suffix.
    EXPECT_EQ(label->text(), "4 / 7");
    ASSERT_EQ(progress.size(), 1u);

    progressor->set_animationDuration(1);
    progressor->set_animationEase(toolkit::Ease::Linear);
    progressor->SetValueTo(7);
    // Half of a one-second linear run from 3.5 to 7 is about 5.25; the bounds of 4.5 and 6 leave
    // room for uneven frame steps.
    world.RunFor(0.5);
    EXPECT_TRUE(progressor->isAnimating());
    EXPECT_GT(progressor->value(), 4.5f);
    EXPECT_LT(progressor->value(), 6.0f);
    // This makes 1.1 seconds in all, just past the animation's end, so value, label and last
    // reported progress must have landed on the maximum.
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(progressor->value(), 7);
    EXPECT_EQ(label->text(), "7 / 7");
    EXPECT_FLOAT_EQ(progress.back(), 1);
    progressor->SetProgressAt(2);  // clamped to the range
    EXPECT_FLOAT_EQ(progressor->value(), 7);
}

TEST_F(FrameworkTest, FrameworkToggleReportsOnAndOff) {
    auto* toggle = RectTransform::Create("Nav", canvas->gameObject())
                       ->gameObject()
                       ->AddComponent<toolkit::UIToggle>();
    std::vector<std::string> events;
    toggle->OnToggleOn.Add([&] { events.push_back("on"); });
    toggle->OnToggleOff.Add([&] { events.push_back("off"); });
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    // With false as the second argument the state changes but no event is raised, so the list
    // below still ends with "off".
    toggle->SetIsOn(true, false);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
    EXPECT_EQ(toggle->toggleName(), "Nav");
}

class SoundTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so no sound test starts
        // without its databases.
        ASSERT_TRUE(toolkit::SoundManager::LoadDatabases(std::string(CLIENT_ASSETS_DIR) +
                                                         "/ui/sounds.json"));
    }
};

TEST_F(SoundTest, PlayGivesAControllerThatPausesResumesAndStops) {
    auto music = toolkit::SoundManager::Play("Music", "Moon Drops");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clipName(), "moon_drops");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->duration(), 2.0, 0.01);
    world.RunFor(0.5);
    // Half a second of a two-second clip is a quarter of it.
    EXPECT_NEAR(music->playProgress(), 0.25, 0.02);

    music->Pause();
    EXPECT_TRUE(music->isPaused());
    EXPECT_TRUE(music->inUse());
    // Paused time must not count: had the clip gone on, this second would have taken it to 0.75.
    world.RunFor(1);
    EXPECT_NEAR(music->playProgress(), 0.25, 0.02);

    music->Resume();
    // Two seconds are exactly one round of the clip, so progress comes back to 0.25 instead of
    // ending.
    world.RunFor(2);  // the music loops
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->playProgress(), 0.25, 0.02);
    music->Mute();
    EXPECT_TRUE(music->isMuted());
    music->Stop();
    EXPECT_FALSE(music->inUse());
    EXPECT_EQ(music->state(), toolkit::SoundController::State::Stopped);
}

TEST_F(SoundTest, ShortSoundEndsByItself) {
    auto click = toolkit::SoundManager::Play("UI", "ButtonClick");
    ASSERT_NE(click, nullptr);
    // Playing the same sound twice at once takes two audio sources. The second controller is not
    // kept here, but the empty playing list below covers that sound too.
    EXPECT_NE(click->audioSourceId(),
              toolkit::SoundManager::Play("UI", "ButtonClick")->audioSourceId());
    world.RunFor(0.2);
    EXPECT_FALSE(click->inUse());
    EXPECT_FLOAT_EQ(click->playProgress(), 1);
    EXPECT_TRUE(toolkit::SoundManager::playing().empty());
}

TEST_F(SoundTest, UnknownSoundsAndBrokenFilesAreReported) {
    testsupport::LogRecorder log;
    EXPECT_EQ(toolkit::SoundManager::Play("Music", "Elevator"), nullptr);
    EXPECT_TRUE(log.Contains("no sound \"Elevator\" in database \"Music\""));

    const std::string broken = world.dataPath() + "/sounds.json";
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // it is loaded.
    std::ofstream(broken) << R"({"FX": {"Boom": {"clips": []}}})";
    EXPECT_FALSE(toolkit::SoundManager::LoadDatabases(broken));
    EXPECT_TRUE(log.Contains("needs a list of clips"));
    EXPECT_EQ(toolkit::SoundManager::FindDatabase("FX"), nullptr);

    std::ofstream(world.dataPath() + "/noise.wav") << "not a wave";
    // Loading accepts a list naming an unreadable clip; the failure comes only with Play, which
    // logs it and returns null.
    std::ofstream(broken) << R"({"FX": {"Boom": {"clips": ["noise.wav"]}}})";
    ASSERT_TRUE(toolkit::SoundManager::LoadDatabases(broken));
    EXPECT_EQ(toolkit::SoundManager::Play("FX", "Boom"), nullptr);
    EXPECT_TRUE(log.Contains("cannot read"));
}

// The looping background music plays from the mixer's stream, decoded as it
// goes; a second looping sound takes the stream over.
TEST_F(SoundTest, LoopingMusicIsStreamedOneAtATime) {
    // The Mix_ calls below ask SDL_mixer itself about its music stream, which tells nothing
    // without an open mixer.
    if (!toolkit::SoundPlayer::mixerOpen())
        GTEST_SKIP() << "no mixer";
    auto music = toolkit::SoundManager::Play("Music", "Moon Drops");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    music->Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    music->Resume();
    EXPECT_EQ(Mix_PausedMusic(), 0);

    auto again = toolkit::SoundManager::Play("Music", "Moon Drops");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(music->inUse());
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    music->Stop();  // no longer its stream to stop
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    again->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    testsupport::LogRecorder log;
    const std::string broken = world.dataPath() + "/sounds.json";
    std::ofstream(world.dataPath() + "/hum.wav") << "not a wave";
    // The same broken clip, now looping: Play must fail with null and a log entry here as well.
    std::ofstream(broken) << R"({"FX": {"Hum": {"clips": ["hum.wav"], "loop": true}}})";
    ASSERT_TRUE(toolkit::SoundManager::LoadDatabases(broken));
    EXPECT_EQ(toolkit::SoundManager::Play("FX", "Hum"), nullptr);
    EXPECT_TRUE(log.Contains("cannot read"));
}

// Pictures made on demand are made when first shown and kept while shown.
TEST(SpriteAtlas, SpritesMadeOnDemandAreKeptWhileShown) {
    toolkit::SpriteAtlas atlas;
    int made = 0;
    atlas.Add(toolkit::Sprite::Create(std::make_shared<engine::Texture>(2, 2), "kept"));
    atlas.AddMadeOnDemand("face", [&made] {
        ++made;
        return toolkit::Sprite::Create(std::make_shared<engine::Texture>(2, 2), "face");
    });
    EXPECT_EQ(atlas.spriteCount(), 2u);
    // Counting and listing include the sprite not yet made, without calling its maker.
    EXPECT_EQ(atlas.names(), (std::vector<std::string>{"face", "kept"}));
    EXPECT_EQ(made, 0);
    toolkit::SpritePtr face = atlas.GetSprite("face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->name(), "face");
    EXPECT_EQ(atlas.GetSprite("face"), face);
    EXPECT_EQ(made, 1);
    // This drops the test's last reference. The atlas does not keep a made sprite alive by itself,
    // so the next lookup calls the maker again and the count goes to 2.
    face.reset();
    EXPECT_NE(atlas.GetSprite("face"), nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(atlas.GetSprite("other"), nullptr);
}

}  // namespace
