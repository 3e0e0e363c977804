/*
 * Connects the engine log and the player's sign-in state to the remote logging service. Start
 * binds the service and subscribes two handlers: LogCallback turns engine lines into Log and
 * SendIssue calls, and UserAuthChanged sets or removes the player's id on the device. Both sending
 * paths mask their message text and hold one shared busy flag, which breaks the loop of the
 * service logging about its own work. The bound service is static and outlives the component,
 * while the subscriptions end in OnDestroy.
 */
#include "core/RemoteLog.h"

#include <cstdlib>

#include "accounts/UserManager.h"
#include "core/LogSecrets.h"
#include "core/ReentryGuard.h"
#include "data/UserFullData.h"
#include "device/RemoteLogService.h"
#include "device/Services.h"
#include "engine/StaticState.h"

std::shared_ptr<device::RemoteLogService> RemoteLog::_service;

namespace {
constexpr const char* kAppKeySetting = "QUIZCLIENT_REMOTE_LOG_APP_KEY";
constexpr const char* kDefaultAppKey = "desktop-remote-log";

// True while a line is being handed to the service: whatever the service
// writes to the engine log meanwhile is not forwarded back to it.
bool forwarding = false;

std::string ConfiguredAppKey() {
    // A variable that is set but empty counts as not set.
    const char* configured = std::getenv(kAppKeySetting);
    return configured != nullptr && *configured != '\0' ? configured : kDefaultAppKey;
}

std::string LevelName(RemoteLog::LogLevel level) {
    switch (level) {
        case RemoteLog::LogLevel::Warning:
            return "Warning";
        case RemoteLog::LogLevel::Error:
            return "Error";
        case RemoteLog::LogLevel::Debug:
            break;
    }
    // Debug leaves the switch to end here, so a value outside the enum is also named "Debug".
    return "Debug";
}

using AuthHandler = engine::Delegate<std::shared_ptr<UserFullData>, bool>;
using LogHandler = engine::Delegate<const std::string&, const std::string&, engine::LogType>;
}  // namespace

engine::StaticReset RemoteLog::reset_{[] {
    _service.reset();
    // A flag left true would make every later line look like the service's own output and be
    // dropped.
    forwarding = false;
}};

RemoteLog::RemoteLog() : APP_KEY(ConfiguredAppKey()) {}

bool RemoteLog::IsBound() {
    return _service != nullptr;
}

void RemoteLog::Start() {
    engine::Debug::Log("RemoteLog :: initialising the remote log");
    // A service bound by an earlier instance is kept and not initialised again; only the handlers
    // are added.
    if (!_service) {
        std::shared_ptr<device::RemoteLogService> service =
            device::Services::Shared<device::RemoteLogService>();
        std::string error;
        // The service is published in _service only after Init succeeds. On failure the static
        // stays null and no handler is subscribed, so the static calls remain no-ops.
        if (!service->Init(APP_KEY, false, error)) {
            engine::Debug::LogError("RemoteLog :: the remote log could not be bound: " + error);
            return;
        }
        service->EnableCrashReporting();
        _service = std::move(service);
    }
    engine::Debug::Log("RemoteLog :: the remote log is initialised");
    // Subscribing comes after the lines logged above, so this component does not forward its own
    // start-up messages.
    UserManager::OnUserAuthChange += AuthHandler::Bind(this, &RemoteLog::UserAuthChanged);
    engine::Debug::LogMessageReceived += LogHandler::Bind(this, &RemoteLog::LogCallback);
}

void RemoteLog::OnDestroy() {
    // Builds the same object and method pair that Start added, so that neither event keeps calling
    // a destroyed component.
    UserManager::OnUserAuthChange -= AuthHandler::Bind(this, &RemoteLog::UserAuthChanged);
    engine::Debug::LogMessageReceived -= LogHandler::Bind(this, &RemoteLog::LogCallback);
}

void RemoteLog::Log(LogLevel level, const std::string& tag, const std::string& message) {
    if (!_service)
        return;
    // The level is matched by name, not by number; a name the service does not know drops the
    // line.
    const std::optional<device::RemoteLogService::Level> serviceLevel =
        device::RemoteLogService::LevelNamed(LevelName(level));
    if (!serviceLevel)
        return;
    // Marks the service busy until the function returns. A call made from inside another send
    // finds the flag already set and leaves without clearing it.
    ReentryGuard guard(forwarding);
    if (!guard.entered())
        return;
    _service->Log(0, "", "", *serviceLevel, tag, LogSecrets::Mask(message));
}

void RemoteLog::Log(const std::string& message) {
    Log(LogLevel::Debug, "", message);
}

void RemoteLog::SendIssue(const std::string& title, const std::string& markdown) {
    if (!_service)
        return;
    ReentryGuard guard(forwarding);
    if (!guard.entered())
        return;
    _service->SendIssue(LogSecrets::Mask(title), LogSecrets::Mask(markdown));
}

void RemoteLog::SetDeviceString(const std::string& key, const std::string& value) {
    if (!_service)
        return;
    _service->SetDeviceString(key, value);
}

void RemoteLog::RemoveDeviceKey(const std::string& key) {
    if (!_service)
        return;
    _service->RemoveDeviceKey(key);
}

void RemoteLog::UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn) {
    if (!signedIn) {
        RemoveDeviceKey(std::string(USER_ID_KEY));
        return;
    }
    // A sign-in without a player or user record leaves the key as it is.
    if (player && player->user)
        SetDeviceString(std::string(USER_ID_KEY), player->user->id);
}

void RemoteLog::LogCallback(const std::string& text, const std::string& stackTrace,
                            engine::LogType type) {
    if (forwarding)
        return;  // the service's own output coming back
    // Only warnings and errors carry the stack trace; plain log lines and issue texts go without
    // it.
    const std::string withStack = stackTrace.empty() ? text : text + "\nStackTrace: " + stackTrace;
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Assert:
        case engine::LogType::Exception:
            // An error is sent twice, as an issue and as a log line. SendIssue has released the
            // busy flag by the time Log takes it, so the second send is not dropped.
            SendIssue(engine::ToString(type), text);
            Log(LogLevel::Error, "error", withStack);
            break;
        case engine::LogType::Warning:
            Log(LogLevel::Warning, "warning", withStack);
            break;
        case engine::LogType::Log:
            Log(LogLevel::Debug, "default", text);
            break;
    }
}
