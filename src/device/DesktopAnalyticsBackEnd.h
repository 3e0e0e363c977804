#pragma once

#include <memory>

#include "device/AnalyticsBackEnd.h"
#include "device/CallSink.h"

namespace device {

// The back-end on the desktop: every call goes to a sink as one JSON object.
class DesktopAnalyticsBackEnd : public AnalyticsBackEnd {
public:
    explicit DesktopAnalyticsBackEnd(std::shared_ptr<CallSink> sink) : sink_(std::move(sink)) {}

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetCrashCollectionEnabled(bool enabled) override;
    void CrashLog(const std::string& text) override;
    void RecordException(const std::string& type, const std::string& message) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;

private:
    std::shared_ptr<CallSink> sink_;
};

}  // namespace device
