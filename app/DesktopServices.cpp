#include "DesktopServices.h"

#include "device/AnalyticsServices.h"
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
}
