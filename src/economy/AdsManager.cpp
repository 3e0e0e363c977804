#include "economy/AdsManager.h"

#include "engine/StaticState.h"

engine::Event<AdsManager::AdResult> AdsManager::OnInterstitialAdStateChange;
engine::Event<AdsManager::AdResult> AdsManager::OnRewardedAdStateChange;
engine::Event<AdsManager::AdResult> AdsManager::OnOfferwallStateChange;

namespace {
engine::StaticReset resetAdEvents{[] {
    AdsManager::OnInterstitialAdStateChange.Clear();
    AdsManager::OnRewardedAdStateChange.Clear();
    AdsManager::OnOfferwallStateChange.Clear();
}};
}  // namespace

const char* ToString(AdsManager::AdResult result) {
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

namespace {
// Until the mediation service is connected the consent is only kept here.
bool mediationConsent = false;
engine::StaticReset resetMediationConsent{[] { mediationConsent = false; }};
}  // namespace

void AdsManager::SetMediationConsent(bool granted) {
    mediationConsent = granted;
}

bool AdsManager::MediationConsent() {
    return mediationConsent;
}
