/*
 * Runs interstitials, rewarded videos and offerwalls over one mediation service and tells
 * subscribers how they ended. Sign-in sets the consent and initialises the service; a show request
 * starts a routine that waits for an ad up to a time limit, shows it and pauses the app. Callbacks
 * and routines meet in the shared AdsManagerState, from which Update passes on the end results of
 * the first two kinds and resets them. At intervals a closed interstitial is held back while an
 * ad-removal offer is on screen.
 */
#include "economy/AdsManager.h"

#include <cstdlib>
#include <utility>

#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "core/UpdateManager.h"
#include "data/EnumNames.h"
#include "data/UserFullData.h"
#include "device/AdsConsent.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "economy/AdsManagerState.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "engine/Time.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/ProgressUIManager.h"

// Static, so subscriptions are not tied to a manager object and outlast its destruction; a
// subscriber has to remove itself.
engine::Event<AdsManager::AdResult> AdsManager::OnInterstitialAdStateChange;
engine::Event<AdsManager::AdResult> AdsManager::OnRewardedAdStateChange;
engine::Event<AdsManager::AdResult> AdsManager::OnOfferwallStateChange;
std::string AdsManager::MediationAppKey;
std::string AdsManager::MediationAnalyticsName;

namespace {
using AdResult = AdsManager::AdResult;
using Analytics = device::GameplayAnalytics;
using Placement = device::AdMediation::Placement;

std::string Setting(const char* name, const char* fallback) {
    // A variable that is set but empty counts as unset, so the fallback applies.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

// Puts the static side back to its start: no subscribers, settings read again from the environment
// and a fresh state, for which the mediation service is fetched anew.
engine::StaticReset resetAds{[] {
    AdsManager::OnInterstitialAdStateChange.Clear();
    AdsManager::OnRewardedAdStateChange.Clear();
    AdsManager::OnOfferwallStateChange.Clear();
    AdsManager::MediationAppKey = Setting("QUIZCLIENT_ADS_APP_KEY", "");
    AdsManager::MediationAnalyticsName = Setting("QUIZCLIENT_ADS_ANALYTICS_NAME", "mediation");
    AdsManagerState::Get() = AdsManagerState{};
}};

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// The results Update has to report. OnAppHold is not among them, so a held interstitial is neither
// counted nor reported again on each frame.
bool IsEnd(AdResult result) {
    return result == AdResult::ErrorOnLoad || result == AdResult::ErrorOnShow ||
           result == AdResult::Closed;
}

bool TimedOut(const AdsManagerState::Kind& kind) {
    return engine::Time::time() - kind.loadStartTime >= AdsManager::LoadingAwaitingTime;
}

std::string PlayerId() {
    const auto& player = UserManager::PlayerData();
    return player && player->user ? player->user->id : std::string();
}

device::AdsConsent& Consent() {
    return device::Services::Get<device::AdsConsent>();
}

// The same delegate object serves += and -=, so the subscription can be found again and removed.
const engine::Delegate<device::ConsentStatus>& ConsentFollower() {
    static const engine::Delegate<device::ConsentStatus> follower(
        &AdsManager::UpdatePersonalizedAdsSettings);
    return follower;
}

// Types without a placement of their own give nullopt. The request still goes ahead and passes the
// empty placement on to the service.
Placement RewardedPlacement(VirtualGoodsManager::IAPType type) {
    switch (type) {
        case VirtualGoodsManager::IAPType::fifty_fifties:
            return AdsManager::RewardedFiftyFiftiesPlacement;
        case VirtualGoodsManager::IAPType::time_extensions:
            return AdsManager::RewardedTimeExtensionsPlacement;
        case VirtualGoodsManager::IAPType::coins:
            return AdsManager::RewardedCoinsPlacement;
        default:
            return std::nullopt;
    }
}

Placement OfferwallPlacement(VirtualGoodsManager::IAPType type) {
    switch (type) {
        case VirtualGoodsManager::IAPType::fifty_fifties:
            return AdsManager::OfferwallFiftyFiftiesPlacement;
        case VirtualGoodsManager::IAPType::time_extensions:
            return AdsManager::OfferwallTimeExtensionsPlacement;
        case VirtualGoodsManager::IAPType::coins:
            return AdsManager::OfferwallCoinsPlacement;
        default:
            return std::nullopt;
    }
}

// Time and music stand still while an ad is on screen; the app root's resume
// step undoes both on the next state event.
void PauseForAd() {
    AppManager::Pause();
    AppManager::PauseUnpauseBackgroundMusic(true);
}
}  // namespace

// ---- State ----

AdsManagerState& AdsManagerState::Get() {
    static AdsManagerState state;
    return state;
}

device::AdMediation& AdsManagerState::Mediation() {
    // Fetched on first use and then kept, until OnEnable finds another service installed or the
    // state is reset.
    AdsManagerState& state = Get();
    if (!state.mediation)
        state.mediation = device::Services::Shared<device::AdMediation>();
    return *state.mediation;
}

AdsManager::AdResult AdsManager::InterstitialResult() {
    return AdsManagerState::Get().interstitial.result;
}

AdsManager::AdResult AdsManager::RewardedResult() {
    return AdsManagerState::Get().rewarded.result;
}

AdsManager::AdResult AdsManager::OfferwallResult() {
    return AdsManagerState::Get().offerwall.result;
}

int AdsManager::InterstitialAdsCounter() {
    // Kept in the preferences and not in the state, so the count can go on across restarts once
    // the store has been saved.
    return device::Services::Get<device::PreferenceStore>().GetInt(InterstitialAdsCounterKey, 0);
}

void AdsManager::set_InterstitialAdsCounter(int value) {
    device::Services::Get<device::PreferenceStore>().SetInt(InterstitialAdsCounterKey, value);
}

void AdsManager::DebugLog(std::string_view text, const engine::Object* /*context*/) {
    engine::Debug::Log("Ads Manager :: " + std::string(text));
}

// ---- Life cycle ----

void AdsManager::Awake() {
    UserManager::OnUserAuthChange += engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &AdsManager::UserAuthChanged);
}

void AdsManager::OnEnable() {
    AdsManagerState& state = AdsManagerState::Get();
    std::shared_ptr<device::AdMediation> installed =
        device::Services::Shared<device::AdMediation>();
    // Attached once per service: enabling the object again adds nothing.
    if (state.callbacksAttached && state.mediation == installed)
        return;
    // Reached on the first enable and whenever a different service has been installed, which then
    // needs callbacks of its own.
    state.mediation = installed;
    state.callbacksAttached = true;
    AttachMediationCallbacks(*installed);
}

void AdsManager::OnDestroy() {
    // Bound to this object, so it has to go before the object does; otherwise the next sign-in
    // would call a destroyed manager.
    UserManager::OnUserAuthChange -= engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &AdsManager::UserAuthChanged);
    Singleton<AdsManager>::OnDestroy();
}

void AdsManager::OnApplicationPause(bool paused) {
    AdsManagerState& state = AdsManagerState::Get();
    AdsManagerState::Mediation().OnApplicationPause(paused);
    // The service hears of every pause, but the analytics timer is keyed by the rewarded
    // placement: without one there is no timer to stop or resume.
    if (!state.rewarded.placement)
        return;
    Analytics& analytics = device::Services::Get<Analytics>();
    if (paused)
        analytics.PauseTimer(*state.rewarded.placement);
    else
        analytics.ResumeTimer(*state.rewarded.placement);
}

// ---- Sign-in and consent ----

void AdsManager::UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn) {
    AdsManagerState& state = AdsManagerState::Get();
    device::AdsConsent& consent = Consent();
    if (!signedIn) {
        // Revoked while the follower is still attached, so a change raised here can reach the
        // mediation service. Unsubscribing first would cut that off.
        consent.Revoke();
        consent.OnConsentChanged -= ConsentFollower();
        return;
    }
    // Consent needs an explicit yes: a missing player record, a missing user or an unset flag all
    // revoke it.
    if (player && player->user && player->user->personalized_ads)
        consent.Grant();
    else
        consent.Revoke();
    // InitMediation sets all three flags and signing out does not clear them, so a later sign-in
    // skips this block. The user id is handed over before Init.
    if (!state.interstitial.initialized && !state.rewarded.initialized &&
        !state.offerwall.initialized) {
        AdsManagerState::Mediation().SetUserId(player && player->user ? player->user->id : "");
        InitMediation();
    }
    // Removed before it is added, so a sign-in reported twice in a row leaves one subscription and
    // a consent change is not forwarded twice.
    consent.OnConsentChanged -= ConsentFollower();
    consent.OnConsentChanged += ConsentFollower();
}

void AdsManager::InitMediation() {
    AdsManagerState& state = AdsManagerState::Get();
    device::AdMediation& mediation = AdsManagerState::Mediation();
    DebugLog("Advertiser id: " + mediation.AdvertiserId());
    mediation.ValidateIntegration();
    mediation.Init(MediationAppKey, device::AdMediation::AdUnit::Interstitial);
    state.interstitial.initialized = true;
    mediation.Init(MediationAppKey, device::AdMediation::AdUnit::RewardedVideo);
    state.rewarded.initialized = true;
    mediation.Init(MediationAppKey, device::AdMediation::AdUnit::Offerwall);
    state.offerwall.initialized = true;
    // On the first sign-in, consent was granted or revoked before the follower was attached, so
    // the service would not know of it without this call.
    UpdatePersonalizedAdsSettings(Consent().IsGranted() ? device::ConsentStatus::Granted
                                                        : device::ConsentStatus::Revoked);
}

void AdsManager::UpdatePersonalizedAdsSettings(device::ConsentStatus /*status*/) {
    // The status passed in is ignored. The consent object is asked again, so the service gets the
    // value that holds now.
    AdsManagerState::Mediation().SetConsent(Consent().IsGranted());
}

// ---- Show requests ----

bool AdsManager::IsInterstitialAdReady() {
    return AdsManagerState::Mediation().IsInterstitialReady();
}

namespace {
// The per-frame hand-off needs the manager in the scene; like every manager
// it is created on first use.
void EnsureManager() {
    // Without a manager there is no Update, and end results would stay in the state unreported.
    if (!AdsManager::HasInstance())
        AdsManager::Instance();
}
}  // namespace

bool AdsManager::PreloadInterstitialAd() {
    EnsureManager();
    if (VirtualGoodsManager::IsAdsRemoved())
        return false;
    AdsManagerState::Mediation().LoadInterstitial();
    return true;
}

bool AdsManager::ShowInterstitialAd(const std::string& placement) {
    const bool removed = VirtualGoodsManager::IsAdsRemoved();
    DebugLog(std::string("ShowInterstitialAd. IsAdsRemoved? ") + BoolText(removed));
    if (removed)
        return false;
    EnsureManager();
    // True tells the caller that a request has started, not that an ad will appear; the outcome
    // comes later through OnInterstitialAdStateChange.
    UpdateManager::PerformRoutine(ProcessShowInterstitialAd(placement));
    return true;
}

void AdsManager::TryShowRewardAd(VirtualGoodsManager::IAPType type) {
    EnsureManager();
    DebugLog("TryShowRewardAd. Type: " + EnumName(type) + ". Is Rewarded Video available? " +
             BoolText(AdsManagerState::Mediation().IsRewardedVideoAvailable()));
    // Bought ad removal is not checked here: it stops interstitials, while rewarded videos stay
    // available.
    UpdateManager::PerformRoutine(ProcessShowRewardedAd(RewardedPlacement(type)));
}

void AdsManager::TryShowRewardAd() {
    TryShowRewardAd(VirtualGoodsManager::IAPType::coins);
}

void AdsManager::ShowOfferwall(VirtualGoodsManager::IAPType type) {
    EnsureManager();
    UpdateManager::PerformRoutine(ProcessOfferwall(OfferwallPlacement(type)));
}

// ---- Routines ----

engine::Routine AdsManager::ProcessShowInterstitialAd(std::string placement) {
    // The state is a function-local static that is reset by assignment, so this reference stays
    // valid across co_await. The placement is taken by value, as the routine can outlive the
    // caller's string.
    AdsManagerState::Kind& kind = AdsManagerState::Get().interstitial;
    device::AdMediation& mediation = AdsManagerState::Mediation();
    kind.placement = placement;
    // A load already running for an earlier request is left to end through
    // the callbacks; its outcome reaches every subscriber.
    if (!mediation.IsInterstitialReady() && kind.result != AdResult::Loading) {
        kind.loadStartTime = engine::Time::time();
        kind.result = AdResult::Loading;
        mediation.LoadInterstitial();
        // The routine only watches here. The callbacks change the result between frames, and any
        // value other than Loading ends the wait.
        while (kind.result == AdResult::Loading) {
            if (TimedOut(kind)) {
                DebugLog(
                    "Interstitial ad failed to load in time, most likely because of an ad "
                    "blocker. Placement: " +
                    placement);
                // Sent before the placement is cleared, because the event is given the kind and
                // would otherwise get it without one.
                SendAdEvent(kind, Analytics::AdType::Interstitial, Analytics::AdAction::FailedShow);
                kind.placement.reset();
                // An end result, so the next Update counts it, reports it and resets it; the
                // routine need not raise the event itself.
                kind.result = AdResult::ErrorOnLoad;
                co_return;
            }
            co_await engine::NextFrame{};
        }
    }
    // A failed load leaves here. So does a second request made while a load is running: it skipped
    // the block above and still finds Loading.
    if (kind.result != AdResult::Loaded)
        co_return;
    // The service is looked up again because OnEnable may have put another one in place during the
    // wait.
    AdsManagerState::Mediation().ShowInterstitial(placement);
    PauseForAd();
    DebugLog("Show Interstitial Ad after ProcessShowInterstitialAd completed");
}

engine::Routine AdsManager::ProcessShowRewardedAd(Placement placement) {
    AdsManagerState::Kind& kind = AdsManagerState::Get().rewarded;
    DebugLog(std::string("ProcessShowRewardedAd. Is rewarded video available? ") +
             BoolText(AdsManagerState::Mediation().IsRewardedVideoAvailable()));
    kind.placement = placement;
    // Availability is asked of the service itself, so a result left from an earlier video does not
    // decide whether this one can show.
    if (AdsManagerState::Mediation().IsRewardedVideoAvailable()) {
        kind.result = AdResult::Loaded;
    } else {
        kind.loadStartTime = engine::Time::time();
        kind.result = AdResult::Loading;
        // No load is requested here, unlike for the interstitial; the loop asks the service once
        // per frame whether a video has arrived.
        while (!AdsManagerState::Mediation().IsRewardedVideoAvailable() &&
               kind.result != AdResult::ErrorOnLoad) {
            if (TimedOut(kind)) {
                DebugLog(
                    "Rewarded video failed to load in time, most likely because of an ad "
                    "blocker. Placement: " +
                    placement.value_or(""));
                // A request without a placement times out with the same result but sends no
                // analytics event.
                if (kind.placement) {
                    SendAdEvent(kind, Analytics::AdType::RewardedVideo,
                                Analytics::AdAction::FailedShow);
                    kind.placement.reset();
                }
                kind.result = AdResult::ErrorOnLoad;
                co_return;
            }
            co_await engine::NextFrame{};
        }
    }
    // Taken after the wait and not before it, as the installed service may have changed between
    // frames.
    device::AdMediation& mediation = AdsManagerState::Mediation();
    if (!mediation.IsRewardedVideoAvailable())
        co_return;
    // The reward is looked up for the log only; the video is shown whether or not the service
    // knows one.
    if (std::optional<device::AdMediation::PlacementReward> reward =
            mediation.GetPlacementReward(placement)) {
        DebugLog("Placement info. Reward name: " + reward->rewardName +
                 ", reward amount: " + std::to_string(reward->rewardAmount));
    }
    // Set before the show call, so the id in force is that of the current player; it is empty when
    // no player data is there.
    mediation.SetDynamicUserId(PlayerId());
    mediation.ShowRewardedVideo(placement);
    PauseForAd();
    DebugLog("Show Rewarded ad after ProcessShowRewardedAd completed");
}

engine::Routine AdsManager::ProcessOfferwall(Placement placement) {
    AdsManagerState::Kind& kind = AdsManagerState::Get().offerwall;
    DebugLog("ProcessOfferwall. Placement: " + placement.value_or(""));
    kind.placement = placement;
    if (AdsManagerState::Mediation().IsOfferwallAvailable()) {
        kind.result = AdResult::Loaded;
    } else {
        kind.loadStartTime = engine::Time::time();
        kind.result = AdResult::Loading;
        // The service's availability callback turns the state to Loaded.
        while (kind.result == AdResult::Loading) {
            if (TimedOut(kind)) {
                DebugLog(
                    "Offerwall failed to load in time, most likely because of an ad "
                    "blocker. Placement: " +
                    placement.value_or(""));
                if (kind.placement) {
                    SendAdEvent(kind, Analytics::AdType::OfferWall,
                                Analytics::AdAction::FailedShow);
                    kind.placement.reset();
                }
                kind.result = AdResult::ErrorOnLoad;
                // Raised directly, because Update passes on only interstitial and rewarded
                // results.
                OnOfferwallStateChange(AdResult::ErrorOnLoad);
                co_return;
            }
            co_await engine::NextFrame{};
        }
    }
    if (kind.result != AdResult::Loaded)
        co_return;
    // Reached both when the offerwall was available at once and when it arrived during the wait,
    // so either way one Loaded event precedes the show.
    SendAdEvent(kind, Analytics::AdType::OfferWall, Analytics::AdAction::Loaded);
    device::AdMediation& mediation = AdsManagerState::Mediation();
    mediation.SetDynamicUserId(PlayerId());
    mediation.ShowOfferwall(placement);
    PauseForAd();
}

// ---- Per-frame hand-off ----

void AdsManager::Update() {
    HandOffInterstitial();
    HandOffRewarded();
}

// The callbacks only record the state; subscribers hear of it here, one
// frame later, so that they never run inside a callback of the service.
void AdsManager::HandOffInterstitial() {
    AdsManagerState::Kind& kind = AdsManagerState::Get().interstitial;
    if (!IsEnd(kind.result))
        return;
    // Failed loads and shows count as well as closed ads. The counter rises before
    // TryShowAdRemovalPopup reads it: if AdRemoveReminder were 5, the step from 4 to 5 gives 5 % 5
    // = 0 and the offer is tried.
    set_InterstitialAdsCounter(InterstitialAdsCounter() + 1);
    // Read first: an offer that cannot show resets the state on its way out.
    const AdResult result = kind.result;
    // The offer follows only an ad that was really shown and closed; after an error the result is
    // passed on directly.
    if (result == AdResult::Closed && TryShowAdRemovalPopup()) {
        // From now on Update leaves this kind alone. ProcessAdRemovalOffer watches for the end of
        // the hold and makes the second report.
        kind.result = AdResult::OnAppHold;
        OnInterstitialAdStateChange(AdResult::OnAppHold);
        StartRoutine(ProcessAdRemovalOffer());
        return;
    }
    OnInterstitialAdStateChange(result);
    // Reset after the event, so InterstitialResult() still gives the outcome inside a handler.
    // Without the reset, the same end would be counted and reported again on the next frame.
    kind.result = AdResult::Undefined;
}

void AdsManager::HandOffRewarded() {
    AdsManagerState::Kind& kind = AdsManagerState::Get().rewarded;
    if (!IsEnd(kind.result))
        return;
    const AdResult result = kind.result;
    DebugLog(std::string("Trigger OnRewardedAdCallback with result: ") + ToString(result));
    // Raised before the reset, so a handler can still read the outcome through RewardedResult().
    OnRewardedAdStateChange(result);
    kind.result = AdResult::Undefined;
}

// Reports the interstitial's state once the ad-removal offer has gone.
engine::Routine AdsManager::ProcessAdRemovalOffer() {
    AdsManagerState::Kind& kind = AdsManagerState::Get().interstitial;
    // Hiding the popup sets Undefined, which ends the wait. Subscribers then hear OnAppHold first
    // and Undefined second, in place of Closed.
    while (kind.result == AdResult::OnAppHold)
        co_await engine::NextFrame{};
    OnInterstitialAdStateChange(kind.result);
}

// ---- Ad-removal offer ----

bool AdsManager::TryShowAdRemovalPopup() {
    if (InterstitialAdsCounter() % AdRemoveReminder != 0)
        return false;
    // Without the offer on screen nothing would ever end a hold: the
    // interstitial's end is reported as it is.
    if (VirtualGoodsManager::IsInitialized())
        return ShowAdRemovePopup();
    std::optional<engine::Delegate<InternalResponse>>& wait = AdsManagerState::Get().catalogueWait;
    // Drops a wait left from an earlier offer whose catalogue has not arrived, so one
    // OnInitialized does not open two popups.
    if (wait)
        VirtualGoodsManager::OnInitialized -= *wait;
    // Subscribed before Initialize is called below, so an event raised during that call is not
    // missed.
    wait = VirtualGoodsManager::OnInitialized.Add([](InternalResponse) {
        // Comes first and whatever the response says, so a failed catalogue does not leave the
        // input blocked.
        ProgressUIManager::UnblockInput();
        std::optional<engine::Delegate<InternalResponse>>& current =
            AdsManagerState::Get().catalogueWait;
        // The subscription serves once: it removes itself, or a later OnInitialized would bring
        // the offer up again.
        if (current) {
            VirtualGoodsManager::OnInitialized -= *current;
            current.reset();
        }
        ShowAdRemovePopup();
    });
    ProgressUIManager::BlockInput(true);
    VirtualGoodsManager::Initialize();
    // True although no popup is there yet: the caller holds the interstitial while the catalogue
    // loads.
    return true;
}

bool AdsManager::ShowAdRemovePopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(AdRemovalPopupTemplate);
    if (popup == nullptr) {
        // Without the offer nothing would ever end the hold of the interstitial.
        AdsManagerState::Get().interstitial.result = AdResult::Undefined;
        // False lets HandOffInterstitial report the end it read beforehand, without a hold.
        return false;
    }
    popup->set_hideOnClickOverlay(true);
    if (toolkit::UIButton* button = popup->GetButton(std::size_t{0})) {
        // The button's own label is the format: a label "Remove ads for {0}" and a price of "1.99"
        // give "Remove ads for 1.99".
        button->SetLabelText(engine::CompositeFormat(button->labelText(),
                                                     {VirtualGoodsManager::GetAdRemovePrice()}));
    }
    // This releases the hold, however the popup was closed, a tap on the overlay included. It is
    // attached before Show, so the hide cannot come first.
    popup->OnHideFinished += [] {
        DebugLog("Popup hide completed");
        AdsManagerState::Get().interstitial.result = AdResult::Undefined;
    };
    popup->Show();
    return true;
}

const char* ToString(AdsManager::AdResult result) {
    // No default case, so compilers can warn when a new enumerator is missing here. The return at
    // the end covers values outside the enumeration.
    switch (result) {
        case AdsManager::AdResult::Undefined:
            return "Undefined";
        case AdsManager::AdResult::Loading:
            return "Loading";
        case AdsManager::AdResult::Loaded:
            return "Loaded";
        case AdsManager::AdResult::ErrorOnLoad:
            return "ErrorOnLoad";
        case AdsManager::AdResult::ErrorOnShow:
            return "ErrorOnShow";
        case AdsManager::AdResult::Closed:
            return "Closed";
        case AdsManager::AdResult::OnAppHold:
            return "OnAppHold";
    }
    return "Undefined";
}
