#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "device/AdMediation.h"
#include "device/ConsentStatus.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Event.h"
#include "engine/Routine.h"

class UserFullData;

// The client's advertising service: interstitials, rewarded videos and the
// offerwall of the mediation service. Each kind keeps a state, waits at most
// LoadingAwaitingTime seconds of the game clock for its ad, shows it and
// reports how the attempt ended through its own static event, raised on the
// main thread and never inside a callback of the service. Rewards are the
// server's business: the service only learns the player's id.
class AdsManager : public Singleton<AdsManager> {
public:
    // 3, 4 and 5 end an attempt; OnAppHold: an interstitial has ended and the
    // ad-removal offer is on screen.
    enum class AdResult {
        Undefined = 0,
        Loading = 1,
        Loaded = 2,
        ErrorOnLoad = 3,
        ErrorOnShow = 4,
        Closed = 5,
        OnAppHold = 6
    };

    static constexpr double LoadingAwaitingTime = 10.0;
    static constexpr int AdRemoveReminder = 10;
    static constexpr const char* InterstitialAdsCounterKey = "interstitial_ads_counter";

    static constexpr const char* RewardedFiftyFiftiesPlacement = "Earn2x50/50s";
    static constexpr const char* RewardedTimeExtensionsPlacement = "Earn2xTimeExtensions";
    static constexpr const char* RewardedCoinsPlacement = "Earn50xCoins";
    static constexpr const char* InterstitialEndOfTurnPlacement = "EndOfTurn";
    static constexpr const char* InterstitialEndOfReplayPlacement = "EndOfReplay";
    static constexpr const char* InterstitialClaimMissionPrizePlacement = "ClaimMissionPrize";
    static constexpr const char* OfferwallFiftyFiftiesPlacement = "50/50_offerwall";
    static constexpr const char* OfferwallTimeExtensionsPlacement = "TimeExt_offerwall";
    static constexpr const char* OfferwallCoinsPlacement = "Coins_offerwall";

    static constexpr const char* AdRemovalPopupTemplate = "AdRemovalPopup";
    static constexpr const char* RewardedAdShownAppEvent = "rewarded_ad_shown";

    // Settings: the app's key at the mediation service (QUIZCLIENT_ADS_APP_KEY)
    // and the service's name in the ad events of the game analytics
    // (QUIZCLIENT_ADS_ANALYTICS_NAME, "mediation" by default). Read again with
    // every world.
    static std::string MediationAppKey;
    static std::string MediationAnalyticsName;

    // Ended interstitials, kept in the preference store.
    static int InterstitialAdsCounter();
    static void set_InterstitialAdsCounter(int value);

    static bool IsInterstitialAdReady();
    // Asks for an interstitial ahead of its show; false when ads are removed.
    static bool PreloadInterstitialAd();
    // False when ads are removed: no event follows and the caller goes on.
    // Otherwise the outcome comes through OnInterstitialAdStateChange.
    static bool ShowInterstitialAd(const std::string& placement);
    // The rewarded video of the good (coins without one); the outcome comes
    // through OnRewardedAdStateChange.
    static void TryShowRewardAd(VirtualGoodsManager::IAPType type);
    static void TryShowRewardAd();
    // The outcome comes through OnOfferwallStateChange.
    static void ShowOfferwall(VirtualGoodsManager::IAPType type);

    // Shows the ad-removal offer when the interstitial counter is a multiple
    // of AdRemoveReminder (loading the catalogue first when needed).
    static bool TryShowAdRemovalPopup();
    static bool ShowAdRemovePopup();

    // Tells the mediation service whether the app's advertising consent is
    // granted; the status passed is not looked at.
    static void UpdatePersonalizedAdsSettings(device::ConsentStatus status);

    // "Ads Manager :: " + text, always.
    static void DebugLog(std::string_view text, const engine::Object* context = nullptr);

    // The kinds' states, as the hand-off will report them.
    static AdResult InterstitialResult();
    static AdResult RewardedResult();
    static AdResult OfferwallResult();

    static engine::Event<AdResult> OnInterstitialAdStateChange;
    static engine::Event<AdResult> OnRewardedAdStateChange;
    static engine::Event<AdResult> OnOfferwallStateChange;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn);
    static void InitMediation();
    static void AttachMediationCallbacks(device::AdMediation& mediation);
    void HandOffInterstitial();
    static void HandOffRewarded();

    static engine::Routine ProcessShowInterstitialAd(std::string placement);
    static engine::Routine ProcessShowRewardedAd(device::AdMediation::Placement placement);
    static engine::Routine ProcessOfferwall(device::AdMediation::Placement placement);
    static engine::Routine ProcessAdRemovalOffer();
};

const char* ToString(AdsManager::AdResult result);
