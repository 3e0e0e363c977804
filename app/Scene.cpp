/*
 * Turns a world into the running client: it loads the scene data, sets up the sound levels, then
 * creates the managers, characters, analytics, object pool, screens and capture scene. The mixer
 * steps come before the managers, so one that switches snapshot as it wakes finds the snapshots
 * defined and the volume listener in place. The managers share one object, which is activated only
 * after the last of them is added and set. The screens are built later, when the managers are
 * already awake.
 */
#include "Scene.h"

#include "AccountScreensScene.h"
#include "CaptureScene.h"
#include "ChallengeHistoryScreenScene.h"
#include "ChallengeScreenScene.h"
#include "CharacterScreenScene.h"
#include "CharactersScene.h"
#include "ChatScreenScene.h"
#include "EndOfTurnScreensScene.h"
#include "FightScreenScene.h"
#include "FriendGamesScreenScene.h"
#include "GamePictures.h"
#include "GamesScreenScene.h"
#include "HistoryScreenScene.h"
#include "LeaderboardScreensScene.h"
#include "MissionsScreenScene.h"
#include "TopicScreensScene.h"
#include "TournamentScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "UserStatsScreenScene.h"
#include "accounts/AppleAuthenticationManager.h"
#include "accounts/CloudServicesManager.h"
#include "accounts/CountriesManager.h"
#include "accounts/NotificationManager.h"
#include "accounts/PermissionManager.h"
#include "accounts/UserManager.h"
#include "core/AnalyticsManager.h"
#include "core/AppManager.h"
#include "core/ApplicationFrameRate.h"
#include "core/ObjectPool.h"
#include "core/RemoteLog.h"
#include "core/SettingsManager.h"
#include "core/UpdateManager.h"
#include "device/AudioMixer.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "social/ChatManager.h"
#include "toolkit/SoundManager.h"

namespace {

// The game's mixer: music and sound effects, each on or silenced.
constexpr const char* kAllEnabled = "AllEnabled";
constexpr const char* kSfxDisabled = "SfxDisabled";
constexpr const char* kMusicDisabled = "MusicDisabled";
constexpr const char* kAllDisabled = "AllDisabled";

// Volumes here are gains in decibels, so "on" is 0, which leaves the sound as recorded. Each
// snapshot gives a level to both groups, so its result does not depend on which snapshot was
// active before.
void DefineMixerSnapshots() {
    constexpr float on = 0.0f;
    constexpr float off = device::AudioMixer::kSilentDb;
    device::AudioMixer& mixer = device::Services::Get<device::AudioMixer>();
    mixer.DefineSnapshot(kAllEnabled, {{"Music", on}, {kSoundEffectsMixerGroup, on}});
    mixer.DefineSnapshot(kSfxDisabled, {{"Music", on}, {kSoundEffectsMixerGroup, off}});
    mixer.DefineSnapshot(kMusicDisabled, {{"Music", off}, {kSoundEffectsMixerGroup, on}});
    mixer.DefineSnapshot(kAllDisabled, {{"Music", off}, {kSoundEffectsMixerGroup, off}});
}

// Which sound databases play through which mixer group.
void RouteMixerGroupsToSounds() {
    // The listener captures nothing, so it may stay subscribed long after the scene is built.
    device::Services::Get<device::AudioMixer>().OnGroupVolumeChanged +=
        [](const std::string& group, float volume) {
            // A two-way choice: "Music" sets the "Music" database, and a change to another group,
            // such as the sound effects, sets "UI". A third mixer group would therefore move the
            // "UI" volume too.
            toolkit::SoundManager::SetDatabaseVolume(group == "Music" ? "Music" : "UI", volume);
            // Views that name a mixer group (the fighters) follow it directly.
            toolkit::SoundManager::SetMixerGroupVolume(group, volume);
        };
}

}  // namespace

void BuildScene(engine::World& world) {
    LoadUiSceneData(CLIENT_ASSETS_DIR);
    RegisterOpponentPopups();
    DefineMixerSnapshots();
    RouteMixerGroupsToSounds();

    engine::GameObject* managers = world.CreateObject("Managers");
    // Values are set while the object is inactive, so that every component
    // wakes with its scene values, as objects loaded with a scene do.
    managers->SetActive(false);
    managers->AddComponent<UpdateManager>();

    AppManager* app = managers->AddComponent<AppManager>();
    app->_debug = true;

    SettingsManager* settings = managers->AddComponent<SettingsManager>();
    // These are the constants that DefineMixerSnapshots registered the snapshots under, so the
    // settings and the mixer cannot come to differ in spelling.
    settings->_allEnabledSnapshot = kAllEnabled;
    settings->_sfxDisabledSnapshot = kSfxDisabled;
    settings->_musicDisabledSnapshot = kMusicDisabled;
    settings->_allDisabledSnapshot = kAllDisabled;

    managers->AddComponent<ApplicationFrameRate>()->frameRate = 60;
    managers->AddComponent<CloudServicesManager>();
    managers->AddComponent<AdsManager>();
    managers->AddComponent<PermissionManager>();
    // A game against "a random player" shows a die where a face would be.
    managers->AddComponent<UserManager>()->_randomUserAvatar = pictures::RandomPlayer();
    managers->AddComponent<AppleAuthenticationManager>();
    // The countries are filled in while the object is still inactive, so the manager wakes with
    // them.
    SetUpCountries(managers->AddComponent<CountriesManager>(), CLIENT_ASSETS_DIR);
    managers->AddComponent<NotificationManager>();
    managers->AddComponent<ChatManager>();
    // A manager that looks up another on this object as it wakes finds it already there. Add new
    // managers above this line: one added below would wake before its values are set.
    managers->SetActive(true);

    BuildCharacters(world, CLIENT_ASSETS_DIR);

    // This object stays active while it is built, so its components wake as they are added; that
    // suits them, as they have no scene values to wait for.
    engine::GameObject* analytics = world.CreateObject("Analytics");
    analytics->AddComponent<AnalyticsManager>();
    analytics->AddComponent<RemoteLog>();

    // Where pooled copies wait for reuse.
    world.CreateObject("ObjectPool")->AddComponent<ObjectPool>();

    // BuildUiRoot supplies the parent that the screens go under. The order of the calls is the
    // order of the siblings, and later siblings draw over earlier ones, so a new screen belongs
    // before the last call.
    BuildUiRoot(world, [](engine::GameObject* screens) {
        BuildAccountScreens(screens, CLIENT_ASSETS_DIR);
        BuildMissionsScreen(screens);
        BuildDailyChallengeScreen(screens);
        BuildChallengeScreen(screens);
        BuildChallengeCompleteScreen(screens, CLIENT_ASSETS_DIR);
        BuildChallengeResultScreen(screens, CLIENT_ASSETS_DIR);
        BuildChallengeHistoryScreen(screens, CLIENT_ASSETS_DIR);
        BuildFightScreen(screens);
        BuildChatScreen(screens);
        BuildTournamentScreen(screens);
        BuildFriendGamesScreen(screens);
        BuildGamesScreen(screens);
        BuildHistoryScreen(screens, CLIENT_ASSETS_DIR);
        BuildCharacterScreen(screens, CLIENT_ASSETS_DIR);
        BuildLeaderboardScreen(screens);
        BuildTopicStatsScreen(screens);
        // Last: it opens on top of the other screens.
        BuildUserStatsScreen(screens, CLIENT_ASSETS_DIR);
    });
    BuildCaptureScene(world);
}
