/*
 * A popup gets its analytics name first and then its button handlers, which build the click event
 * from that name. Handlers are appended to a button's OnClick, the report ahead of the action.
 */
#include "ui/UIPopupExtensions.h"

#include <string>

#include "core/StringExtension.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Object.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

constexpr std::string_view kUnnamedButton = "Unnamed";

}  // namespace

void UIPopupExtensions::SetPopupAnalyticsName(toolkit::UIPopup* popup,
                                              std::string_view analyticsPrepath,
                                              std::string_view name) {
    std::string analyticsName;
    if (!analyticsPrepath.empty())
        analyticsName = std::string(analyticsPrepath) + ":";
    analyticsName += StringExtension::ToSplitByUnderscore(name);
    popup->set_analyticsName(std::move(analyticsName));
}

void UIPopupExtensions::SetButtonsCallbacks(toolkit::UIPopup* popup,
                                            const std::vector<std::function<void()>>& actions) {
    // Decided once here: a popup without a name now gets no report handlers, even if it is named
    // later. The event itself reads the name at the tap, so a renamed popup reports its new name.
    const bool reports = !popup->analyticsName().empty();
    const engine::Ref<toolkit::UIPopup> target(popup);
    // Stops at the shorter of the two lists, so surplus actions are ignored and surplus buttons
    // stay untouched.
    for (std::size_t i = 0; i < actions.size() && i < popup->buttonCount(); ++i) {
        if (!actions[i])
            continue;
        toolkit::UIButton* button = popup->GetButton(i);
        if (reports) {
            const int index = static_cast<int>(i);
            // The popup may be gone by the time of the tap, so the handler holds a Ref and tests
            // it.
            button->OnClick += [target, index] {
                if (target)
                    CallAnalyticsEvent(target.get(), index);
            };
        }
        button->OnClick += actions[i];
    }
}

void UIPopupExtensions::CallAnalyticsEvent(toolkit::UIPopup* popup, int buttonIndex) {
    toolkit::UIButton* button = popup->GetButton(static_cast<std::size_t>(buttonIndex));
    if (button == nullptr || button->buttonName() == kUnnamedButton)
        return;
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(popup->analyticsName() +
                                                                       ":" + button->buttonName());
}
