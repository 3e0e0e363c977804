#include "DesktopServices.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "DesktopNativeDialogs.h"
#include "DesktopPhotoGallery.h"
#include "api/ApiManager.h"
#include "device/AnalyticsServices.h"
#include "device/DesktopAdMediation.h"
#include "device/DesktopFacebookClient.h"
#include "device/DesktopPushMessaging.h"
#include "device/DesktopShareSheet.h"
#include "device/DesktopUrlOpener.h"
#include "device/Services.h"
#include "engine/Application.h"

namespace {

// The key named by QUIZCLIENT_ADS_REWARD_KEY_FILE (scripts/run sets it to the
// local server's), or none.
std::string SharedAdRewardKey() {
    const char* path = std::getenv("QUIZCLIENT_ADS_REWARD_KEY_FILE");
    if (path == nullptr || *path == '\0')
        return {};
    std::ifstream in(path);
    std::string key;
    std::getline(in, key);
    return key;
}

}  // namespace

void InstallDesktopServices() {
    // What the analytics services receive is kept as JSON lines under the data folder.
    device::AnalyticsServices::InstallDesktop(engine::Application::persistentDataPath() +
                                              "/device");
    device::Services::Use<device::UrlOpener, device::DesktopUrlOpener>();
    // Alerts and toasts show in the window, as the phone would show its own.
    device::Services::Use<device::NativeDialogs, DesktopNativeDialogs>();
    // The profile picture is picked from the user's pictures folder.
    device::Services::Use<device::PhotoGallery, DesktopPhotoGallery>(
        DesktopPhotoGallery::DefaultFolder());
    // No Facebook here: the screens offer no Facebook controls.
    device::Services::Use<device::FacebookClient, device::DesktopFacebookClient>();
    // A shared picture is kept in a folder of the player's pictures, beside
    // those the gallery offers rather than among them.
    device::Services::Use<device::ShareSheet, device::DesktopShareSheet>(
        engine::Application::persistentDataPath() + "/device/share.jsonl",
        DesktopPhotoGallery::DefaultFolder() + "/quizclient");
    // The placeholder ads tell the game server of granted rewards, as an ad
    // network would, when the server shared its callback key with us.
    if (const std::string key = SharedAdRewardKey(); !key.empty())
        device::Services::Use<device::AdMediation, device::DesktopAdMediation>().SetRewardCallback(
            ApiManager::API_URL() + "/ads/rewarded", key);
    // The game server doubles as the desktop's push provider: its channel
    // sits beside the API.
    device::Services::Use<device::PushMessaging, device::DesktopPushMessaging>(
        ApiManager::API_URL() + "/push/messages",
        engine::Application::persistentDataPath() + "/device/push-token");
}
