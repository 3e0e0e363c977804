#pragma once

#include <memory>

#include "device/AttributionService.h"
#include "device/CallSink.h"

namespace device {

// The attribution service on the desktop: every event goes to a sink.
class DesktopAttributionService : public AttributionService {
public:
    explicit DesktopAttributionService(std::shared_ptr<CallSink> sink) : sink_(std::move(sink)) {}
    void TrackEvent(const std::string& token) override;

private:
    std::shared_ptr<CallSink> sink_;
};

}  // namespace device
