#pragma once

#include <vector>

#include "device/CloudServicesBackEnd.h"

namespace device {

// A back-end whose dependency test answers the scripted status when the test
// says so (Complete).
class ScriptedCloudServicesBackEnd : public CloudServicesBackEnd {
public:
    explicit ScriptedCloudServicesBackEnd(DependencyStatus status = DependencyStatus::Available)
        : status_(status) {}

    void SetLogLevel(LogLevel level) override { level_ = level; }
    LogLevel logLevel() const override { return level_; }
    void CheckAndFixDependenciesAsync(DependencyCheckDone done) override;

    // Answers every test still waiting with the scripted status.
    void Complete();
    int checksStarted() const { return checksStarted_; }
    std::size_t waiting() const { return waiting_.size(); }

private:
    DependencyStatus status_;
    LogLevel level_ = LogLevel::Warning;
    std::vector<DependencyCheckDone> waiting_;
    int checksStarted_ = 0;
};

}  // namespace device
