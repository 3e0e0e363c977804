#pragma once

#include <memory>

#include "core/AppManager.h"
#include "core/SettingsManager.h"
#include "device/AudioMixer.h"
#include "device/CallRecorder.h"
#include "device/DesktopAdvertisingId.h"
#include "device/DesktopPermissions.h"
#include "device/DesktopScreenSleep.h"
#include "device/PreferenceStore.h"
#include "device/RecordingHaptics.h"
#include "device/RecordingUrlOpener.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"
#include "toolkit/SoundController.h"

// A scene with the routine host, the app root (debug log on) and the settings
// over recording device services and the real preference store.
class AppRootTest : public testsupport::WorldTest {
protected:
    AppRootTest();

    // Creates the managers; their creation steps run at once.
    void BuildScene();
    // Signs a player in, as the accounts work will, without the broadcast.
    void SignInPlayer(const std::string& username = "ada");

    device::PreferenceStore& preferences() const;
    // The background music now, or null.
    static std::shared_ptr<toolkit::SoundController> music();

    testsupport::LogRecorder log;
    device::RecordingHaptics& haptics;
    device::DesktopAdvertisingId& advertisingId;
    device::RecordingUrlOpener& urlOpener;
    device::DesktopPermissions& permissions;
    device::DesktopScreenSleep& screenSleep;
    std::shared_ptr<device::CallRecorder> analytics;
    AppManager* app = nullptr;
    SettingsManager* settings = nullptr;
};
