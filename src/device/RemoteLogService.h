#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace device {

// The remote logging service: bound once with the app's key, then log lines
// with a level and a tag, issues, and strings that describe the device.
class RemoteLogService {
public:
    enum class Level { Debug, Warning, Error };

    virtual ~RemoteLogService() = default;

    // Binds the service with the app's key; false with the reason when the
    // service cannot be bound.
    virtual bool Init(const std::string& appKey, bool flag, std::string& error) = 0;
    virtual void EnableCrashReporting() = 0;
    virtual void Log(int lineNumber, const std::string& method, const std::string& file,
                     Level level, const std::string& tag, const std::string& message) = 0;
    virtual void SendIssue(const std::string& title, const std::string& markdown) = 0;
    virtual void SetDeviceString(const std::string& key, const std::string& value) = 0;
    virtual void RemoveDeviceKey(const std::string& key) = 0;

    // The service's level constant of this name ("Debug", "Warning", "Error").
    static std::optional<Level> LevelNamed(std::string_view name);
    static std::string ToString(Level level);

    // A fresh world's implementation: the desktop one, recording in memory.
    static std::shared_ptr<RemoteLogService> CreateDefault();
};

}  // namespace device
