/*
 * Decides from the completed-games counter and two preference flags whether to ask for a rating,
 * then leads the player through queued popups whose buttons call the next step. TryShowRateDialog
 * queues the first popup; either answer queues a second one, which ends in the store page, a mail
 * or a failure report. The flags carry the answers over to later calls, so that a player who said
 * yes once but never went on to the store can be asked again. RatingCallback handles the separate
 * dialog of the store service and restarts the count.
 */
#include <string>
#include <vector>

#include "core/AnalyticsManager.h"
#include "core/AppManager.h"
#include "device/GameplayAnalytics.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "device/StoreRating.h"
#include "device/UrlOpener.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "toolkit/UIPopup.h"
#include "ui/UIPopupExtensions.h"

// The rating prompt: after a few redeemed prizes the player is asked whether
// they like the app; a yes leads to the store page, a no to a feedback mail.

namespace {

using Status = device::GameplayAnalytics::ProgressionStatus;

constexpr const char* kStorePage = "market://details?id=";
constexpr const char* kFeedbackSubject = "Feedback";
constexpr const char* kFeedbackBody = "";

// The three vectors run in parallel: index 0 of names, labels and actions describes one button, as
// "yes", "Yeah!" and ShowRatingPopupRating do in the like popup. Keep their order and length in
// step.
struct RatingPopupContent {
    const char* analyticsName;
    std::vector<std::string> buttonNames;
    std::vector<std::string> buttonLabels;
    const char* text;
    std::vector<std::function<void()>> actions;
};

device::PreferenceStore& RatingPreferences() {
    return device::Services::Get<device::PreferenceStore>();
}

void SendRateDialogResult(Status status) {
    device::Services::Get<device::GameplayAnalytics>().SendProgressionEvent(
        status, std::string(AnalyticsManager::RATE_DIALOG_RESULT));
}

// Takes no arguments so that it can serve directly as the action of a "no" button.
void ReportRateDialogFailed() {
    SendRateDialogResult(Status::Fail);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Where a rating popup waits: the like popup behind every popup queued, an
// answer's follow-up next, right after the popup it answers.
enum class QueuePlace { Last, Next };

// Fills a fresh rating popup and queues it behind the popup on screen.
void QueueRatingPopup(const RatingPopupContent& content, QueuePlace place = QueuePlace::Last) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(AppManager::RATING_POPUP_TEMPLATE);
    if (popup == nullptr)
        return;  // the framework has said which template is missing
    popup->SetButtonsNames(content.buttonNames);
    popup->SetButtonsLabels(content.buttonLabels);
    popup->SetLabelsTexts({content.text});
    // The name first: the buttons report under it before they act.
    UIPopupExtensions::SetPopupAnalyticsName(popup, "", content.analyticsName);
    UIPopupExtensions::SetButtonsCallbacks(popup, content.actions);
    if (place == QueuePlace::Next)
        popup->AddToQueueNext();
    else
        popup->AddToQueue();
}

}  // namespace

bool AppManager::TryShowRateDialog() {
    const int completedGames = CompletedGamesCounter();
    const bool canRequest = device::Services::Get<device::StoreRating>().CanRequestRating();
    // Only the presence of the key counts here, not its value, so storing 0 would not clear an
    // answer.
    const bool yesInFirst =
        RatingPreferences().HasKey(RATE_DIALOG_YES_WAS_SELECTED_IN_FIRST_DIALOG_KEY);
    const bool yesInSecond =
        RatingPreferences().HasKey(RATE_DIALOG_YES_WAS_SELECTED_IN_SECOND_DIALOG_KEY);
    DebugLog("TryShowRateDialog. Completed games: " + std::to_string(completedGames) +
             ", can request rating: " + TrueFalse(canRequest) + ", yes in first dialog: " +
             TrueFalse(yesInFirst) + ", yes in second dialog: " + TrueFalse(yesInSecond));
    // Exact matches, not thresholds: a count of 2 is due whatever the flags say, 3 to 29 never
    // are, and 30 is due only with the first yes stored and the second absent.
    const bool due = completedGames == FIRST_RATE_COUNTER ||
                     (completedGames == SECOND_RATE_COUNTER && yesInFirst && !yesInSecond);
    if (!due)
        return false;
    // Tested after the due check, so the warning appears only when a prompt would really have been
    // shown.
    if (!canRequest) {
        engine::Debug::LogWarning(
            "The rating dialog was to be shown, but the store rating service does not allow a "
            "rating request now");
        return false;
    }
    ShowRatingPopupLike();
    return true;
}

void AppManager::ShowRatingPopupLike() {
    QueueRatingPopup({"RatingPopupLike",
                      {"yes", "no"},
                      {"Yeah!", "No"},
                      "Do you like the app?",
                      {&AppManager::ShowRatingPopupRating, &AppManager::ShowRatingPopupFeedback}});
    // Opens the progression event that a later step closes with Complete or Fail.
    SendRateDialogResult(Status::Start);
}

void AppManager::ShowRatingPopupRating() {
    // Stored before the follow-up is answered: a player who then declines keeps the first flag
    // without the second, which is the combination looked for at 30 games.
    RatingPreferences().SetInt(RATE_DIALOG_YES_WAS_SELECTED_IN_FIRST_DIALOG_KEY, 1);
    QueueRatingPopup({"RatingPopupRate",
                      {"ok", "no"},
                      {"Ok, sure!", "No, Thanks"},
                      "Would you mind rating\nthe app, then?",
                      {&AppManager::ShowRatingDirectly, &ReportRateDialogFailed}},
                     QueuePlace::Next);
}

void AppManager::ShowRatingPopupFeedback() {
    QueueRatingPopup({"RatingPopupFeedback",
                      {"ok", "no"},
                      {"Ok, sure!", "No, Thanks"},
                      "Would you mind giving\nus some feedback?",
                      {&AppManager::SendFeedbackEmail, &ReportRateDialogFailed}},
                     QueuePlace::Next);
}

void AppManager::ShowRatingDirectly() {
    DebugLog("ShowRatingDirectly");
    // Written before the app hands over to the store; from then on a count of 30 no longer
    // prompts. Complete is reported without waiting to learn whether a rating was given.
    RatingPreferences().SetInt(RATE_DIALOG_YES_WAS_SELECTED_IN_SECOND_DIALOG_KEY, 1);
    SendRateDialogResult(Status::Complete);
    device::Services::Get<device::UrlOpener>().OpenURL(kStorePage +
                                                       engine::Application::identifier());
}

void AppManager::SendFeedbackEmail() {
    OpenSupportMail(kFeedbackSubject, kFeedbackBody);
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(
        std::string(AnalyticsManager::SENT_FEEDBACK));
}

void AppManager::RatingCallback(device::StoreRating::UserAction action) {
    // Every answer restarts the count, so the prompt can fall due again once the counter climbs
    // back to 2.
    set_CompletedGamesCounter(0);
    switch (action) {
        case device::StoreRating::UserAction::Refuse:
            device::Services::Get<device::StoreRating>().DisableFurtherRequests();
            ReportRateDialogFailed();
            break;
        case device::StoreRating::UserAction::Postpone:
            ReportRateDialogFailed();
            break;
        case device::StoreRating::UserAction::Feedback:
        case device::StoreRating::UserAction::Rate:
            SendRateDialogResult(Status::Complete);
            break;
    }
}
