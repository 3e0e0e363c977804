#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "core/VibrationType.h"
#include "device/StoreRating.h"
#include "economy/AdsManager.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class UserFullData;
struct JsonMemberError;

namespace toolkit {
class SoundController;
}

// The app root: the start-up steps that belong to no other manager, the
// sign-out on a rejected bearer token, and app-wide services (background
// music, pause through the time scale, screen sleep, vibration, the support
// mail, and the counters and flags kept in the preference store).
class AppManager : public Singleton<AppManager> {
public:
    static constexpr const char* COMPLETED_GAMES_COUNTER = "rate_dialog_counter";
    static constexpr const char* FIRST_START_KEY = "first_start";
    static constexpr const char* PERSONALIZED_ADS_POPUP_COUNTER = "personalized_ads_counter";
    static constexpr const char* PROCESS_FIRST_GAME_COMPLETION = "process_first_game_completion";
    static constexpr const char* IS_FIRST_GAME_STARTED_KEY = "is_first_game_started";
    static constexpr const char* PERSONALIZED_ADS_POPUP_WAS_SHOWN = "personalized_ads_was_shown";
    static constexpr const char* DISABLE_POWER_UP_DIALOG_KEY = "disable_power_up_dialog";
    static constexpr const char* RATE_DIALOG_YES_WAS_SELECTED_IN_FIRST_DIALOG_KEY =
        "yes-was-selected-in-first-dialog";
    static constexpr const char* RATE_DIALOG_YES_WAS_SELECTED_IN_SECOND_DIALOG_KEY =
        "yes-was-selected-in-second-dialog";
    // Redeemed prizes at which the rating prompt is due (the second only for
    // a player who liked the app and then declined to rate it).
    static constexpr int FIRST_RATE_COUNTER = 2;
    static constexpr int SECOND_RATE_COUNTER = 30;
    static constexpr const char* RATING_POPUP_TEMPLATE = "RatingPopup";

    static constexpr const char* MUSIC_DATABASE = "Music";
    static constexpr const char* MUSIC_SOUND = "Moon Drops";
    // The level reported when the system description names none.
    static constexpr int DEFAULT_SDK_LEVEL = 20;

    // Raised once by Init, when the back-end is ready.
    static engine::Event<> OnAppReadyToStart;
    // True from the home screen's first showing until the sign-in choice.
    static bool UserSessionIsRunning;
    // Gate of Vibrate: the user's vibration switch, kept by the settings.
    static bool IsVibrationEnabled;

    // The second half of start-up, once the back-end is ready.
    void Init();

    static void EnableDisableBackgroundMusic(bool enable);
    static void PauseUnpauseBackgroundMusic(bool pause);
    // Undoes an ad's pause of time and music, whatever the ad's result.
    static void TryResumeMusic(AdsManager::AdResult result);

    static void Pause();
    static void Unpause();
    static void DisableSleep();
    static void EnableSleep();
    static void Vibrate(VibrationType type, std::int64_t milliseconds);
    static void SendSupportEmail();

    // The rating prompt, started when a turn's result has hidden: true when
    // the first popup of the chain was queued.
    static bool TryShowRateDialog();
    // The steps of the chain, also the popups' button actions.
    static void ShowRatingPopupLike();
    static void ShowRatingPopupRating();
    static void ShowRatingPopupFeedback();
    static void ShowRatingDirectly();
    static void SendFeedbackEmail();
    // The store rating service's own dialog's answer.
    static void RatingCallback(device::StoreRating::UserAction action);

    static int GetSDKLevel();
    static bool IsAndroidX();

    // Scene controls.
    void RemoveUnusedAssets();
    void SwitchDebugCanvas();
    void ClearPreferences();

    void OnAuthorizationError();
    void UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn);
    static void DeserializationErrorHandler(JsonMemberError& error);

    // "App Manager :: " + text, while the app root's debug log is on.
    static void DebugLog(std::string_view text, const engine::Object* context = nullptr);

    // Preference counters and flags.
    static int CompletedGamesCounter();
    static void set_CompletedGamesCounter(int value);
    static bool FirstAppStart();
    static void set_FirstAppStart(bool value);
    static int PersonalizedAdsPopupCounter();
    static void set_PersonalizedAdsPopupCounter(int value);
    static bool NeedToProcessFirstGameCompletion();
    static void set_NeedToProcessFirstGameCompletion(bool value);
    static bool IsFirstGameStarted();
    static void set_IsFirstGameStarted(bool value);
    static bool CanShowPersonalizedAdsPopup();
    static bool DisablePowerUpDialog();
    static void set_DisablePowerUpDialog(bool value);

    // The background-music player, while one exists.
    static std::shared_ptr<toolkit::SoundController> musicController();

    // Scene values.
    bool _debug = false;
    engine::Ref<engine::GameObject> _debugCanvas;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine FinishStartUp();
    void WriteDeviceLine();
    void OnAdvertisingId(const std::string& id, bool trackingEnabled, const std::string& error);
    static void HidePopupOnScreenAtOnce();
    static std::string SupportMailUserName();
    // Opens a mail to the support address with the subject and body escaped.
    static void OpenSupportMail(std::string_view subject, std::string_view body);
};
