#pragma once

#include <functional>
#include <string>

#include "device/NativeDialogs.h"

// The phone's native alert and toast, drawn in the window: the alert is the
// short one-button message popup; the toast is that card with its text
// alone, which goes by itself after a moment (or at a tap on its button).
class DesktopNativeDialogs : public device::NativeDialogs {
public:
    static constexpr const char* kPopupTemplate = "OneOptionNoSubtitleShortPopup";
    static constexpr double kToastSeconds = 2.5;

    void ShowAlert(const std::string& title, const std::string& message, const std::string& button,
                   std::function<void()> onClosed) override;
    void ShowToast(const std::string& text) override;
};
