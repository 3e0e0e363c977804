#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/AdMediation.h"

namespace device {

// The desktop has no ad networks, so every ad is a short timed placeholder
// announced in the log: an interstitial loads in 1 s and stays on screen for
// 1 s; the rewarded video and the offerwall become available 2 s after their
// unit is initialised, a rewarded video plays for 3 s and grants its reward as
// it closes, and the offerwall closes after 2 s without credits. Times are
// unscaled, because the game clock stands still while an ad is on screen.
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

    bool interstitialLoading_ = false;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    bool offerwallAvailable_ = false;
    std::vector<Pending> pending_;
    bool ticking_ = false;
};

}  // namespace device
