#pragma once

#include "core/Singleton.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Event.h"

// The client's advertising service: interstitials, rewarded videos and the
// offerwall. Each kind reports the end of an attempt through its own static
// event, raised on the main thread.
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

    static engine::Event<AdResult> OnInterstitialAdStateChange;
    static engine::Event<AdResult> OnRewardedAdStateChange;
    static engine::Event<AdResult> OnOfferwallStateChange;

    // A rewarded video for the good; the outcome comes through
    // OnRewardedAdStateChange.
    static void TryShowRewardAd(VirtualGoodsManager::IAPType type);
    // The offerwall for the good; the outcome comes through OnOfferwallStateChange.
    static void ShowOfferwall(VirtualGoodsManager::IAPType type);
};

const char* ToString(AdsManager::AdResult result);
