/*
 * Shows alerts and toasts as popups from one shared template that differ in how they end: an alert
 * waits for its button and reports through onClosed, while a toast hides itself after
 * kToastSeconds and reports to nobody.
 */
#include "DesktopNativeDialogs.h"

#include <utility>

#include "device/FrameCall.h"
#include "engine/Object.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIPopup.h"
#include "ui/UIPopupExtensions.h"

void DesktopNativeDialogs::ShowAlert(const std::string& title, const std::string& message,
                                     const std::string& button, std::function<void()> onClosed) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kPopupTemplate);
    if (popup == nullptr) {
        // Nothing to show it in: the caller still hears the alert is over.
        if (onClosed)
            device::FrameCall::Post(std::move(onClosed));
        return;
    }
    // A native alert is closed by its button only.
    popup->set_hideOnClickOverlay(false);
    popup->SetLabelsTexts({title, message});
    popup->SetButtonsLabels({button});
    UIPopupExtensions::SetButtonsCallbacks(popup, {std::move(onClosed)});
    popup->Show();
}

void DesktopNativeDialogs::ShowToast(const std::string& text) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kPopupTemplate);
    if (popup == nullptr)
        return;
    popup->set_hideOnClickOverlay(true);
    // The empty first entry blanks the title, so the text stands where an alert has its message.
    popup->SetLabelsTexts({"", text});
    popup->SetButtonsLabels({"Ok"});
    popup->Show();
    // The popup may be gone or already closed by a tap when the delay ends, so the callback checks
    // for both before hiding it.
    const engine::Ref<toolkit::UIPopup> shown(popup);
    toolkit::Tweens::DelayedCall(
        kToastSeconds,
        [shown] {
            if (shown && shown->IsVisible())
                shown->Hide(false);
        },
        true)
        ->SetTarget(popup);
}
