/*
 * Plays an ad service from a script. A load or show first records its call, then reads the public
 * script fields and queues the matching listener events through Deliver. The script is read when
 * the call is made: the error and the reward are copied into the queued callback, so changing
 * those fields later doesn't alter an answer already under way.
 */
#include "device/ScriptedAdMediation.h"

#include <algorithm>

namespace device {

void ScriptedAdMediation::SetUserId(const std::string& userId) {
    userId_ = userId;
    Record("SetUserId:" + userId);
}

void ScriptedAdMediation::SetDynamicUserId(const std::string& userId) {
    dynamicUserId_ = userId;
    Record("SetDynamicUserId:" + userId);
}

void ScriptedAdMediation::ValidateIntegration() {
    Record("ValidateIntegration");
}

void ScriptedAdMediation::Init(const std::string& appKey, AdUnit unit) {
    Record(std::string("Init:") + ToString(unit) + ":" + appKey);
}

void ScriptedAdMediation::SetConsent(bool consent) {
    consent_ = consent;
    Record(std::string("SetConsent:") + (consent ? "true" : "false"));
}

void ScriptedAdMediation::OnApplicationPause(bool paused) {
    Record(std::string("OnApplicationPause:") + (paused ? "true" : "false"));
}

void ScriptedAdMediation::LoadInterstitial() {
    Record("LoadInterstitial");
    // Load::Never matches neither branch, so the call is recorded and no event follows.
    if (interstitialLoad == Load::Ready) {
        Deliver([](AdMediation& self) {
            // Set inside the callback, so the ad turns ready just before its listeners are told
            // and not while LoadInterstitial runs.
            static_cast<ScriptedAdMediation&>(self).interstitialReady = true;
            self.OnInterstitialReady();
        });
    } else if (interstitialLoad == Load::Fails) {
        Deliver(
            [error = ScriptedError()](AdMediation& self) { self.OnInterstitialLoadFailed(error); });
    }
}

void ScriptedAdMediation::ShowInterstitial(const Placement& placement) {
    Record("ShowInterstitial:" + Text(placement));
    // A show uses up the ad whatever its outcome, Show::Fails included. Readiness isn't checked
    // first, so a show without a load still follows the script.
    interstitialReady = false;
    switch (interstitialShow) {
        case Show::Closes:
            Deliver([](AdMediation& self) {
                self.OnInterstitialOpened();
                self.OnInterstitialShowSucceeded();
                self.OnInterstitialClosed();
            });
            break;
        // A click raises no closed event here; a test that needs one raises OnInterstitialClosed
        // itself.
        case Show::Clicked:
            Deliver([](AdMediation& self) {
                self.OnInterstitialOpened();
                self.OnInterstitialShowSucceeded();
                self.OnInterstitialClicked();
            });
            break;
        case Show::Fails:
            Deliver([error = ScriptedError()](AdMediation& self) {
                self.OnInterstitialShowFailed(error);
            });
            break;
        case Show::Stays:
            Deliver([](AdMediation& self) {
                self.OnInterstitialOpened();
                self.OnInterstitialShowSucceeded();
            });
            break;
    }
}

std::optional<AdMediation::PlacementReward> ScriptedAdMediation::GetPlacementReward(
    const Placement& /*placement*/) const {
    // The placement plays no part: one scripted reward answers for them all.
    return reward;
}

void ScriptedAdMediation::ShowRewardedVideo(const Placement& placement) {
    Record("ShowRewardedVideo:" + Text(placement));
    if (rewardedShow == Show::Fails) {
        Deliver([error = ScriptedError()](AdMediation& self) { self.OnRewardedShowFailed(error); });
        return;
    }
    // Queued apart from the ending, so that Show::Stays can stop after the opening.
    Deliver([](AdMediation& self) { self.OnRewardedOpened(); });
    if (rewardedShow == Show::Stays)
        return;
    // With a reward set, Show::Clicked raises clicked, rewarded, closed, in that order. Without
    // one, even a click raises closed alone, since both other events need a reward to pass on.
    Deliver([granted = reward, clicked = rewardedShow == Show::Clicked](AdMediation& self) {
        if (clicked && granted)
            self.OnRewardedClicked(*granted);
        if (granted)
            self.OnRewardedRewarded(*granted);
        self.OnRewardedClosed();
    });
}

void ScriptedAdMediation::ShowOfferwall(const Placement& placement) {
    Record("ShowOfferwall:" + Text(placement));
    if (offerwallShow == Show::Fails) {
        Deliver(
            [error = ScriptedError()](AdMediation& self) { self.OnOfferwallShowFailed(error); });
        return;
    }
    Deliver([](AdMediation& self) { self.OnOfferwallOpened(); });
    // Only Fails and Stays are told apart; Show::Clicked ends like Show::Closes.
    if (offerwallShow == Show::Stays)
        return;
    Deliver([](AdMediation& self) { self.OnOfferwallClosed(); });
}

int ScriptedAdMediation::Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& c) {
        // Searching back from position 0 can match only at the start: "SetUserId" counts
        // "SetUserId:7" but not "SetDynamicUserId:7", and an empty prefix counts every call.
        return c.rfind(prefix, 0) == 0;
    }));
}

}  // namespace device
