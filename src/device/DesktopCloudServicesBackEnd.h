#pragma once

#include <string>

#include "device/CloudServicesBackEnd.h"

namespace device {

// The desktop's back-end: the push service, analytics and crash reports keep
// their files (the push token among them) under <data>/device, so the back-end
// is available when that folder can be made and written to, and
// UnavailablePermission when not. The answer comes in the next frame.
class DesktopCloudServicesBackEnd : public CloudServicesBackEnd {
public:
    // An empty folder means <data>/device of the running app.
    explicit DesktopCloudServicesBackEnd(std::string folder = {}) : folder_(std::move(folder)) {}

    void SetLogLevel(LogLevel level) override { level_ = level; }
    LogLevel logLevel() const override { return level_; }
    void CheckAndFixDependenciesAsync(DependencyCheckDone done) override;

private:
    DependencyStatus Check() const;

    std::string folder_;
    LogLevel level_ = LogLevel::Warning;
};

}  // namespace device
