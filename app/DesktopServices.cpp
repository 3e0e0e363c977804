#include "DesktopServices.h"

#include "api/ApiManager.h"
#include "device/AnalyticsServices.h"
#include "device/DesktopPushMessaging.h"
#include "device/DesktopShareSheet.h"
#include "device/DesktopUrlOpener.h"
#include "device/Services.h"
#include "engine/Application.h"

void InstallDesktopServices() {
    // What the analytics services receive is kept as JSON lines under the data folder.
    device::AnalyticsServices::InstallDesktop(engine::Application::persistentDataPath() +
                                              "/device");
    device::Services::Use<device::UrlOpener, device::DesktopUrlOpener>();
    device::Services::Use<device::ShareSheet, device::DesktopShareSheet>(
        engine::Application::persistentDataPath() + "/device/share.jsonl");
    // The game server doubles as the desktop's push provider: its channel
    // sits beside the API.
    device::Services::Use<device::PushMessaging, device::DesktopPushMessaging>(
        ApiManager::API_URL() + "/push/messages",
        engine::Application::persistentDataPath() + "/device/push-token");
}
