#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"

namespace device {
class AudioMixer;
}

// The user's three switches (sound effects, music, vibration) in the
// preference store, the mixer snapshot that matches the two sound switches,
// and the permission to read the picture storage.
class SettingsManager : public Singleton<SettingsManager> {
public:
    static constexpr const char* SFX_STATUS_KEY = "sfx_status";
    static constexpr const char* MUSIC_STATUS_KEY = "music_status";
    static constexpr const char* VIBRATION_STATUS_KEY = "vibration_status";
    static constexpr const char* READ_EXTERNAL_STORAGE_PERMISSION =
        "android.permission.READ_EXTERNAL_STORAGE";

    static bool IsSfxEnabled();
    static bool IsMusicEnabled();
    static bool IsVibrationEnabled();
    static void SetSfxState(bool isOn);
    static void SetMusicState(bool isOn);
    static void SetVibrationState(bool isOn);

    // The settings screen's redirect to the app's settings page. A desktop
    // has no such page: it logs and opens nothing.
    static void OpenAppSettings();
    // Whether this device has a settings page of the app for OpenAppSettings
    // to open; a desktop has none.
    static bool HasAppSettingsPage() { return false; }

    static bool IsReadExternalStoragePermissionGranted();
    // Asks the user and answers with true only when the permission was
    // granted. The answer comes in a later frame: the main thread never waits.
    static void RequestReadExternalStoragePermission(std::function<void(bool)> answer);

    static void DebugLog(std::string_view text, const engine::Object* context = nullptr);

    // The snapshot for the current switches.
    const std::string& GetAudioSnapshot() const;

    // Scene values: the mixer (the device's mixer when not set) and its four
    // snapshots by name.
    device::AudioMixer* _audioMixer = nullptr;
    std::string _allEnabledSnapshot;
    std::string _sfxDisabledSnapshot;
    std::string _musicDisabledSnapshot;
    std::string _allDisabledSnapshot;

protected:
    void Awake() override;
    void Start() override;

private:
    static void MoveMixerToSnapshot(double seconds);
    device::AudioMixer& mixer() const;
};
