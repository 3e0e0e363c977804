/*
 * Fills a one-button popup template with fixed texts and shows it directly instead of queuing it.
 * When the template yields no popup the call returns without showing anything, so callers need no
 * check of their own.
 */
#include "game/NoQuestionSetsNotice.h"

#include "toolkit/UIPopup.h"
#include "ui/UIPopupExtensions.h"

namespace {

constexpr const char* kTemplate = "OneOptionNoSubtitleShortPopup";
constexpr const char* kTitle = "No available question sets";
constexpr const char* kText = "The are no question sets available to be played for the given topic!";

}  // namespace

void ShowNoQuestionSetsNotice(std::string_view screenAnalyticsName) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kTemplate);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, screenAnalyticsName, kTemplate);
    popup->set_hideOnClickOverlay(true);
    popup->SetLabelsTexts({kTitle, kText});
    popup->SetButtonsLabels({"OK"});
    popup->Show(false);
}
