#pragma once

#include "core/Singleton.h"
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

    // The mediation service's data-privacy consent (personalised ads).
    static void SetMediationConsent(bool granted);
    static bool MediationConsent();
};

const char* ToString(AdsManager::AdResult result);
