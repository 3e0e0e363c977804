/*
 * Answers identifier requests with scripted values through a posted frame call.
 */
#include "device/DesktopAdvertisingId.h"

#include "device/FrameCall.h"

namespace device {

std::shared_ptr<AdvertisingId> AdvertisingId::CreateDefault() {
    return std::make_shared<DesktopAdvertisingId>();
}

bool DesktopAdvertisingId::Request(Answer answer) {
    ++requestCount_;
    // The values are copied at the time of the request, so a later ScriptAnswer affects only later
    // requests. An empty callback still counts as a request.
    FrameCall::Post(
        [answer = std::move(answer), id = id_, tracking = trackingEnabled_, error = error_] {
            if (answer)
                answer(id, tracking, error);
        });
    return true;
}

void DesktopAdvertisingId::ScriptAnswer(std::string id, bool trackingEnabled, std::string error) {
    id_ = std::move(id);
    trackingEnabled_ = trackingEnabled;
    error_ = std::move(error);
}

}  // namespace device
