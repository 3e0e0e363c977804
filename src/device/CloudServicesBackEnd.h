#pragma once

#include <functional>
#include <memory>
#include <string>

namespace device {

// The cloud back-end that app analytics, crash reports and push messaging
// run on: its log level, and the test of whether everything it needs is
// there on this device (which also repairs what it can).
class CloudServicesBackEnd {
public:
    enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdateRequired,
        UnavailableUpdating,
        UnavailableOther,
    };
    using DependencyCheckDone = std::function<void(DependencyStatus)>;

    virtual ~CloudServicesBackEnd() = default;

    // The desktop back-end.
    static std::shared_ptr<CloudServicesBackEnd> CreateDefault();
    static std::string StatusName(DependencyStatus status);

    virtual void SetLogLevel(LogLevel level) = 0;
    virtual LogLevel logLevel() const = 0;
    // Answers on the main thread in a later frame, never inside the call.
    virtual void CheckAndFixDependenciesAsync(DependencyCheckDone done) = 0;
};

}  // namespace device
