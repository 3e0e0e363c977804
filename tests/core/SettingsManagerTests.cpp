/*
 * Checks the sound, music and vibration switches of SettingsManager, its storage permission calls
 * and the frame rate component. Each test but the frame rate one calls BuildScene, then uses the
 * static methods and reads the effect from the preference store, the mixer's list of transitions,
 * the haptic pulses or the log. Values the settings should start from must be in the store before
 * BuildScene. The mixer's first move comes one frame later, so tests that look at it run a frame.
 */
#include <gtest/gtest.h>

#include "AppRootFixture.h"
#include "core/ApplicationFrameRate.h"
#include "device/AudioMixer.h"
#include "device/Services.h"
#include "device/SqlitePreferenceStore.h"
#include "engine/Application.h"

namespace {

using device::PermissionState;

class SettingsManagerTest : public AppRootTest {
protected:
    // Looked up on each call, so it gives the mixer registered at that moment.
    device::AudioMixer& mixer() const { return device::Services::Get<device::AudioMixer>(); }
    const char* storage = SettingsManager::READ_EXTERNAL_STORAGE_PERMISSION;
};

TEST_F(SettingsManagerTest, AFreshStoreHasEverySwitchOnAndTheMixerMovesToAllEnabledAtStart) {
    BuildScene();
    EXPECT_TRUE(SettingsManager::IsSfxEnabled());
    EXPECT_TRUE(SettingsManager::IsMusicEnabled());
    EXPECT_TRUE(SettingsManager::IsVibrationEnabled());
    EXPECT_TRUE(AppManager::IsVibrationEnabled);  // copied when the settings were created
    // Empty before the first frame and one entry after it: building the scene does not move the
    // mixer, the first frame does.
    EXPECT_TRUE(mixer().transitions().empty());
    world.RunFrames(1);
    ASSERT_EQ(mixer().transitions().size(), 1u);
    EXPECT_EQ(mixer().transitions()[0].snapshot, "AllEnabled");
    // The first move takes 0.01 seconds, close to a jump, while a later switch takes 0.5 seconds.
    EXPECT_DOUBLE_EQ(mixer().transitions()[0].seconds, 0.01);
}

TEST_F(SettingsManagerTest, TheSnapshotMatchesTheTwoSoundSwitches) {
    BuildScene();
    struct Case {
        bool sfx, music;
        const char* snapshot;
    };
    // The order matters: the last case leaves effects off and music on, and the volumes after the
    // loop are checked against that.
    for (const Case& c : {Case{true, true, "AllEnabled"}, Case{false, false, "AllDisabled"},
                          Case{true, false, "MusicDisabled"}, Case{false, true, "SfxDisabled"}}) {
        // The snapshot depends on both switches, so it is checked only after the second setter.
        // The first case sets what is already set and still expects a 0.5 second transition.
        SettingsManager::SetSfxState(c.sfx);
        SettingsManager::SetMusicState(c.music);
        EXPECT_EQ(settings->GetAudioSnapshot(), c.snapshot) << c.sfx << c.music;
        EXPECT_EQ(mixer().transitions().back().snapshot, c.snapshot);
        EXPECT_DOUBLE_EQ(mixer().transitions().back().seconds, 0.5);
    }
    // 0.6 seconds is longer than the 0.5 second transition, so the volumes have reached their
    // ends.
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(mixer().GetVolumeLinear("Music"), 1.0f);
    EXPECT_FLOAT_EQ(mixer().GetVolumeLinear("SFX"), 0.0f);
}

TEST_F(SettingsManagerTest, TheSwitchesStartFromTheStoreAndAreNotFlushed) {
    preferences().SetInt(SettingsManager::VIBRATION_STATUS_KEY, 0);
    preferences().SetInt(SettingsManager::SFX_STATUS_KEY, 0);
    // Puts the zeros on disk, so the file opened further down has a known value to keep.
    ASSERT_TRUE(preferences().Save());
    BuildScene();
    EXPECT_FALSE(AppManager::IsVibrationEnabled);
    world.RunFrames(1);
    EXPECT_EQ(mixer().transitions().back().snapshot, "SfxDisabled");

    SettingsManager::SetSfxState(true);
    EXPECT_EQ(preferences().GetInt(SettingsManager::SFX_STATUS_KEY), 1);
    // A second store on the same file sees only what has been saved. It still reads 0 while the
    // live store reads 1, so the setter has changed the value in memory without saving it.
    device::SqlitePreferenceStore file(engine::Application::persistentDataPath() + "/" +
                                       device::PreferenceStore::kFileName);
    EXPECT_EQ(file.GetInt(SettingsManager::SFX_STATUS_KEY), 0);
}

TEST_F(SettingsManagerTest, SwitchingVibrationOnPlaysTheNopePatternOnceAndOffPlaysNothing) {
    BuildScene();
    SettingsManager::SetVibrationState(false);
    EXPECT_TRUE(haptics.pulses().empty());
    EXPECT_FALSE(AppManager::IsVibrationEnabled);
    EXPECT_EQ(preferences().GetInt(SettingsManager::VIBRATION_STATUS_KEY), 0);
    SettingsManager::SetVibrationState(true);
    // The whole list is compared, so a second pulse would fail as well as a missing one.
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"nope"});
    EXPECT_TRUE(SettingsManager::IsVibrationEnabled());
}

TEST_F(SettingsManagerTest, SwitchingMusicOffWithoutAPlayerOnlyStoresAndMovesTheMixer) {
    BuildScene();
    // No music is playing at this point, so there is nothing to stop and the line about stopping
    // it must not be logged.
    SettingsManager::SetMusicState(false);
    EXPECT_FALSE(SettingsManager::IsMusicEnabled());
    EXPECT_EQ(mixer().transitions().back().snapshot, "MusicDisabled");
    EXPECT_EQ(music(), nullptr);
    EXPECT_EQ(log.Count("App Manager :: Kill app main BG music"), 0);

    SettingsManager::SetMusicState(true);
    // Held in a local because music() is expected to be null after the switch, and the player
    // itself must then be out of use.
    const auto playing = music();
    ASSERT_NE(playing, nullptr);
    SettingsManager::SetMusicState(false);
    EXPECT_EQ(music(), nullptr);
    EXPECT_FALSE(playing->inUse());
}

TEST_F(SettingsManagerTest, TheStoragePermissionIsTrueOnlyWhenGranted) {
    BuildScene();
    // Granted is the state before anything is scripted.
    EXPECT_TRUE(SettingsManager::IsReadExternalStoragePermissionGranted());
    EXPECT_TRUE(log.Contains("Settings Manager :: Is external access granted? True"));
    permissions.ScriptState(storage, PermissionState::ShouldAsk);
    EXPECT_FALSE(SettingsManager::IsReadExternalStoragePermissionGranted());
    EXPECT_TRUE(log.Contains("Settings Manager :: Is external access granted? False"));

    // ShouldAsk as an answer counts as a refusal, just like Denied.
    for (PermissionState answer :
         {PermissionState::Denied, PermissionState::ShouldAsk, PermissionState::Granted}) {
        permissions.ScriptRequestAnswer(storage, answer);
        // The optional tells "no answer yet" from "answered no"; a plain false would hide a
        // callback that never ran.
        std::optional<bool> granted;
        SettingsManager::RequestReadExternalStoragePermission([&](bool ok) { granted = ok; });
        world.RunFrames(1);
        ASSERT_TRUE(granted.has_value());
        EXPECT_EQ(*granted, answer == PermissionState::Granted);
        EXPECT_TRUE(log.Contains(std::string("Settings Manager :: REQUEST RESULT: ") +
                                 device::ToString(answer)));
    }
    EXPECT_EQ(log.Count("Settings Manager :: RequestReadExternalStoragePermission"), 3);
}

// An attempt to open the phone's settings page would reach the opener as an
// address it refuses, so both lists must stay empty, on every platform.
TEST_F(SettingsManagerTest, OpeningTheAppSettingsOpensNothing) {
    BuildScene();
    using engine::RuntimePlatform;
    for (const RuntimePlatform platform : {RuntimePlatform::LinuxPlayer, RuntimePlatform::Android,
                                           RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxEditor}) {
        SCOPED_TRACE(static_cast<int>(platform));
        engine::Application::set_platform(platform);
        // The log keeps lines from earlier rounds of the loop, so the count is compared with its
        // value just before the call.
        const int editorLines = log.Count("Can't open app settings in Editor");
        SettingsManager::OpenAppSettings();
        EXPECT_TRUE(urlOpener.opened().empty());
        EXPECT_TRUE(urlOpener.refused().empty());
        EXPECT_EQ(log.Count("Can't open app settings in Editor"),
                  editorLines + (platform == RuntimePlatform::LinuxEditor ? 1 : 0));
    }
}

TEST_F(SettingsManagerTest, TheFrameRateIsSetWhenTheSceneStarts) {
    engine::GameObject* object = world.world().CreateObject("FrameRate");
    auto* frameRate = object->AddComponent<ApplicationFrameRate>();
    // Set after AddComponent but before the first frame, the value is still picked up when that
    // frame runs. The two methods called further down take effect at once, with no frame between.
    frameRate->frameRate = 45;
    world.RunFrames(1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 45);
    frameRate->Set30FrameRate();
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    frameRate->Set60FrameRate();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

}  // namespace
