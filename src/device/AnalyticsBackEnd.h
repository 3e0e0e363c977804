#pragma once

#include <memory>
#include <string>

namespace device {

// The app-analytics and crash-report back-end: collection switches, the crash
// log, recorded exceptions and custom keys attached to crash reports.
class AnalyticsBackEnd {
public:
    virtual ~AnalyticsBackEnd() = default;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetCrashCollectionEnabled(bool enabled) = 0;
    virtual void CrashLog(const std::string& text) = 0;
    // An exception by its type name and message.
    virtual void RecordException(const std::string& type, const std::string& message) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;

    // A fresh world's implementation: the desktop one, recording in memory.
    static std::shared_ptr<AnalyticsBackEnd> CreateDefault();
};

}  // namespace device
