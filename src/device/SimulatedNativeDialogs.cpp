#include "device/SimulatedNativeDialogs.h"

#include <utility>

#include "device/FrameCall.h"

namespace device {

std::shared_ptr<NativeDialogs> NativeDialogs::CreateDefault() {
    return std::make_shared<SimulatedNativeDialogs>();
}

void SimulatedNativeDialogs::ShowAlert(const std::string& title, const std::string& message,
                                       const std::string& button, std::function<void()> onClosed) {
    alerts_.push_back({title, message, button});
    // A phone shows one alert at a time; a new one replaces the open one.
    onClosed_ = onClosed ? std::move(onClosed) : [] {};
}

bool SimulatedNativeDialogs::PressAlertButton() {
    if (!onClosed_)
        return false;
    FrameCall::Post(std::move(onClosed_));
    onClosed_ = nullptr;
    return true;
}

}  // namespace device
