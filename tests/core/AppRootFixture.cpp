/*
 * Builds the scene the app root tests run in. The constructor swaps recording or desktop device
 * services in and defines the mixer snapshots, BuildScene then creates the managers on one object
 * and keeps pointers to two of them, and SignInPlayer puts a player into the static UserManager.
 * The app and settings pointers stay null until BuildScene has run.
 */
#include "AppRootFixture.h"

#include "accounts/UserManager.h"
#include "core/UpdateManager.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "toolkit/SoundManager.h"

// The references and the analytics recorder are taken here, before a scene exists, so the managers
// find these services when they wake.
AppRootTest::AppRootTest()
    : haptics(device::Services::Use<device::Haptics, device::RecordingHaptics>()),
      advertisingId(device::Services::Use<device::AdvertisingId, device::DesktopAdvertisingId>()),
      urlOpener(device::Services::Use<device::UrlOpener, device::RecordingUrlOpener>()),
      permissions(device::Services::Use<device::RuntimePermissions, device::DesktopPermissions>()),
      screenSleep(device::Services::Use<device::ScreenSleep, device::DesktopScreenSleep>()),
      analytics(device::AnalyticsServices::InstallRecorders().gameplayAnalytics) {
    // The app's own sound databases, with the background music.
    toolkit::SoundManager::LoadDatabases(std::string(CLIENT_ASSETS_DIR) + "/ui/sounds.json");
    device::AudioMixer& mixer = device::Services::Get<device::AudioMixer>();
    // The four snapshot names must match the strings BuildScene gives to the settings.
    mixer.DefineSnapshot("AllEnabled", {{"Music", 0}, {"SFX", 0}});
    mixer.DefineSnapshot("SfxDisabled", {{"Music", 0}, {"SFX", -80}});
    mixer.DefineSnapshot("MusicDisabled", {{"Music", -80}, {"SFX", 0}});
    mixer.DefineSnapshot("AllDisabled", {{"Music", -80}, {"SFX", -80}});
}

void AppRootTest::BuildScene() {
    engine::GameObject* managers = world.world().CreateObject("Managers");
    // Added while the object is still active, unlike the two components below, which are added
    // after it is switched off.
    managers->AddComponent<UpdateManager>();
    // The scene's values are set before the objects wake, as the editor does.
    managers->SetActive(false);
    app = managers->AddComponent<AppManager>();
    app->_debug = true;
    settings = managers->AddComponent<SettingsManager>();
    settings->_allEnabledSnapshot = "AllEnabled";
    settings->_sfxDisabledSnapshot = "SfxDisabled";
    settings->_musicDisabledSnapshot = "MusicDisabled";
    settings->_allDisabledSnapshot = "AllDisabled";
    managers->SetActive(true);
}

void AppRootTest::SignInPlayer(const std::string& username) {
    // Each call makes a new player with the same id, so two sign-ins differ in username alone.
    auto player = std::make_shared<UserFullData>();
    player->user = std::make_shared<UserData>();
    player->user->id = "42";
    player->user->username = username;
    player->user->IsPlayer = true;
    UserManager::set_PlayerData(player);
}

device::PreferenceStore& AppRootTest::preferences() const {
    return device::Services::Get<device::PreferenceStore>();
}

std::shared_ptr<toolkit::SoundController> AppRootTest::music() {
    return AppManager::musicController();
}
