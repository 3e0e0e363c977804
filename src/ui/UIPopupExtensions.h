#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace toolkit {
class UIPopup;
}

// What every popup of the system does with a framework popup beyond the
// toolkit's own content setters: its analytics name, and button actions that
// report the tap before they act.
class UIPopupExtensions {
public:
    // analyticsPrepath + ":" (when not empty) + name in snake case. Screens
    // pass their own analytics name; app-wide popups pass none.
    static void SetPopupAnalyticsName(toolkit::UIPopup* popup, std::string_view analyticsPrepath,
                                      std::string_view name);
    // One entry per button of the template, in button order. For each button
    // whose entry is set: the click report (when the popup has an analytics
    // name at this moment), then the action. A button without an action
    // neither reports nor acts. Set the analytics name first.
    static void SetButtonsCallbacks(toolkit::UIPopup* popup,
                                    const std::vector<std::function<void()>>& actions);
    // The design event "<AnalyticsName>:<button name>"; nothing for a button
    // named "Unnamed".
    static void CallAnalyticsEvent(toolkit::UIPopup* popup, int buttonIndex);
};
