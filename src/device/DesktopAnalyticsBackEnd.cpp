/*
 * Turns analytics and crash-reporting calls into JSON objects, each with a "call" field naming the
 * kind, and writes them straight to the sink given at construction. Nothing is kept between calls,
 * so no order is required, but the sink must not be null because it is used without a check.
 */
#include "device/DesktopAnalyticsBackEnd.h"

#include "device/CallRecorder.h"

namespace device {

// Each call builds a fresh recorder, so two default back-ends do not share a sink object.
std::shared_ptr<AnalyticsBackEnd> AnalyticsBackEnd::CreateDefault() {
    return std::make_shared<DesktopAnalyticsBackEnd>(std::make_shared<CallRecorder>());
}

void DesktopAnalyticsBackEnd::SetAnalyticsCollectionEnabled(bool enabled) {
    sink_->Write({{"call", "analytics_collection"}, {"enabled", enabled}});
}

void DesktopAnalyticsBackEnd::SetCrashCollectionEnabled(bool enabled) {
    sink_->Write({{"call", "crash_collection"}, {"enabled", enabled}});
}

void DesktopAnalyticsBackEnd::CrashLog(const std::string& text) {
    sink_->Write({{"call", "crash_log"}, {"text", text}});
}

void DesktopAnalyticsBackEnd::RecordException(const std::string& type, const std::string& message) {
    sink_->Write({{"call", "exception"}, {"type", type}, {"message", message}});
}

void DesktopAnalyticsBackEnd::SetCustomKey(const std::string& key, const std::string& value) {
    sink_->Write({{"call", "custom_key"}, {"key", key}, {"value", value}});
}

}  // namespace device
