/*
 * Runs the app's start-up, background music, time stop, forced sign-out and the small values kept
 * in the preference store. Awake connects the handlers; Start waits a frame, then Init runs at
 * once or when the cloud services report ready, and raises OnAppReadyToStart before it deals with
 * the music. The music methods share one static controller, musicPlayer. The ad events lead to
 * TryResumeMusic, which lifts both the time stop and the music pause. OnDestroy removes what Awake
 * and FinishStartUp subscribed.
 */
#include "core/AppManager.h"

#include <cctype>
#include <charconv>

#include "accounts/CloudServicesManager.h"
#include "accounts/PreloaderScreen.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/Constants.h"
#include "core/Helper.h"
#include "core/SettingsManager.h"
#include "data/JsonReadDefaults.h"
#include "data/UserFullData.h"
#include "device/AdvertisingId.h"
#include "device/GameplayAnalytics.h"
#include "device/Haptics.h"
#include "device/PreferenceStore.h"
#include "device/ScreenSleep.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/StaticState.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "toolkit/SoundController.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

engine::Event<> AppManager::OnAppReadyToStart;
bool AppManager::UserSessionIsRunning = false;
bool AppManager::IsVibrationEnabled = false;

namespace {

// Empty until music is first started and again after it is switched off; static, so it outlasts
// any one AppManager object.
toolkit::SoundControllerPtr musicPlayer;

engine::StaticReset resetAppRoot{[] {
    AppManager::OnAppReadyToStart.Clear();
    AppManager::UserSessionIsRunning = false;
    AppManager::IsVibrationEnabled = false;
    musicPlayer.reset();
}};

constexpr std::int64_t kPopMilliseconds = 50;
constexpr std::int64_t kPeekMilliseconds = 100;

constexpr const char* kSupportSubjectPrefix = "Bug reported by ";
constexpr const char* kSupportBody =
    "Please describe what you were doing when this bug occured:\n\n";

device::PreferenceStore& Preferences() {
    return device::Services::Get<device::PreferenceStore>();
}

// The counters and flags whose every write is saved at once.
void StoreAndSave(const char* key, int value) {
    Preferences().SetInt(key, value);
    Preferences().Save();
}

bool IsSet(const char* key) {
    return Preferences().GetInt(key, 0) > 0;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

void SendDesignEvent(std::string_view name) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(std::string(name));
}

// One delegate for the three ad events, so that it can be removed again.
const engine::Delegate<AdsManager::AdResult>& ResumeAfterAd() {
    static const engine::Delegate<AdsManager::AdResult> resume(&AppManager::TryResumeMusic);
    return resume;
}

// A number as the shortest text that reads back as the same value ("0", "0.25").
std::string ShortestText(float value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    // to_chars adds no terminating zero, so the end pointer gives the length; to_string serves
    // only if the conversion fails.
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// Reads the whole text as a whole number, allowing the spaces around it that
// the system's number reading allows.
std::optional<int> ReadWholeNumber(std::string_view text) {
    // isspace is undefined for a negative char other than EOF, hence the cast: a byte above 127 is
    // negative where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but neither a plus nor leading spaces, so those are taken
    // off by hand first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    // rest short of end means characters were left over: "29" gives 29, while "2x" stops after the
    // 2 and gives nothing, as does a number too large for int.
    if (text.empty() || error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

}  // namespace

// ---- start-up -------------------------------------------------------------

void AppManager::Awake() {
    // The answer may come after this object is destroyed, so the callback holds an engine::Ref and
    // tests it instead of capturing a bare this.
    device::Services::Get<device::AdvertisingId>().Request(
        [self = engine::Ref<AppManager>(this)](const std::string& id, bool tracking,
                                               const std::string& error) {
            if (self)
                self->OnAdvertisingId(id, tracking, error);
        });
    JsonReadDefaults::SetErrorHandler(&AppManager::DeserializationErrorHandler);
    AdsManager::OnInterstitialAdStateChange += ResumeAfterAd();
    AdsManager::OnRewardedAdStateChange += ResumeAfterAd();
    AdsManager::OnOfferwallStateChange += ResumeAfterAd();
    ApiManager::OnAuthorizationError +=
        engine::Delegate<>::Bind(this, &AppManager::OnAuthorizationError);
    engine::Debug::SetLogEnabled(true);
    UserManager::OnUserAuthChange += engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &AppManager::UserAuthChanged);
}

void AppManager::OnAdvertisingId(const std::string& id, bool trackingEnabled,
                                 const std::string& error) {
    DebugLog("Advertising Id " + id + ", tracking enabled: " + TrueFalse(trackingEnabled) +
             ", error: " + error);
}

void AppManager::Start() {
    StartRoutine(FinishStartUp());
}

engine::Routine AppManager::FinishStartUp() {
    // Handlers added to OnAppReadyToStart during the rest of this frame, from another component's
    // Start for instance, are in place before Init raises it. Without the wait Init could run
    // ahead of them.
    co_await engine::NextFrame{};
    if (CloudServicesManager::IsCloudServicesInitialized)
        Init();
    else
        CloudServicesManager::OnCloudServicesReady +=
            engine::Delegate<>::Bind(this, &AppManager::Init);
    device::Services::Get<device::Haptics>().Init();
}

void AppManager::Init() {
    if (!engine::Application::isEditor())
        WriteDeviceLine();
    if (OnAppReadyToStart.HasSubscribers())
        OnAppReadyToStart();
    EnableDisableBackgroundMusic(SettingsManager::IsMusicEnabled());
}

void AppManager::WriteDeviceLine() {
    const std::string resolution =
        std::to_string(engine::Screen::width()) + " x " + std::to_string(engine::Screen::height());
    DebugLog("App version: " + engine::Application::version() +
             "model: " + engine::SystemInfo::deviceModel() +
             "device name: " + engine::SystemInfo::deviceName() + "resolution: " + resolution +
             "OS version: " + engine::SystemInfo::operatingSystem() +
             "Android API level: " + std::to_string(GetSDKLevel()));
}

void AppManager::OnDestroy() {
    AdsManager::OnInterstitialAdStateChange -= ResumeAfterAd();
    AdsManager::OnRewardedAdStateChange -= ResumeAfterAd();
    AdsManager::OnOfferwallStateChange -= ResumeAfterAd();
    ApiManager::OnAuthorizationError -=
        engine::Delegate<>::Bind(this, &AppManager::OnAuthorizationError);
    UserManager::OnUserAuthChange -= engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &AppManager::UserAuthChanged);
    // Init was subscribed only if the cloud services were not ready at start; removing it here
    // covers an object destroyed while still waiting for them.
    CloudServicesManager::OnCloudServicesReady -= engine::Delegate<>::Bind(this, &AppManager::Init);
    Singleton<AppManager>::OnDestroy();
}

void AppManager::OnApplicationPause(bool paused) {
    DebugLog(paused ? "Application paused" : "Application unpaused");
}

void AppManager::OnApplicationQuit() {
    SendDesignEvent(AnalyticsManager::EXIT_GAME);
}

// ---- device facts ---------------------------------------------------------

int AppManager::GetSDKLevel() {
    const std::string& description = engine::SystemInfo::operatingSystem();
    const std::size_t api = description.find("API");
    if (api == std::string::npos)
        return DEFAULT_SDK_LEVEL;
    const std::string_view fromApi = std::string_view(description).substr(api);
    const std::size_t dash = fromApi.find('-');
    // dash + 3 is the length needed to hold two characters after the dash: "API-29" has 6 and
    // passes, "API-9" has 5 and gets the default. "API-9 " passes too, and the trimmed space
    // leaves 9.
    if (dash == std::string_view::npos || dash + 3 > fromApi.size())
        return DEFAULT_SDK_LEVEL;
    return ReadWholeNumber(fromApi.substr(dash + 1, 2)).value_or(DEFAULT_SDK_LEVEL);
}

bool AppManager::IsAndroidX() {
    // Level 28 gives false and 29 true; in the editor the answer is false without reading the
    // level.
    const bool androidX = !engine::Application::isEditor() && GetSDKLevel() > 28;
    DebugLog(std::string("Is AndroidX? ") + TrueFalse(androidX));
    return androidX;
}

// ---- music ----------------------------------------------------------------

toolkit::SoundControllerPtr AppManager::musicController() {
    return musicPlayer;
}

// Brings the music to the wanted state from whatever state it is in, so a second call with true
// keeps the controller that is already playing. Off stops and drops the controller; on resumes a
// paused one, leaves a playing one alone, and starts a new one when there is none or the old one
// is no longer in use.
void AppManager::EnableDisableBackgroundMusic(bool enable) {
    if (!enable) {
        if (!musicPlayer)
            return;
        DebugLog("Kill app main BG music");
        musicPlayer->Stop();
        musicPlayer.reset();
        return;
    }
    if (musicPlayer && musicPlayer->inUse()) {
        if (musicPlayer->isPaused()) {
            DebugLog("Play BG music");
            musicPlayer->Resume();
        }
        return;
    }
    DebugLog("Initiate new BG music controller");
    musicPlayer = toolkit::SoundManager::Play(MUSIC_DATABASE, MUSIC_SOUND);
    // The sound manager has said why when it has no such sound.
    if (!musicPlayer)
        return;
    DebugLog("audio source: " + std::to_string(musicPlayer->audioSourceId()) +
             ", clip: " + musicPlayer->clipName() + " in use: " + TrueFalse(musicPlayer->inUse()) +
             ", is muted: " + TrueFalse(musicPlayer->isMuted()) +
             ", is paused: " + TrueFalse(musicPlayer->isPaused()) +
             ", play progress: " + ShortestText(musicPlayer->playProgress()));
}

// Unlike EnableDisableBackgroundMusic, this neither creates nor drops a controller; it changes the
// pause state, and only when that differs from the one asked for.
void AppManager::PauseUnpauseBackgroundMusic(bool pause) {
    if (!musicPlayer) {
        DebugLog("Nothing to pause or unpause. Background music controller is null! Returning...");
        return;
    }
    // A controller may still be held while the setting is off, and the end of an ad must not bring
    // its music back.
    if (!SettingsManager::IsMusicEnabled())
        return;
    if (pause && !musicPlayer->isPaused()) {
        DebugLog("Pause BG music");
        musicPlayer->Pause();
    } else if (!pause && musicPlayer->isPaused()) {
        DebugLog("Unpause BG music");
        musicPlayer->Resume();
    }
}

// The ad's result is not looked at: any reported state sets time running first, then lifts the
// music pause.
void AppManager::TryResumeMusic(AdsManager::AdResult /*result*/) {
    Unpause();
    PauseUnpauseBackgroundMusic(false);
}

// ---- time, sleep, vibration -----------------------------------------------

void AppManager::Pause() {
    if (engine::Time::timeScale() <= 0)
        return;
    DebugLog("Paused :: Timescale set to 0");
    engine::Time::set_timeScale(0);
}

void AppManager::Unpause() {
    // A scale of 1 or more is left alone and anything lower becomes exactly 1. The scale before
    // Pause is not remembered: 0.5, then Pause, then Unpause gives 1.
    if (engine::Time::timeScale() >= 1)
        return;
    DebugLog("Unpaused :: Timescale set to 1");
    engine::Time::set_timeScale(1);
}

void AppManager::DisableSleep() {
    device::Services::Get<device::ScreenSleep>().KeepAwake(true);
}

void AppManager::EnableSleep() {
    device::Services::Get<device::ScreenSleep>().KeepAwake(false);
}

// The milliseconds argument counts only for Custom; Pop and Peek use their fixed 50 and 100. None
// is not silence: it calls VibrateNope.
void AppManager::Vibrate(VibrationType type, std::int64_t milliseconds) {
    if (!IsVibrationEnabled)
        return;
    device::Haptics& haptics = device::Services::Get<device::Haptics>();
    switch (type) {
        case VibrationType::Custom:
            haptics.Vibrate(milliseconds);
            break;
        case VibrationType::None:
            haptics.VibrateNope();
            break;
        case VibrationType::Pop:
            haptics.Vibrate(kPopMilliseconds);
            break;
        case VibrationType::Peek:
            haptics.Vibrate(kPeekMilliseconds);
            break;
    }
}

// ---- support mail ---------------------------------------------------------

std::string AppManager::SupportMailUserName() {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player && player->user ? player->user->username : std::string();
}

void AppManager::OpenSupportMail(std::string_view subject, std::string_view body) {
    // Subject and body are fields of one address, so they are escaped: a bare & in a username
    // would begin a new field and cut the subject short.
    const std::string mail = "mailto:" + Constants::SUPPORT_EMAIL() +
                             "?subject=" + Helper::MyEscapeURL(subject) +
                             "&body=" + Helper::MyEscapeURL(body);
    device::Services::Get<device::UrlOpener>().OpenURL(mail);
}

void AppManager::SendSupportEmail() {
    OpenSupportMail(kSupportSubjectPrefix + SupportMailUserName(), kSupportBody);
    SendDesignEvent(AnalyticsManager::SENT_SUPPORT_EMAIL);
}

// ---- sign-in and sign-out -------------------------------------------------

void AppManager::OnAuthorizationError() {
    if (!UserManager::PlayerData())
        return;
    // The session ends before the screen is touched, and the preloader comes last, after the old
    // session's overlay, error notification and popups have been told to hide. Either manager may
    // be missing, and the remaining steps still run.
    UserManager::ClientLogout(false);
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->Hide();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (screens != nullptr)
        screens->ForceHideErrorNotification();
    HidePopupOnScreenAtOnce();
    if (screens != nullptr)
        screens->TryShowObject<PreloaderScreen>(true);
}

// Whatever popup the signed-out session left on screen would stay over the
// preloader. Their hide listeners still run: some end a wait of their own.
void AppManager::HidePopupOnScreenAtOnce() {
    for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
        popup->Hide(true);
}

void AppManager::UserAuthChanged(std::shared_ptr<UserFullData> /*player*/, bool signedIn) {
    if (!signedIn)
        engine::Resources::UnloadUnusedAssets();
}

void AppManager::DeserializationErrorHandler(JsonMemberError& error) {
    JsonReadDefaults::LogDeserializationError(error);
}

// ---- scene controls -------------------------------------------------------

void AppManager::RemoveUnusedAssets() {
    engine::Resources::UnloadUnusedAssets();
}

void AppManager::SwitchDebugCanvas() {
    if (_debugCanvas)
        _debugCanvas->SetActive(!_debugCanvas->activeSelf());
}

// Deletes every key in the store, not only those named in this class: afterwards the counters here
// read 0 and FirstAppStart answers true again.
void AppManager::ClearPreferences() {
    Preferences().DeleteAll();
}

void AppManager::DebugLog(std::string_view text, const engine::Object* context) {
    // Logging never creates an app root: without one there is no switch on.
    engine::World* world = engine::World::Current();
    const bool inScene =
        HasInstance() || (world != nullptr && world->FindObjectOfType<AppManager>());
    // Instance() may still answer null: after the app root's end, or with two
    // roots in the scene.
    const AppManager* root = inScene ? Instance() : nullptr;
    if (root == nullptr || !root->_debug)
        return;
    engine::Debug::Log("App Manager :: " + std::string(text), context);
}

// ---- preference counters and flags ----------------------------------------

int AppManager::CompletedGamesCounter() {
    return Preferences().GetInt(COMPLETED_GAMES_COUNTER, 0);
}

void AppManager::set_CompletedGamesCounter(int value) {
    StoreAndSave(COMPLETED_GAMES_COUNTER, value);
}

// Asking does not end the first start: the answer stays true until set_FirstAppStart writes the
// key.
bool AppManager::FirstAppStart() {
    const bool first = !Preferences().HasKey(FIRST_START_KEY);
    DebugLog(std::string("Is first app start? ") + TrueFalse(first));
    return first;
}

void AppManager::set_FirstAppStart(bool /*value*/) {
    // Only the presence of the key matters: once written, the first start is over.
    Preferences().SetInt(FIRST_START_KEY, 1);
}

int AppManager::PersonalizedAdsPopupCounter() {
    return Preferences().GetInt(PERSONALIZED_ADS_POPUP_COUNTER, 0);
}

void AppManager::set_PersonalizedAdsPopupCounter(int value) {
    StoreAndSave(PERSONALIZED_ADS_POPUP_COUNTER, value);
}

bool AppManager::NeedToProcessFirstGameCompletion() {
    return IsSet(PROCESS_FIRST_GAME_COMPLETION);
}

// Kept as 1 or 0 because the store is written with SetInt; IsSet takes anything above 0 as true
// and a missing key as false.
void AppManager::set_NeedToProcessFirstGameCompletion(bool value) {
    StoreAndSave(PROCESS_FIRST_GAME_COMPLETION, value ? 1 : 0);
}

bool AppManager::IsFirstGameStarted() {
    return IsSet(IS_FIRST_GAME_STARTED_KEY);
}

void AppManager::set_IsFirstGameStarted(bool value) {
    StoreAndSave(IS_FIRST_GAME_STARTED_KEY, value ? 1 : 0);
}

// False only when the key is present and the counter is above 0. With the key and a counter of 0,
// or a counter of 3 and no key, the popup may still be shown.
bool AppManager::CanShowPersonalizedAdsPopup() {
    return !(Preferences().HasKey(PERSONALIZED_ADS_POPUP_WAS_SHOWN) &&
             PersonalizedAdsPopupCounter() > 0);
}

bool AppManager::DisablePowerUpDialog() {
    return Preferences().HasKey(DISABLE_POWER_UP_DIALOG_KEY);
}

// The presence of the key is the flag, so false has to delete it: DisablePowerUpDialog would take
// a stored 0 for true.
void AppManager::set_DisablePowerUpDialog(bool value) {
    if (value)
        Preferences().SetInt(DISABLE_POWER_UP_DIALOG_KEY, 1);
    else
        Preferences().DeleteKey(DISABLE_POWER_UP_DIALOG_KEY);
}
