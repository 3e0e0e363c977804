#pragma once

#include <functional>
#include <memory>
#include <string>

namespace device {

// The phone's native alert (title, message, one button) and short toast.
class NativeDialogs {
public:
    virtual ~NativeDialogs() = default;
    // The simulator (SimulatedNativeDialogs).
    static std::shared_ptr<NativeDialogs> CreateDefault();

    // onClosed runs on the main thread once the user dismissed the alert.
    virtual void ShowAlert(const std::string& title, const std::string& message,
                           const std::string& button, std::function<void()> onClosed) = 0;
    virtual void ShowToast(const std::string& text) = 0;
};

}  // namespace device
