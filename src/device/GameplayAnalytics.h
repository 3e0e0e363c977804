#pragma once

#include <memory>
#include <optional>
#include <string>

namespace device {

// The game-analytics service: design, progression, resource, ad and error
// events, a custom user id, custom dimensions and timers.
class GameplayAnalytics {
public:
    enum class ProgressionStatus { Undefined, Start, Complete, Fail };
    enum class ResourceFlowType { Undefined, Source, Sink };
    enum class AdAction { Undefined, Loaded, Show, FailedShow, Clicked, RewardReceived };
    enum class AdType { Undefined, Interstitial, RewardedVideo, OfferWall };
    enum class AdError {
        Undefined,
        Unknown,
        Offline,
        NoFill,
        InternalError,
        InvalidRequest,
        UnableToPrecache
    };
    enum class ErrorSeverity { Undefined, Debug, Info, Warning, Error, Critical };

    struct AdEvent {
        AdAction action = AdAction::Undefined;
        AdType type = AdType::Undefined;
        std::string sdkName;
        std::string placement;
        std::optional<AdError> error;
        std::optional<long long> durationMs;
    };

    virtual ~GameplayAnalytics() = default;

    virtual void Initialize() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Dimensions 1 to 3.
    virtual void SetCustomDimension(int index, const std::string& value) = 0;

    virtual void SendDesignEvent(const std::string& eventName) = 0;
    virtual void SendProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    virtual void SendResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
    virtual void SendAdEvent(const AdEvent& event) = 0;
    virtual void SendErrorEvent(ErrorSeverity severity, const std::string& message) = 0;

    // Timers by key in real time; stopping one gives its running time in ms
    // (0 for a key that was never started).
    virtual void StartTimer(const std::string& key) = 0;
    virtual void PauseTimer(const std::string& key) = 0;
    virtual void ResumeTimer(const std::string& key) = 0;
    virtual long long StopTimer(const std::string& key) = 0;

    static std::string ToString(ProgressionStatus status);
    static std::string ToString(ResourceFlowType flow);
    static std::string ToString(AdAction action);
    static std::string ToString(AdType type);
    static std::string ToString(AdError error);
    static std::string ToString(ErrorSeverity severity);

    // A fresh world's implementation: the desktop one, recording in memory.
    static std::shared_ptr<GameplayAnalytics> CreateDefault();
};

}  // namespace device
