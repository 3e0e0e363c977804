/*
 * Declares a game-analytics service that pairs a shared sink with a table of timers looked up by
 * key. The timer calls share that table through their key, while Send is the private step that
 * takes a finished JSON object by value.
 */
#pragma once

#include <map>
#include <memory>

#include "device/CallSink.h"
#include "device/GameAnalytics.h"

namespace device {

// The game-analytics service on the desktop: every call goes to a sink as one
// JSON object; timers run on the engine's real-time clock.
class DesktopGameAnalytics : public GameAnalytics {
public:
    explicit DesktopGameAnalytics(std::shared_ptr<CallSink> sink);

    void Initialize() override;
    void SetCustomId(const std::string& userId) override;
    void SetCustomDimension(int index, const std::string& value) override;
    void NewDesignEvent(const std::string& eventName) override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void NewResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;
    void NewAdEvent(const AdEvent& event) override;
    void NewErrorEvent(ErrorSeverity severity, const std::string& message) override;
    void StartTimer(const std::string& key) override;
    void PauseTimer(const std::string& key) override;
    void ResumeTimer(const std::string& key) override;
    long long StopTimer(const std::string& key) override;

    // Dereferences the shared pointer unchecked, so the sink must not be null; the reference is
    // good only while the sink lives.
    CallSink& sink() const { return *sink_; }

private:
    // A default timer is stopped with nothing accumulated; runningSince has a meaning only while
    // running is true.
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
