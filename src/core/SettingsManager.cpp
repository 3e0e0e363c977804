/*
 * Keeps the sound, music and vibration switches in the preference store and applies them. Sound
 * and music together choose one of four mixer snapshots, while vibration is a flag on AppManager.
 * Awake and Start apply the stored values when the component comes up, and the setters store a new
 * value and apply it at once. The rest asks for and reports the storage permission and notes a
 * request to open the app's settings.
 */
#include "core/SettingsManager.h"

#include "core/AppManager.h"
#include "device/AudioMixer.h"
#include "device/PreferenceStore.h"
#include "device/RuntimePermissions.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

namespace {

// Set by OpenAppSettings; kept for the settings screen's return.
bool isOpeningAppSettings = false;
engine::StaticReset resetSettings{[] { isOpeningAppSettings = false; }};

constexpr double kStartTransitionSeconds = 0.01;
constexpr double kSwitchTransitionSeconds = 0.5;

device::PreferenceStore& Preferences() {
    return device::Services::Get<device::PreferenceStore>();
}

bool IsOn(const char* key) {
    // The default of 1 makes a switch that was never stored count as on.
    return Preferences().GetInt(key, 1) > 0;
}

// A switch is stored as 1 or 0; the store saves it with its next save.
void StoreSwitch(const char* key, bool isOn) {
    Preferences().SetInt(key, isOn ? 1 : 0);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

bool SettingsManager::IsSfxEnabled() {
    return IsOn(SFX_STATUS_KEY);
}
bool SettingsManager::IsMusicEnabled() {
    return IsOn(MUSIC_STATUS_KEY);
}
bool SettingsManager::IsVibrationEnabled() {
    return IsOn(VIBRATION_STATUS_KEY);
}

void SettingsManager::Awake() {
    AppManager::IsVibrationEnabled = IsVibrationEnabled();
}

void SettingsManager::Start() {
    // Brings the mixer in line with the stored switches almost at once; a later change by the
    // player fades over the longer time.
    mixer().TransitionTo(GetAudioSnapshot(), kStartTransitionSeconds);
}

device::AudioMixer& SettingsManager::mixer() const {
    // A mixer set on this component takes precedence over the shared one.
    return _audioMixer != nullptr ? *_audioMixer : device::Services::Get<device::AudioMixer>();
}

const std::string& SettingsManager::GetAudioSnapshot() const {
    const bool sfx = IsSfxEnabled();
    const bool music = IsMusicEnabled();
    if (sfx && music)
        return _allEnabledSnapshot;
    if (!sfx && !music)
        return _allDisabledSnapshot;
    // Exactly one switch is on here, and the snapshot is named for the one that is off: sound on
    // and music off gives _musicDisabledSnapshot.
    return sfx ? _musicDisabledSnapshot : _sfxDisabledSnapshot;
}

void SettingsManager::MoveMixerToSnapshot(double seconds) {
    SettingsManager* settings = Instance();
    // Without an instance nothing moves, but the switch is already stored, and Start picks the
    // snapshot from it.
    if (settings != nullptr)
        settings->mixer().TransitionTo(settings->GetAudioSnapshot(), seconds);
}

void SettingsManager::SetSfxState(bool isOn) {
    // Storing must come first: the snapshot is chosen by reading the switches back from the store,
    // so the other order would move the mixer to the old state.
    StoreSwitch(SFX_STATUS_KEY, isOn);
    MoveMixerToSnapshot(kSwitchTransitionSeconds);
}

void SettingsManager::SetMusicState(bool isOn) {
    StoreSwitch(MUSIC_STATUS_KEY, isOn);
    MoveMixerToSnapshot(kSwitchTransitionSeconds);
    // Besides the mixer, the background music itself is told of the change.
    AppManager::EnableDisableBackgroundMusic(isOn);
}

void SettingsManager::SetVibrationState(bool isOn) {
    // Set before Vibrate, so that the confirmation goes by the new state and not the old one.
    AppManager::IsVibrationEnabled = isOn;
    // The "nope" pattern confirms switching on; switched off, nothing plays.
    AppManager::Vibrate(VibrationType::None, 500);
    StoreSwitch(VIBRATION_STATUS_KEY, isOn);
}

void SettingsManager::OpenAppSettings() {
    // In the editor the flag stays as it was.
    if (engine::Application::isEditor()) {
        DebugLog("Can't open app settings in Editor");
        return;
    }
    // The desktop has no settings page of the app to open.
    isOpeningAppSettings = true;
}

bool SettingsManager::IsReadExternalStoragePermissionGranted() {
    // Any state other than Granted counts as no.
    const bool granted = device::Services::Get<device::RuntimePermissions>().GetState(
                             READ_EXTERNAL_STORAGE_PERMISSION) == device::PermissionState::Granted;
    DebugLog(std::string("Is external access granted? ") + TrueFalse(granted));
    return granted;
}

void SettingsManager::RequestReadExternalStoragePermission(std::function<void(bool)> answer) {
    DebugLog("RequestReadExternalStoragePermission");
    // The answer is moved into the callback, so it does not depend on the caller's copy staying
    // alive. It may be empty; the result is then only logged.
    device::Services::Get<device::RuntimePermissions>().Request(
        READ_EXTERNAL_STORAGE_PERMISSION,
        [answer = std::move(answer)](device::PermissionState state) {
            DebugLog(std::string("REQUEST RESULT: ") + device::ToString(state));
            if (answer)
                answer(state == device::PermissionState::Granted);
        });
}

void SettingsManager::DebugLog(std::string_view text, const engine::Object* context) {
    engine::Debug::Log("Settings Manager :: " + std::string(text), context);
}
