/*
 * Maps log levels to and from their names and writes remote-log calls to a sink as JSON objects.
 * Init opens the gate: Send drops whatever comes before it has succeeded once. Dropped calls are
 * not queued, so they do not appear after a later Init.
 */
#include "device/DesktopRemoteLogService.h"

#include "device/CallRecorder.h"

namespace device {

// Names must match exactly, capitals included: "Error" gives a level, while "error" or an empty
// name gives nullopt.
std::optional<RemoteLogService::Level> RemoteLogService::LevelNamed(std::string_view name) {
    if (name == "Debug")
        return Level::Debug;
    if (name == "Warning")
        return Level::Warning;
    if (name == "Error")
        return Level::Error;
    return std::nullopt;
}

std::string RemoteLogService::ToString(Level level) {
    switch (level) {
        case Level::Warning:
            return "Warning";
        case Level::Error:
            return "Error";
        case Level::Debug:
            break;
    }
    // Reached for Debug and for a value outside the enum.
    return "Debug";
}

std::shared_ptr<RemoteLogService> RemoteLogService::CreateDefault() {
    return std::make_shared<DesktopRemoteLogService>(std::make_shared<CallRecorder>());
}

bool DesktopRemoteLogService::Init(const std::string& appKey, bool flag, std::string& error) {
    // A failed Init fills in error but leaves bound_ alone, so a service bound earlier stays
    // bound.
    if (appKey.empty()) {
        error = "the remote log needs the app's key";
        return false;
    }
    // Must come before the Send below, which would otherwise drop the "init" record itself.
    bound_ = true;
    // The key identifies the app to the service; it is not written to the log.
    Send({{"call", "init"}, {"flag", flag}});
    return true;
}

void DesktopRemoteLogService::EnableCrashReporting() {
    Send({{"call", "crash_reporting"}});
}

void DesktopRemoteLogService::Log(int lineNumber, const std::string& method,
                                  const std::string& file, Level level, const std::string& tag,
                                  const std::string& message) {
    Send({{"call", "log"},
          {"line", lineNumber},
          {"method", method},
          {"file", file},
          {"level", ToString(level)},
          {"tag", tag},
          {"message", message}});
}

void DesktopRemoteLogService::SendIssue(const std::string& title, const std::string& markdown) {
    Send({{"call", "issue"}, {"title", title}, {"markdown", markdown}});
}

void DesktopRemoteLogService::SetDeviceString(const std::string& key, const std::string& value) {
    // The table changes even while the service is unbound; only the written record depends on
    // Init.
    deviceStrings_[key] = value;
    Send({{"call", "set_device_string"}, {"key", key}, {"value", value}});
}

void DesktopRemoteLogService::RemoveDeviceKey(const std::string& key) {
    deviceStrings_.erase(key);
    Send({{"call", "remove_device_key"}, {"key", key}});
}

void DesktopRemoteLogService::Send(nlohmann::json call) {
    if (!bound_)
        return;
    sink_->Write(call);
}

}  // namespace device
