#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"

namespace device {

// The advertising mediation service: interstitials, rewarded videos and an
// offerwall from several ad networks behind one SDK. Loads and shows are
// asked for here; how they went arrives through the listener events, on the
// main thread in a later frame, never inside the call that asked. A
// placement of none asks for the service's default placement.
class AdMediation : public std::enable_shared_from_this<AdMediation> {
public:
    enum class AdUnit { Interstitial, RewardedVideo, Offerwall };

    struct Error {
        int code = 0;
        std::string description;
    };

    // What the service's dashboard grants for a rewarded placement.
    struct PlacementReward {
        std::string rewardName;
        int rewardAmount = 0;
        std::string placementName;
    };

    using Placement = std::optional<std::string>;

    virtual ~AdMediation() = default;
    // The desktop stand-in, which plays every ad as a short timed placeholder.
    static std::shared_ptr<AdMediation> CreateDefault();

    // Identity and set-up.
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetDynamicUserId(const std::string& userId) = 0;
    virtual std::string AdvertiserId() const = 0;
    virtual void ValidateIntegration() = 0;
    virtual void Init(const std::string& appKey, AdUnit unit) = 0;
    // Whether the user allows personalised advertising.
    virtual void SetConsent(bool consent) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const Placement& placement) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual std::optional<PlacementReward> GetPlacementReward(const Placement& placement) const = 0;
    virtual void ShowRewardedVideo(const Placement& placement) = 0;

    virtual bool IsOfferwallAvailable() const = 0;
    virtual void ShowOfferwall(const Placement& placement) = 0;

    // Interstitial listener.
    engine::Event<> OnInterstitialReady;
    engine::Event<Error> OnInterstitialLoadFailed;
    engine::Event<Error> OnInterstitialShowFailed;
    engine::Event<> OnInterstitialShowSucceeded;
    engine::Event<> OnInterstitialClicked;
    engine::Event<> OnInterstitialOpened;
    engine::Event<> OnInterstitialClosed;

    // Rewarded-video listener.
    engine::Event<bool> OnRewardedAvailabilityChanged;
    engine::Event<PlacementReward> OnRewardedClicked;
    engine::Event<> OnRewardedOpened;
    engine::Event<> OnRewardedClosed;
    engine::Event<PlacementReward> OnRewardedRewarded;
    engine::Event<Error> OnRewardedShowFailed;

    // Offerwall listener.
    engine::Event<bool> OnOfferwallAvailable;
    engine::Event<> OnOfferwallOpened;
    engine::Event<> OnOfferwallClosed;
    engine::Event<Error> OnOfferwallShowFailed;
    // (credits, total credits)
    engine::Event<int, int> OnOfferwallCredited;
    engine::Event<Error> OnOfferwallCreditsFailed;

    static const char* ToString(AdUnit unit);

protected:
    // Runs the call at the start of the next frame, while this service is
    // still the one alive.
    void Deliver(std::function<void(AdMediation&)> call);
};

}  // namespace device
