/*
 * Prepares popups from named templates. Message handlers take a popup, name it, attach actions and
 * show it themselves, and a missing template is an exception for them. ShowNotice does the whole
 * job for a plain notice and quietly shows nothing when its template is missing.
 */
#include "accounts/MessagePopup.h"

#include "ui/GlobalUIManager.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UIScreen.h"

toolkit::UIPopup* MessagePopup::TakePopup(const std::string& templateName) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(templateName);
    // Throwing here lets Take use the result without a null check of its own.
    if (popup == nullptr)
        throw std::runtime_error("No popup template \"" + templateName + "\"");
    return popup;
}

void MessagePopup::NameForAnalytics(toolkit::UIPopup* popup, const std::string& templateName,
                                    const std::vector<std::string>& buttonNames) {
    UIScreen* screen = GlobalUIManager::CurrentScreen();
    // With no current screen the screen part of the name is empty, and naming still goes ahead.
    UIPopupExtensions::SetPopupAnalyticsName(popup, screen ? screen->GetAnalyticsName() : "",
                                             templateName);
    popup->SetButtonsNames(buttonNames);
}

void MessagePopup::SetActions(toolkit::UIPopup* popup, const std::vector<Action>& actions) {
    UIPopupExtensions::SetButtonsCallbacks(popup, actions);
    // The buttons finish the message: closed by the back key, the popup would
    // leave it unfinished and hold back every message after it.
    popup->set_hideOnBackButton(false);
}

void MessagePopup::Hide(const engine::Ref<toolkit::UIPopup>& popup) {
    if (popup)
        popup->Hide();
}

void MessagePopup::ShowNotice(const std::string& title, const std::string& text) {
    ShowNotice(title, text, "OneOptionNoSubtitleShortPopup", "Ok");
}

void MessagePopup::ShowNotice(const std::string& title, const std::string& text,
                              const std::string& templateName, const std::string& button) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(templateName);
    if (popup == nullptr)
        return;
    // The button has no callback, so this setting is what makes it close the notice.
    popup->set_hideOnAnyButton(true);
    popup->set_hideOnClickOverlay(true);
    // Labels are filled by position: title first, then text. The template must keep its labels in
    // that order.
    popup->SetLabelsTexts({title, text});
    popup->SetButtonsLabels({button});
    popup->Show();
}
