/*
 * Turns the mediation service's callbacks into ad state, analytics events and log lines.
 * AttachMediationCallbacks hooks one free function per callback; each finds its kind in
 * AdsManagerState at the moment it runs. The placement ties an attempt together: SendAdEvent
 * records nothing without it, and the timers use it as their key. Handlers that end an attempt
 * therefore send their event first and clear the placement afterwards. Rewards are only recorded
 * and logged here; the balance is refreshed once the offerwall has closed.
 */
#include <string>

#include "device/FacebookClient.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "economy/AdsManagerState.h"
#include "economy/VirtualGoodsManager.h"

// The mediation service's callbacks. Each records the kind's state and its ad
// event; the interstitial and rewarded states reach subscribers through the
// manager's per-frame hand-off, the offerwall's at once.

namespace {
using AdResult = AdsManager::AdResult;
using Analytics = device::GameplayAnalytics;
using AdAction = Analytics::AdAction;
using AdType = Analytics::AdType;
using Error = device::AdMediation::Error;
using Reward = device::AdMediation::PlacementReward;

// Looked up on each call rather than cached, so a callback that fires after the state was reset
// works on the current one.
AdsManagerState::Kind& Interstitial() {
    return AdsManagerState::Get().interstitial;
}
AdsManagerState::Kind& Rewarded() {
    return AdsManagerState::Get().rewarded;
}
AdsManagerState::Kind& Offerwall() {
    return AdsManagerState::Get().offerwall;
}

Analytics& GameplayAnalytics() {
    return device::Services::Get<Analytics>();
}

std::string ErrorText(const Error& error) {
    return std::to_string(error.code) + " " + error.description;
}

// A failure ends the attempt: its event carries the error kind and the
// placement is given up.
void Failed(AdsManagerState::Kind& kind, AdType type, AdResult result, const Error& error) {
    kind.result = result;
    // Must come before the reset below, because SendAdEvent returns early without a placement. The
    // action is FailedShow for load failures too; the error kind tells them apart. For example,
    // code 509 in InterstitialLoadFailed sets ErrorOnLoad and sends FailedShow with NoFill.
    SendAdEvent(kind, type, AdAction::FailedShow, GetMediationAdError(error.code));
    kind.placement.reset();
}

// The running time of the kind's analytics timer, when a placement is set.
std::optional<long long> StopTimer(const AdsManagerState::Kind& kind) {
    if (!kind.placement)
        return std::nullopt;
    // The timer is keyed by the placement text, so the placement must still be the one StartTimer
    // saw; callers stop the timer before they reset it.
    return GameplayAnalytics().StopTimer(*kind.placement);
}

void StartTimer(const AdsManagerState::Kind& kind) {
    if (kind.placement)
        GameplayAnalytics().StartTimer(*kind.placement);
}

// ---- Interstitial ----

void InterstitialReady() {
    AdsManager::DebugLog("Interstitial ready");
    // Set even when no placement is present, as with an ad that is loaded ahead of its show; in
    // that case the state changes but no ad event is recorded.
    Interstitial().result = AdResult::Loaded;
    SendAdEvent(Interstitial(), AdType::Interstitial, AdAction::Loaded);
}

void InterstitialLoadFailed(Error error) {
    AdsManager::DebugLog("Interstitial load failed: " + ErrorText(error));
    Failed(Interstitial(), AdType::Interstitial, AdResult::ErrorOnLoad, error);
}

void InterstitialShowFailed(Error error) {
    AdsManager::DebugLog("Interstitial show failed: " + ErrorText(error));
    Failed(Interstitial(), AdType::Interstitial, AdResult::ErrorOnShow, error);
}

void InterstitialShowSucceeded() {
    AdsManager::DebugLog("Interstitial show succeeded");
    // The state stays untouched, since a successful show does not end the attempt.
    SendAdEvent(Interstitial(), AdType::Interstitial, AdAction::Show);
}

void InterstitialClicked() {
    AdsManager::DebugLog("Interstitial clicked");
    Interstitial().result = AdResult::Closed;
    SendAdEvent(Interstitial(), AdType::Interstitial, AdAction::Clicked);
    Interstitial().placement.reset();
}

void InterstitialOpened() {
    AdsManager::DebugLog("Interstitial opened");
}

void InterstitialClosed() {
    AdsManager::DebugLog("Interstitial closed");
    Interstitial().result = AdResult::Closed;
}

// ---- Rewarded video ----

void RewardedAvailabilityChanged(bool available) {
    // Log only: the rewarded kind's state does not follow availability.
    AdsManager::DebugLog(std::string("Rewarded video availability changed: ") +
                         (available ? "True" : "False"));
}

void RewardedClicked(Reward /*reward*/) {
    AdsManager::DebugLog("Rewarded video clicked");
    // A click leaves the state and the placement alone, so the attempt runs on until
    // RewardedClosed or RewardedShowFailed.
    SendAdEvent(Rewarded(), AdType::RewardedVideo, AdAction::Clicked);
}

void RewardedOpened() {
    AdsManager::DebugLog("Rewarded video opened");
    // Starts the clock that RewardedClosed stops. The Show event sent here has no duration; the
    // one sent on closing carries it.
    StartTimer(Rewarded());
    SendAdEvent(Rewarded(), AdType::RewardedVideo, AdAction::Show);
    device::Services::Get<device::FacebookClient>().LogAppEvent(AdsManager::RewardedAdShownAppEvent,
                                                                {});
}

void RewardedClosed() {
    AdsManager::DebugLog("Rewarded video closed");
    Rewarded().result = AdResult::Closed;
    // Stop the timer, send the event, then clear the placement: the first two steps both read it.
    // Without a placement the duration is empty and no event goes out.
    std::optional<long long> duration = StopTimer(Rewarded());
    SendAdEvent(Rewarded(), AdType::RewardedVideo, AdAction::Show, std::nullopt, duration);
    Rewarded().placement.reset();
}

void RewardedRewarded(Reward reward) {
    // The reward is recorded and logged, but nothing is credited to the player here.
    SendAdEvent(Rewarded(), AdType::RewardedVideo, AdAction::RewardReceived);
    AdsManager::DebugLog("HandleRewardedAdRewarded event received for " +
                         std::to_string(reward.rewardAmount) + ", type: " + reward.rewardName +
                         ". Placement: " + reward.placementName);
}

void RewardedShowFailed(Error error) {
    AdsManager::DebugLog("Rewarded video show failed: " + ErrorText(error));
    Failed(Rewarded(), AdType::RewardedVideo, AdResult::ErrorOnShow, error);
}

// ---- Offerwall ----

// The show failure that means nothing could be loaded.
constexpr int kOfferwallLoadFailureCode = 510;

void OfferwallAvailable(bool available) {
    AdsManager::DebugLog(std::string("Offerwall available: ") + (available ? "True" : "False"));
    // Only a positive report changes the state; an unavailable offerwall leaves it as it was.
    if (available)
        Offerwall().result = AdResult::Loaded;
}

void OfferwallOpened() {
    AdsManager::DebugLog("Offerwall opened");
    StartTimer(Offerwall());
    SendAdEvent(Offerwall(), AdType::OfferWall, AdAction::Show);
}

void OfferwallClosed() {
    AdsManager::DebugLog("Offerwall closed");
    Offerwall().result = AdResult::Closed;
    std::optional<long long> duration = StopTimer(Offerwall());
    // Carries the running time since OfferwallOpened under the Undefined action, as Show was
    // already sent on opening.
    SendAdEvent(Offerwall(), AdType::OfferWall, AdAction::Undefined, std::nullopt, duration);
    Offerwall().placement.reset();
    // Raised after the state is final and the placement cleared, so a subscriber that starts
    // another request from its handler does not have its new placement wiped by this function.
    AdsManager::OnOfferwallStateChange(AdResult::Closed);
    // The server credits what the offerwall earned; the wallet follows it.
    VirtualGoodsManager::UpdateUserBalance(nullptr);
}

void OfferwallShowFailed(Error error) {
    AdsManager::DebugLog("Offerwall show failed: " + ErrorText(error));
    // Code 510 gives ErrorOnLoad, any other code, such as 509, gives ErrorOnShow. This choice
    // affects only the stored state; the analytics error kind comes separately from
    // GetMediationAdError.
    Failed(Offerwall(), AdType::OfferWall,
           error.code == kOfferwallLoadFailureCode ? AdResult::ErrorOnLoad : AdResult::ErrorOnShow,
           error);
    AdsManager::OnOfferwallStateChange(AdResult::Closed);
}

void OfferwallCredited(int credits, int totalCredits) {
    AdsManager::DebugLog("Offerwall credited: " + std::to_string(credits) +
                         ", total credits: " + std::to_string(totalCredits));
    // The amounts appear only in the log; the ad event says just that a reward was received.
    SendAdEvent(Offerwall(), AdType::OfferWall, AdAction::RewardReceived);
}

void OfferwallCreditsFailed(Error error) {
    AdsManager::DebugLog("Offerwall credits failed: " + ErrorText(error));
    // Sent without an error kind, so the code and description are found only in the log. The
    // attempt is not ended here.
    SendAdEvent(Offerwall(), AdType::OfferWall, AdAction::Undefined);
}
}  // namespace

// The handlers are plain functions without a bound object, so they do not depend on the lifetime
// of an AdsManager instance. A new callback of the service needs its handler added to this list to
// have any effect.
void AdsManager::AttachMediationCallbacks(device::AdMediation& mediation) {
    mediation.OnInterstitialReady += &InterstitialReady;
    mediation.OnInterstitialLoadFailed += &InterstitialLoadFailed;
    mediation.OnInterstitialShowFailed += &InterstitialShowFailed;
    mediation.OnInterstitialShowSucceeded += &InterstitialShowSucceeded;
    mediation.OnInterstitialClicked += &InterstitialClicked;
    mediation.OnInterstitialOpened += &InterstitialOpened;
    mediation.OnInterstitialClosed += &InterstitialClosed;

    mediation.OnRewardedAvailabilityChanged += &RewardedAvailabilityChanged;
    mediation.OnRewardedClicked += &RewardedClicked;
    mediation.OnRewardedOpened += &RewardedOpened;
    mediation.OnRewardedClosed += &RewardedClosed;
    mediation.OnRewardedRewarded += &RewardedRewarded;
    mediation.OnRewardedShowFailed += &RewardedShowFailed;

    mediation.OnOfferwallAvailable += &OfferwallAvailable;
    mediation.OnOfferwallOpened += &OfferwallOpened;
    mediation.OnOfferwallClosed += &OfferwallClosed;
    mediation.OnOfferwallShowFailed += &OfferwallShowFailed;
    mediation.OnOfferwallCredited += &OfferwallCredited;
    mediation.OnOfferwallCreditsFailed += &OfferwallCreditsFailed;
}

void SendAdEvent(const AdsManagerState::Kind& kind, Analytics::AdType type,
                 Analytics::AdAction action, std::optional<Analytics::AdError> error,
                 std::optional<long long> durationMs) {
    // The gate for the whole file: callbacks outside a show request pass through here without
    // recording anything.
    if (!kind.placement)
        return;
    Analytics::AdEvent event;
    event.action = action;
    event.type = type;
    event.sdkName = AdsManager::MediationAnalyticsName;
    event.placement = *kind.placement;
    event.error = error;
    // Stays empty except for the closing events of rewarded videos and the offerwall, which pass
    // the time from StopTimer.
    event.durationMs = durationMs;
    GameplayAnalytics().SendAdEvent(event);
}

// Several service codes share one analytics kind: 508, 1036 and 1037 all become InternalError. A
// code not listed here becomes Unknown, so new codes still produce an event.
Analytics::AdError GetMediationAdError(int code) {
    switch (code) {
        case 508:
        case 1036:
        case 1037:
            return Analytics::AdError::InternalError;
        case 509:
            return Analytics::AdError::NoFill;
        case 510:
        case 524:
        case 526:
            return Analytics::AdError::InvalidRequest;
        case 520:
            return Analytics::AdError::Offline;
        case 1022:
        case 1023:
            return Analytics::AdError::UnableToPrecache;
        default:
            return Analytics::AdError::Unknown;
    }
}
