/*
 * Fills a two-button warning popup and shows it, handing the first button the caller's action and
 * the second an empty one. When no popup can be had, it returns quietly and the action is dropped.
 */
#include "social/BlockUserPopup.h"

#include "toolkit/UIPopup.h"
#include "ui/UIPopupExtensions.h"

namespace {

constexpr const char* kTitle = "WARNING!";
constexpr const char* kText =
    "You're about to permanently and completely remove this player as your friend. This will "
    "remove the player from your friend list, delete your chats and prevent you both from "
    "connecting again.\n\nAre you sure you want to permanently remove and block this player?";

}  // namespace

void BlockUserPopup::Show(const std::string& openerAnalyticsName, std::function<void()> block) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(TEMPLATE_NAME);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, openerAnalyticsName, POPUP_NAME);
    // Names, labels and callbacks belong together by position, so the removing entry has to stay
    // first in all three lists.
    popup->SetButtonsNames({"delete", "cancel"});
    popup->SetLabelsTexts({kTitle, kText});
    popup->SetButtonsLabels({"Remove now!", "Cancel"});
    UIPopupExtensions::SetButtonsCallbacks(popup, {std::move(block), [] {}});
    popup->Show(false);
}
