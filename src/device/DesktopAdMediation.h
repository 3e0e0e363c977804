#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/AdMediation.h"
#include "device/HttpRequest.h"

namespace device {

// The desktop has no ad networks, so every ad is a short timed placeholder
// announced in the log: an interstitial loads in 1 s and stays on screen for
// 1 s; the rewarded video and the offerwall become available 2 s after their
// unit is initialised, a rewarded video plays for 3 s and grants its reward as
// it closes, and the offerwall closes after 2 s without credits. Times are
// unscaled, because the game clock stands still while an ad is on screen.
//
// A granted reward is also told to the app's server, as an ad network's
// server-to-server callback would, once a callback is set: POST <url> with
// {"user_id", "placement", "reward_name", "reward_amount", "event_id"} and the
// header "X-Reward-Signature", the hex HMAC-SHA256 of the body under the key
// the server shares. The user id is the dynamic one when set, else the
// user id. Without a callback, a user id or a key nothing is sent.
class DesktopAdMediation : public AdMediation {
public:
    static constexpr double kInterstitialLoadSeconds = 1.0;
    static constexpr double kInterstitialShowSeconds = 1.0;
    static constexpr double kAvailabilitySeconds = 2.0;
    static constexpr double kRewardedShowSeconds = 3.0;
    static constexpr double kOfferwallShowSeconds = 2.0;
    // The error code the service reports when it has no ad to show.
    static constexpr int kNoFillCode = 509;

    void SetUserId(const std::string& userId) override;
    void SetDynamicUserId(const std::string& userId) override;
    std::string AdvertiserId() const override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey, AdUnit unit) override;
    void SetConsent(bool consent) override;
    void OnApplicationPause(bool paused) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial(const Placement& placement) override;

    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    std::optional<PlacementReward> GetPlacementReward(const Placement& placement) const override;
    void ShowRewardedVideo(const Placement& placement) override;

    bool IsOfferwallAvailable() const override { return offerwallAvailable_; }
    void ShowOfferwall(const Placement& placement) override;

    void SetRewardCallback(std::string url, std::string key);

private:
    struct Pending {
        double dueTime;
        std::function<void()> call;
    };

    // Runs the call on the first frame at least `seconds` of unscaled time on.
    void After(double seconds, std::function<void()> call);
    void RunDue();
    void MakeRewardedAvailable(bool available);
    void MakeOfferwallAvailable(bool available);
    static Error NoFill();
    void SendRewardCallback(const PlacementReward& reward);

    bool interstitialLoading_ = false;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    bool offerwallAvailable_ = false;
    std::vector<Pending> pending_;
    bool ticking_ = false;
    std::string userId_;
    std::string dynamicUserId_;
    std::string rewardCallbackUrl_;
    std::string rewardCallbackKey_;
    std::vector<std::unique_ptr<HttpRequest>> rewardCallbacks_;
};

}  // namespace device
