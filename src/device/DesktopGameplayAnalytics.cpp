/*
 * Turns gameplay analytics calls into JSON objects and passes them through Send to the sink. Most
 * calls keep nothing; the timer calls also share a table keyed by name, from which StopTimer works
 * out the elapsed milliseconds. Timer calls are written even when they change no timer, so the
 * sink shows what was asked for, not what took effect.
 */
#include "device/DesktopGameplayAnalytics.h"

#include <cmath>

#include "engine/Time.h"

namespace device {

DesktopGameplayAnalytics::DesktopGameplayAnalytics(std::shared_ptr<CallSink> sink)
    : sink_(std::move(sink)) {}

void DesktopGameplayAnalytics::Send(nlohmann::json call) {
    sink_->Write(call);
}

void DesktopGameplayAnalytics::Initialize() {
    Send({{"call", "initialize"}});
}

void DesktopGameplayAnalytics::SetUserId(const std::string& userId) {
    Send({{"call", "user_id"}, {"id", userId}});
}

void DesktopGameplayAnalytics::SetCustomDimension(int index, const std::string& value) {
    Send({{"call", "custom_dimension"}, {"index", index}, {"value", value}});
}

void DesktopGameplayAnalytics::SendDesignEvent(const std::string& eventName) {
    Send({{"call", "design"}, {"event", eventName}});
}

void DesktopGameplayAnalytics::SendProgressionEvent(ProgressionStatus status,
                                               const std::string& progression) {
    Send({{"call", "progression"}, {"status", ToString(status)}, {"progression", progression}});
}

void DesktopGameplayAnalytics::SendResourceEvent(ResourceFlowType flow, const std::string& currency,
                                            float amount, const std::string& itemType,
                                            const std::string& itemId) {
    Send({{"call", "resource"},
          {"flow", ToString(flow)},
          {"currency", currency},
          {"amount", amount},
          {"item_type", itemType},
          {"item_id", itemId}});
}

void DesktopGameplayAnalytics::SendAdEvent(const AdEvent& event) {
    nlohmann::json call = {{"call", "ad"},
                           {"action", ToString(event.action)},
                           {"ad_type", ToString(event.type)},
                           {"sdk_name", event.sdkName},
                           {"placement", event.placement}};
    // The error and duration fields are added only when set, so a reader of the log must expect
    // either key to be absent.
    if (event.error)
        call["error"] = ToString(*event.error);
    if (event.durationMs)
        call["duration_ms"] = *event.durationMs;
    Send(std::move(call));
}

void DesktopGameplayAnalytics::SendErrorEvent(ErrorSeverity severity, const std::string& message) {
    Send({{"call", "error"}, {"severity", ToString(severity)}, {"message", message}});
}

void DesktopGameplayAnalytics::StartTimer(const std::string& key) {
    // Starting a key that already exists replaces its timer, and the time gathered so far is lost.
    timers_[key] = Timer{0, engine::Time::realtimeSinceStartup(), true};
    Send({{"call", "start_timer"}, {"key", key}});
}

void DesktopGameplayAnalytics::PauseTimer(const std::string& key) {
    auto it = timers_.find(key);
    // Only a running timer is added up; without this test a second pause would count the stretch
    // since runningSince twice.
    if (it != timers_.end() && it->second.running) {
        it->second.accumulated += engine::Time::realtimeSinceStartup() - it->second.runningSince;
        it->second.running = false;
    }
    Send({{"call", "pause_timer"}, {"key", key}});
}

void DesktopGameplayAnalytics::ResumeTimer(const std::string& key) {
    auto it = timers_.find(key);
    // Resuming a running timer must not move runningSince, or the time since the last start would
    // be dropped.
    if (it != timers_.end() && !it->second.running) {
        it->second.runningSince = engine::Time::realtimeSinceStartup();
        it->second.running = true;
    }
    Send({{"call", "resume_timer"}, {"key", key}});
}

// Adds the finished stretches to the one still running, then removes the timer. Started at 10 s,
// paused at 12.5, resumed at 20 and stopped at 21, it gives 2.5 + 1 = 3.5 s, so 3500 ms. An
// unknown key, or a second stop, gives 0.
long long DesktopGameplayAnalytics::StopTimer(const std::string& key) {
    double seconds = 0;
    if (auto it = timers_.find(key); it != timers_.end()) {
        seconds = it->second.accumulated;
        if (it->second.running)
            seconds += engine::Time::realtimeSinceStartup() - it->second.runningSince;
        timers_.erase(it);
    }
    // Rounds to the nearest millisecond instead of cutting off: 1.2346 s becomes 1235.
    const auto ms = static_cast<long long>(std::llround(seconds * 1000));
    Send({{"call", "stop_timer"}, {"key", key}, {"ms", ms}});
    return ms;
}

}  // namespace device
