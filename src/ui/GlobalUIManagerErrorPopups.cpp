// The screen manager's three error popups: connection, server error (with the
// maintenance form for 503) and internal error.
#include "core/AppManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIPopupExtensions.h"

namespace {

constexpr const char* kTwoOptionsTemplate = "TwoOptionsRedButtonPopup";
constexpr const char* kOneOptionTemplate = "OneOptionNoSubtitleShortPopup";
constexpr std::int64_t kMaintenanceCode = 503;

constexpr const char* kAlreadyActive =
    "Can't show another error notification while already active! Return...";

// Paired by position with the labels below and with the callbacks passed beside them: reporting
// comes first, going back second. A change of order has to be made in all three.
const std::vector<std::string> kReportOrBackNames{"report_bug", "back"};
const std::vector<std::string> kReportOrBackLabels{"Report bug", "Go back"};

}  // namespace

// Names, labels and actions are matched by position, so entry 0 of each describes the first
// button; the texts are the title followed by the message. Show comes last, when the callbacks and
// texts are in place.
void GlobalUIManager::ShowErrorPopup(toolkit::UIPopup* popup, std::string_view analyticsName,
                                     const std::vector<std::string>& buttonNames,
                                     const std::vector<std::string>& texts,
                                     const std::vector<std::string>& buttonLabels,
                                     const std::vector<Action>& actions) {
    UIPopupExtensions::SetPopupAnalyticsName(popup, "", analyticsName);
    popup->SetButtonsNames(buttonNames);
    // The caller waits for one of the buttons: neither an overlay tap nor the
    // back key may close the popup without a choice.
    popup->set_hideOnClickOverlay(false);
    popup->set_hideOnBackButton(false);
    popup->SetLabelsTexts(texts);
    popup->SetButtonsLabels(buttonLabels);
    UIPopupExtensions::SetButtonsCallbacks(popup, actions);
    popup->Show(false);
}

void GlobalUIManager::ShowConnectionErrorNotification(const std::string& option1text,
                                                      const std::string& option2text,
                                                      Action option1, Action option2) {
    // Added before the flag is tested, so a request that arrives while the popup is open still has
    // its actions run. With two requests waiting, one tap on the second button runs both second
    // actions and neither of the first ones. The texts and labels stay those of the first request.
    if (option1)
        _networkErrorOption1Event += std::move(option1);
    if (option2)
        _networkErrorOption2Event += std::move(option2);
    DebugLog(DebugLevel::Info, "Show Connection Error Notification");
    if (ErrorNotificationFlag()) {
        DebugLog(DebugLevel::Info,
                 "Can't show another error notification while already active! Adding listeners "
                 "to the events and return...");
        return;
    }
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kTwoOptionsTemplate);
    if (popup == nullptr) {
        // No template (the scene data is broken): nothing can be tapped, so
        // nothing may wait for a tap either.
        _networkErrorOption1Event.Clear();
        _networkErrorOption2Event.Clear();
        return;
    }
    // Raised before the popup shows, so a request made during the show joins this popup instead of
    // opening another.
    ErrorNotificationFlag() = true;
    _selectedEvent = nullptr;
    _errorNotificationPopup = popup;
    ShowErrorPopup(
        popup, "ConnectionErrorPopup", {"quit", "retry"},
        {"Connection issue", "Please check your connection and try again..."},
        {option1text, option2text},
        {[this] { NetworkErrorOption1Clicked(); }, [this] { NetworkErrorOption2Clicked(); }});
    // The actions wait for the end of the hide, not for the tap: the buttons only record the
    // choice, and HideNotification carries it out.
    popup->OnHideFinished +=
        engine::Event<>::Handler::Bind(this, &GlobalUIManager::HideNotification);
}

void GlobalUIManager::NetworkErrorOption1Clicked() {
    // Keeps the address of the event, not a copy, so actions added between the tap and the end of
    // the hide are still included.
    _selectedEvent = &_networkErrorOption1Event;
}

void GlobalUIManager::NetworkErrorOption2Clicked() {
    _selectedEvent = &_networkErrorOption2Event;
}

void GlobalUIManager::HideNotification() {
    const std::string count =
        _selectedEvent != nullptr ? std::to_string(_selectedEvent->Count()) : std::string();
    DebugLog(DebugLevel::Info, "Hide Error Notification. Listeners count: " + count);
    // The chosen actions run after the popup's state is cleared, so that an
    // action that asks for a new connection popup gets one of its own.
    const engine::Event<> chosen = _selectedEvent != nullptr ? *_selectedEvent : engine::Event<>{};
    ErrorNotificationFlag() = false;
    _selectedEvent = nullptr;
    _networkErrorOption1Event.Clear();
    _networkErrorOption2Event.Clear();
    _errorNotificationPopup = nullptr;
    chosen.Invoke();
}

void GlobalUIManager::ShowApiErrorNotification(APIConstants::ApiResponseData responseData,
                                               Action option) {
    DebugLog(DebugLevel::Info,
             "Show Api Error Notification. Response Data: " + responseData.ToString());
    // Only the connection popup raises this flag, so it is the one that holds a server error back.
    // The request is dropped together with its option.
    if (ErrorNotificationFlag()) {
        DebugLog(DebugLevel::Info, kAlreadyActive);
        return;
    }
    // Code 503 selects the template with a single "Ok" button, which runs the option; any other
    // code gives the report and back pair.
    const bool maintenance = responseData.Code == kMaintenanceCode;
    toolkit::UIPopup* popup =
        toolkit::UIPopup::GetPopup(maintenance ? kOneOptionTemplate : kTwoOptionsTemplate);
    if (popup == nullptr)
        return;
    // Stored so that ForceHideErrorNotification can reach this popup.
    _errorNotificationPopup = popup;
    const std::vector<std::string> texts{responseData.Title, responseData.Message};
    if (maintenance)
        ShowErrorPopup(popup, "maintenance_popup", {"ok"}, texts, {"Ok"}, {std::move(option)});
    else
        ShowErrorPopup(popup, "api_error_popup", kReportOrBackNames, texts, kReportOrBackLabels,
                       {&AppManager::SendSupportEmail, std::move(option)});
}

void GlobalUIManager::ShowErrorNotification(const InternalResponse& response, Action retry,
                                            Action back) {
    // Tested first, so an answer with a connection error gets the connection popup, and with it a
    // retry, even if its result is also InternalError.
    if (response.HasConnectionError())
        ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, std::move(retry));
    else if (response.Result == InternalResponse::InternalResult::InternalError)
        ShowInternalErrorNotification(std::move(back));
    else
        ShowApiErrorNotification(response.ServerResponse.ResponseApiData, std::move(back));
}

void GlobalUIManager::ShowInternalErrorNotification(Action option) {
    engine::Debug::Log("Show Internal Error Notification");
    if (ErrorNotificationFlag()) {
        engine::Debug::Log(kAlreadyActive);
        return;
    }
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kTwoOptionsTemplate);
    if (popup == nullptr)
        return;
    // This popup is not stored in _errorNotificationPopup, so ForceHideErrorNotification does not
    // close it.
    ShowErrorPopup(popup, "internal_error_popup", kReportOrBackNames,
                   {"Whoops!",
                    "Something unexpected happened.\n\nGo back or report the bug to support if "
                    "this keeps happening..."},
                   kReportOrBackLabels, {&AppManager::SendSupportEmail, std::move(option)});
}

void GlobalUIManager::ForceHideErrorNotification() {
    toolkit::UIPopup* popup = _errorNotificationPopup.get();
    if (popup == nullptr)
        return;
    DebugLog(DebugLevel::Info, "ForceHIdeErrorNotification");
    // Must come before Hide. With HideNotification still attached, the end of the hide would run
    // the actions of a button tapped just before. As it no longer runs, the lines after Hide reset
    // the same state by hand.
    popup->OnHideFinished.Clear();
    popup->Hide(true);
    ErrorNotificationFlag() = false;
    _selectedEvent = nullptr;
    _networkErrorOption1Event.Clear();
    _networkErrorOption2Event.Clear();
    _errorNotificationPopup = nullptr;
}
