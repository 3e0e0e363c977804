#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

namespace device {
class RemoteLogService;
}
class UserFullData;

// Binds the remote logging service when the scene starts, forwards every
// engine log line to it, files errors as issues and tags the device with the
// signed-in player's id. Every call is a silent no-op while the service is
// not bound.
class RemoteLog : public engine::Component {
public:
    enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

    static constexpr std::string_view USER_ID_KEY = "user_id";

    // This app's key at the remote logging service: a scene value whose
    // default is the setting QUIZCLIENT_REMOTE_LOG_APP_KEY from the
    // environment, else the desktop service's key.
    std::string APP_KEY;

    RemoteLog();

    static void Log(LogLevel level, const std::string& tag, const std::string& message);
    static void Log(const std::string& message);
    static void SendIssue(const std::string& title, const std::string& markdown);
    static void SetDeviceString(const std::string& key, const std::string& value);
    static void RemoveDeviceKey(const std::string& key);
    static bool IsBound();

    // Event handlers.
    void UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn);
    void LogCallback(const std::string& text, const std::string& stackTrace, engine::LogType type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<device::RemoteLogService> _service;
    static engine::StaticReset reset_;
};
