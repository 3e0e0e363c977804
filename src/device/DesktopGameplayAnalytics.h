/*
 * Declares a gameplay analytics service whose calls become JSON objects for a shared sink. Timers
 * live in a table by key from StartTimer until StopTimer, which removes the entry and returns its
 * milliseconds; pausing and resuming change the entry in between.
 */
#pragma once

#include <map>
#include <memory>

#include "device/CallSink.h"
#include "device/GameplayAnalytics.h"

namespace device {

// The game-analytics service on the desktop: every call goes to a sink as one
// JSON object; timers run on the engine's real-time clock.
class DesktopGameplayAnalytics : public GameplayAnalytics {
public:
    explicit DesktopGameplayAnalytics(std::shared_ptr<CallSink> sink);

    void Initialize() override;
    void SetUserId(const std::string& userId) override;
    void SetCustomDimension(int index, const std::string& value) override;
    void SendDesignEvent(const std::string& eventName) override;
    void SendProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void SendResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;
    void SendAdEvent(const AdEvent& event) override;
    void SendErrorEvent(ErrorSeverity severity, const std::string& message) override;
    void StartTimer(const std::string& key) override;
    void PauseTimer(const std::string& key) override;
    void ResumeTimer(const std::string& key) override;
    long long StopTimer(const std::string& key) override;

    // The sink must not be null, and the reference lasts only as long as the sink does.
    CallSink& sink() const { return *sink_; }

private:
    // Time is in seconds. accumulated holds the finished stretches, and runningSince is the clock
    // reading at the start of the current one, stale while running is false.
    struct Timer {
        double accumulated = 0;
        double runningSince = 0;
        bool running = false;
    };
    void Send(nlohmann::json call);

    std::shared_ptr<CallSink> sink_;
    std::map<std::string, Timer> timers_;
};

}  // namespace device
