#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/AdMediation.h"

namespace device {

// A mediation service whose answers a test decides. Every call is recorded
// as one line ("LoadInterstitial", "ShowRewardedVideo:Earn50xCoins",
// "ShowRewardedVideo:" for no placement, "Init:RewardedVideo", ...). Loads and
// shows answer by the current script in the next frame; a test can also
// raise any listener event itself.
class ScriptedAdMediation : public AdMediation {
public:
    // How a requested interstitial load ends.
    enum class Load { Ready, Fails, Never };
    // How a show ends: closed by the user, clicked (interstitial), failed,
    // or left on screen until the test raises the end.
    enum class Show { Closes, Clicked, Fails, Stays };

    void SetUserId(const std::string& userId) override;
    void SetDynamicUserId(const std::string& userId) override;
    std::string AdvertiserId() const override { return advertiserId; }
    void ValidateIntegration() override;
    void Init(const std::string& appKey, AdUnit unit) override;
    void SetConsent(bool consent) override;
    void OnApplicationPause(bool paused) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(const Placement& placement) override;

    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    std::optional<PlacementReward> GetPlacementReward(const Placement& placement) const override;
    void ShowRewardedVideo(const Placement& placement) override;

    bool IsOfferwallAvailable() const override { return offerwallAvailable; }
    void ShowOfferwall(const Placement& placement) override;

    // ---- Script ----
    Load interstitialLoad = Load::Ready;
    Show interstitialShow = Show::Closes;
    // Rewarded videos that close grant `reward` first when it is set.
    Show rewardedShow = Show::Closes;
    Show offerwallShow = Show::Closes;
    // The error code of a scripted failure.
    int errorCode = 509;
    std::optional<PlacementReward> reward;

    bool interstitialReady = false;
    bool rewardedAvailable = false;
    bool offerwallAvailable = false;
    std::string advertiserId = "scripted-advertiser";

    // ---- Read back ----
    const std::vector<std::string>& calls() const { return calls_; }
    // How many recorded calls start with the text.
    int Count(const std::string& prefix) const;
    std::optional<bool> consent() const { return consent_; }
    const std::string& userId() const { return userId_; }
    const std::string& dynamicUserId() const { return dynamicUserId_; }

private:
    void Record(std::string call) { calls_.push_back(std::move(call)); }
    Error ScriptedError() const { return Error{errorCode, "scripted failure"}; }
    static std::string Text(const Placement& placement) { return placement.value_or(""); }

    std::vector<std::string> calls_;
    std::optional<bool> consent_;
    std::string userId_;
    std::string dynamicUserId_;
};

}  // namespace device
