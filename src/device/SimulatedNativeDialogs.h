#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/NativeDialogs.h"

namespace device {

// Records alerts and toasts. An alert stays open until the test presses its
// button (PressAlertButton), after which its callback runs in the next frame,
// as the phone's dialog answers.
class SimulatedNativeDialogs : public NativeDialogs {
public:
    struct Alert {
        std::string title;
        std::string message;
        std::string button;
    };

    const std::vector<Alert>& alerts() const { return alerts_; }
    const std::vector<std::string>& toasts() const { return toasts_; }
    bool alertOpen() const { return static_cast<bool>(onClosed_); }
    // Dismisses the open alert; false when none is open.
    bool PressAlertButton();

    void ShowAlert(const std::string& title, const std::string& message, const std::string& button,
                   std::function<void()> onClosed) override;
    void ShowToast(const std::string& text) override { toasts_.push_back(text); }

private:
    std::vector<Alert> alerts_;
    std::vector<std::string> toasts_;
    std::function<void()> onClosed_;
};

}  // namespace device
