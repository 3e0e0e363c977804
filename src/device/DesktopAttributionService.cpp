/*
 * Writes each tracked event token, unchanged, to a sink as an "event" object; the default service
 * gets a new recorder of its own.
 */
#include "device/DesktopAttributionService.h"

#include "device/CallRecorder.h"

namespace device {

std::shared_ptr<AttributionService> AttributionService::CreateDefault() {
    return std::make_shared<DesktopAttributionService>(std::make_shared<CallRecorder>());
}

void DesktopAttributionService::TrackEvent(const std::string& token) {
    sink_->Write({{"call", "event"}, {"token", token}});
}

}  // namespace device
