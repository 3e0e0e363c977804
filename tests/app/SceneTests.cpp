/*
 * Builds the whole app scene in a test world and checks what stands once it has started: the ready
 * event, the music, the launch title, the pictures and skins, and the sound settings. Each test
 * calls BuildScene on its fixture's world and then advances frames or time before it reads the
 * results. The managers are reached through static calls, so a test changes a setting there and
 * reads its effect back from the music controller or the sound manager.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CharactersScene.h"
#include "GamePictures.h"
#include "accounts/UserManager.h"
#include "data/BaseImageData.h"
#include "data/BaseUserData.h"
#include "Scene.h"
#include "core/AppManager.h"
#include "core/ObjectPool.h"
#include "core/SettingsManager.h"
#include "device/AudioMixer.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "localserver/SeedData.h"
#include "match/CharacterAssetManager.h"
#include "ui/GlobalUIManager.h"
#include "toolkit/SoundController.h"
#include "toolkit/SoundManager.h"

namespace {

class SceneTest : public testsupport::WorldTest {};

TEST_F(SceneTest, TheSceneStartsUpToTheDeviceLineTheReadyEventAndTheMusic) {
    testsupport::LogRecorder log;
    int ready = 0;
    // Subscribed before the scene is built, as is the log recorder, so that nothing raised during
    // startup is missed; the count must end at exactly 1, so a second raise fails too.
    AppManager::OnAppReadyToStart += [&] { ++ready; };
    BuildScene(world.world());
    world.RunFrames(2);

    EXPECT_EQ(log.Count("App Manager :: App version: "), 1);
    EXPECT_EQ(ready, 1);
    ASSERT_NE(AppManager::musicController(), nullptr);
    EXPECT_TRUE(AppManager::musicController()->isPlaying());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_NE(ObjectPool::Instance(), nullptr);
    // The mixer must be heading for the snapshot the settings ask for, whichever that is, so the
    // test holds for any default.
    EXPECT_EQ(device::Services::Get<device::AudioMixer>().targetSnapshot(),
              SettingsManager::Instance()->GetAudioSnapshot());
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 0);
}

// "Loading" is what the player reads until the first screen shows, and never
// again behind the screens that let the backdrop through.
TEST_F(SceneTest, TheLaunchTitleShowsOnlyUntilTheFirstScreen) {
    BuildScene(world.world());
    engine::GameObject* title = world.world().Find("LaunchCanvas/Title");
    ASSERT_NE(title, nullptr);
    // Checked before any frame has run: the title must be there from the build itself.
    EXPECT_TRUE(title->activeInHierarchy());
    ASSERT_TRUE(world.RunUntil([] { return GlobalUIManager::CurrentScreen() != nullptr; }, 10));
    EXPECT_FALSE(title->activeInHierarchy());
    EXPECT_TRUE(world.world().Find("LaunchCanvas/Background")->activeInHierarchy());
}

// Wherever "a random player" stands in for an opponent, its picture is the
// die, not the faceless default.
TEST_F(SceneTest, TheRandomOpponentShowsTheDie) {
    BuildScene(world.world());
    world.RunFrames(2);
    const auto random = UserManager::RandomOpponentUserData();
    ASSERT_TRUE(random && random->ImageData());
    EXPECT_EQ(random->ImageData()->GetTexture(1), pictures::RandomPlayer());
}

// Every bot the server seats wears a skin of its own, not the fallback: the
// catalogue knows the characters the server gives them.
TEST_F(SceneTest, EveryBotOfTheServerWearsItsOwnSkin) {
    BuildScene(world.world());
    world.RunFrames(2);
    const std::map<std::string, std::string> skinOf = {
        {"Slow Joe", "slow-joe"}, {"Average Joe", "average-joe"}, {"Brainy Joe", "brainy-joe"}};
    const localserver::SeedData seed =
        localserver::SeedData::Load(localserver::SeedData::DefaultFolder());
    // With no bots the loop below would pass without checking anything.
    ASSERT_FALSE(seed.bots.empty());
    for (const localserver::SeedBot& bot : seed.bots) {
        SCOPED_TRACE(bot.name + " as " + bot.character);
        EXPECT_TRUE(CharacterAssetManager::HasCharacterAsset(bot.character));
        const auto skin = skinOf.find(bot.name);
        // Only the three bots named in the map have their exact skin checked; any other seeded bot
        // needs just a known character.
        if (skin != skinOf.end()) {
            EXPECT_EQ(CharacterAssetManager::GetSkinBySlug(bot.character), skin->second);
        }
    }
}

TEST_F(SceneTest, TheMusicSwitchSilencesTheMusicThroughTheMixer) {
    BuildScene(world.world());
    world.RunFrames(2);
    const auto music = AppManager::musicController();
    ASSERT_NE(music, nullptr);
    // Kept as the level to come back to, and required above zero so that the later silence is a
    // real change.
    const float playingVolume = music->volume();
    EXPECT_GT(playingVolume, 0.0f);

    SettingsManager::SetMusicState(false);
    SettingsManager::SetSfxState(true);
    // Asks for music while its switch is off: the switch must win, and the volume stay at 0.
    AppManager::EnableDisableBackgroundMusic(true);  // as a replay screen hiding does
    world.RunFor(0.6);
    ASSERT_NE(AppManager::musicController(), nullptr);
    EXPECT_FLOAT_EQ(AppManager::musicController()->volume(), 0.0f);
    // The sound switch is on, so turning the music off must leave the UI sounds at full volume.
    EXPECT_FLOAT_EQ(toolkit::SoundManager::DatabaseVolume("UI"), 1.0f);

    // Here the switch alone must bring the music back to its earlier level, with no further call
    // to start it.
    SettingsManager::SetMusicState(true);
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(AppManager::musicController()->volume(), playingVolume);
}

TEST_F(SceneTest, TheSoundSwitchGovernsTheFightersMixerGroup) {
    BuildScene(world.world());
    world.RunFrames(2);
    SettingsManager::SetSfxState(false);
    AppManager::EnableDisableBackgroundMusic(true);
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(toolkit::SoundManager::MixerGroupVolume(kSoundEffectsMixerGroup), 0.0f);
    SettingsManager::SetSfxState(true);
    AppManager::EnableDisableBackgroundMusic(true);
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(toolkit::SoundManager::MixerGroupVolume(kSoundEffectsMixerGroup), 1.0f);
}

}  // namespace
