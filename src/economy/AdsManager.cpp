#include "economy/AdsManager.h"

#include "core/UpdateManager.h"
#include "engine/Debug.h"
#include "engine/Routine.h"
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

namespace {

// Until the mediation service is wired in, no advertisement ever loads: each
// request ends, one frame later, as a failed load.
engine::Routine ReportNoAd(engine::Event<AdsManager::AdResult>* stateChange) {
    co_await engine::NextFrame{};
    stateChange->Invoke(AdsManager::AdResult::ErrorOnLoad);
}

}  // namespace

void AdsManager::TryShowRewardAd(VirtualGoodsManager::IAPType type) {
    engine::Debug::Log("Ads Manager :: TryShowRewardAd. Type: " + EnumName(type) +
                       ". Is Rewarded Video available? False");
    UpdateManager::PerformRoutine(ReportNoAd(&OnRewardedAdStateChange));
}

void AdsManager::ShowOfferwall(VirtualGoodsManager::IAPType type) {
    engine::Debug::Log("Ads Manager :: ProcessOfferwall. Type: " + EnumName(type));
    UpdateManager::PerformRoutine(ReportNoAd(&OnOfferwallStateChange));
}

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
