#pragma once

#include <map>
#include <memory>

#include "device/CallSink.h"
#include "device/RemoteLogService.h"

namespace device {

// The remote logging service on the desktop: every call goes to a sink as one
// JSON object. Binding needs a non-empty app key, as the real service does;
// calls before a successful Init are refused (not written).
class DesktopRemoteLogService : public RemoteLogService {
public:
    explicit DesktopRemoteLogService(std::shared_ptr<CallSink> sink) : sink_(std::move(sink)) {}

    bool Init(const std::string& appKey, bool flag, std::string& error) override;
    void EnableCrashReporting() override;
    void Log(int lineNumber, const std::string& method, const std::string& file, Level level,
             const std::string& tag, const std::string& message) override;
    void SendIssue(const std::string& title, const std::string& markdown) override;
    void SetDeviceString(const std::string& key, const std::string& value) override;
    void RemoveDeviceKey(const std::string& key) override;

    bool bound() const { return bound_; }
    // The device strings as they stand now.
    const std::map<std::string, std::string>& deviceStrings() const { return deviceStrings_; }

private:
    void Send(nlohmann::json call);

    std::shared_ptr<CallSink> sink_;
    bool bound_ = false;
    std::map<std::string, std::string> deviceStrings_;
};

}  // namespace device
