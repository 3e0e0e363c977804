/*
 * Signs a player in by e-mail and runs the password-reset popup. While the screen is shown it
 * listens to UserManager's attempt event: TryLoginWithEmail starts an attempt, and
 * AuthenticationAttemptCompleted either opens the home screen or picks an error message. The reset
 * flow is separate: it keeps its popup in _popup, sends the request through ApiManager and gets
 * the answer in a callback. Callbacks that may outlive the screen hold a Ref and test it before
 * use.
 */
#include "accounts/EmailSignInScreen.h"

#include "accounts/BusyOverlay.h"
#include "accounts/EmailSignUpScreen.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/Helper.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/InputField.h"
#include "toolkit/RichText.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/UIPopupExtensions.h"

namespace {

using LoginType = UserManager::LoginType;
using Internal = InternalResponse::InternalResult;

// Built afresh for each += and -=, so removal depends on delegates bound to the same screen and
// method comparing equal.
engine::Delegate<LoginType, InternalResponse> AttemptHandler(EmailSignInScreen* screen) {
    return engine::Delegate<LoginType, InternalResponse>::Bind(
        screen, &EmailSignInScreen::AuthenticationAttemptCompleted);
}

engine::Delegate<const std::string&> ResetInputHandler(EmailSignInScreen* screen) {
    return engine::Delegate<const std::string&>::Bind(screen,
                                                      &EmailSignInScreen::TryEnableResetButton);
}

std::string TextOf(const engine::Ref<toolkit::InputField>& field) {
    return field ? field->text() : std::string();
}

// The HTTP client words a refused request as its status line
// ("HTTP/1.1 404 Not Found"); the reason phrase follows the code.
std::string ReasonPhrase(const std::string& message) {
    // For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the text from 13 on, "Not
    // Found", is returned. A message with fewer than two spaces comes back whole.
    const std::size_t first = message.find(' ');
    const std::size_t second = first == std::string::npos ? first : message.find(' ', first + 1);
    return second == std::string::npos ? message : message.substr(second + 1);
}

// Lets the popup take touches, or not while its request runs.
void SetTouchable(toolkit::UIPopup* popup, bool touchable) {
    auto* group = popup->gameObject()->GetComponent<toolkit::CanvasGroup>();
    // The group is added on first use and found again on later calls.
    if (group == nullptr)
        group = popup->gameObject()->AddComponent<toolkit::CanvasGroup>();
    group->set_blocksRaycasts(touchable);
    group->set_interactable(touchable);
}

}  // namespace

toolkit::UIPopup* EmailSignInScreen::resetPopup() const {
    return _popup.get();
}

void EmailSignInScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // The fields are cleared without notifying, so TryEnableOkButton isn't triggered by them and
    // the button is disabled by hand below.
    if (_emailTMPInput)
        _emailTMPInput->SetTextWithoutNotify("");
    if (_passwordTMPInput)
        _passwordTMPInput->SetTextWithoutNotify("");
    if (_okButton)
        _okButton->set_interactable(false);
    // Removing first keeps one subscription if the screen is shown again without a hide between;
    // two would handle each answer twice.
    UserManager::OnAuthenticationAttemptComplete -= AttemptHandler(this);
    UserManager::OnAuthenticationAttemptComplete += AttemptHandler(this);
}

void EmailSignInScreen::HideStarted() {
    UIScreen::HideStarted();
    UserManager::OnAuthenticationAttemptComplete -= AttemptHandler(this);
    // Once unsubscribed, the screen no longer hears the attempt's end, so an overlay still up has
    // to be taken down here.
    BusyOverlay::Hide();
}

void EmailSignInScreen::TryEnableOkButton() {
    if (_okButton)
        _okButton->set_interactable(Helper::IsEmail(TextOf(_emailTMPInput)) &&
                                    !TextOf(_passwordTMPInput).empty());
}

void EmailSignInScreen::TryLoginWithEmail() {
    BusyOverlay::Show("Processing email sing in...");
    if (UserManager* users = UserManager::Instance())
        users->LoginWithEmail(TextOf(_emailTMPInput), TextOf(_passwordTMPInput));
}

// The login type is ignored: an attempt of whichever type that ends while this screen listens is
// handled here. Connection and internal errors are tested before the API code, so the 401 wording
// appears only for an answer that is neither.
void EmailSignInScreen::AuthenticationAttemptCompleted(LoginType, InternalResponse response) {
    BusyOverlay::Hide();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (screens == nullptr)
        return;
    if (response.Result == Internal::Completed) {
        screens->TryShowObject<HomeScreen>(true);
        device::Services::Get<device::GameplayAnalytics>().SendDesignEvent("login_screen:login");
        return;
    }
    if (response.HasConnectionError()) {
        engine::Ref<EmailSignInScreen> self(this);
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); },
            [self] {
                // The retry reads the fields again, so it sends what they hold at that moment.
                if (self)
                    self->TryLoginWithEmail();
            });
    } else if (response.Result == Internal::InternalError) {
        screens->ShowInternalErrorNotification({});
    } else if (response.ServerResponse.ResponseApiData.Code == 401) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("OneOptionNoSubtitleShortPopup");
        if (popup == nullptr)
            return;
        popup->SetLabelsTexts({"Wrong credentials",
                               "Either this email is not registered or the password is "
                               "incorrect.\nTry again or create a new user instead"});
        popup->SetButtonsLabels({"Ok"});
        popup->Show();
    } else {
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, {});
    }
}

void EmailSignInScreen::CreateNewAccount() {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<EmailSignUpScreen>(false);
}

// ---- Password reset ----

toolkit::InputField* EmailSignInScreen::ResetInput() const {
    // Label 1 of the popup carries the input field and label 0 the message text, so at least two
    // labels are needed.
    if (!_popup || _popup->labelCount() < 2)
        return nullptr;
    return _popup->GetLabel(1)->GetComponent<toolkit::InputField>();
}

void EmailSignInScreen::ShowResetPasswordPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(RESET_POPUP_TEMPLATE);
    if (popup == nullptr)
        return;
    _popup = popup;
    popup->set_hideOnClickOverlay(true);
    if (toolkit::InputField* input = ResetInput())
        input->onValueChanged += ResetInputHandler(this);
    // The field's change handler enables this button once the text is a valid address.
    if (toolkit::UIButton* reset = popup->GetButton(1))
        reset->set_interactable(false);
    engine::Ref<EmailSignInScreen> self(this);
    // The callbacks go by button position: button 0 closes the popup, button 1 sends the request.
    UIPopupExtensions::SetButtonsCallbacks(popup, {[self] {
                                                       if (self)
                                                           self->HidePasswordResetPopup();
                                                   },
                                                   [self] {
                                                       if (self)
                                                           self->TryResetPassword();
                                                   }});
    popup->Show();
}

void EmailSignInScreen::TryEnableResetButton(const std::string& value) {
    if (_popup)
        if (toolkit::UIButton* reset = _popup->GetButton(1))
            reset->set_interactable(Helper::IsEmail(value));
}

void EmailSignInScreen::TryResetPassword() {
    // Without a popup or input field the address stays empty and the method returns, so past that
    // check _popup is known to be set.
    toolkit::InputField* input = ResetInput();
    const std::string email = input ? input->text() : std::string();
    if (email.empty())
        return;
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(
        GetAnalyticsName() + ":" + std::string(AnalyticsManager::RESET_PASSWORD));
    // Touches are blocked while the request runs, so a second tap can't send another; a failed
    // answer turns them on again.
    SetTouchable(_popup.get(), false);
    engine::Ref<EmailSignInScreen> self(this);
    // The address is captured by value because the failure text names the one that was sent,
    // whatever the field holds by then.
    ApiManager::RequestPasswordReset(email, [self, email](ServerResponse answer) {
        if (self)
            self->PasswordResetAnswered(email, answer);
    });
}

void EmailSignInScreen::PasswordResetAnswered(const std::string& email,
                                              const ServerResponse& answer) {
    if (answer.Result == ServerResponse::ServerResult::Completed) {
        HidePasswordResetPopup();
        return;
    }
    const std::string message = answer.Message.value_or("");
    AnalyticsManager::CrashReports::Log("Reset password failed: " + answer.ToString());
    DebugLog(">>> InternalError <<<. Msg: " + message);
    // The popup may have gone while the request ran; the failure is logged above in either case,
    // but then there is nowhere to show it.
    if (!_popup)
        return;
    // A timeout is tested first, then the "Not Found" reason; other failures keep this general
    // text. The address is escaped so that characters in it aren't read as rich-text markup.
    std::string text = "Unknown error. Please check and try again.";
    if (answer.Result == ServerResponse::ServerResult::TimedOut)
        text = "Request times out. Please try again...";
    else if (ReasonPhrase(message) == "Not Found")
        text = "Email <" + toolkit::RichText::Escape(email) +
               "> wasn't found. Please check and try again.";
    if (toolkit::Text* first = _popup->GetLabelText(0))
        first->set_text(text);
    SetTouchable(_popup.get(), true);
}

void EmailSignInScreen::HidePasswordResetPopup() {
    if (!_popup)
        return;
    // ResetInput looks the field up through _popup, so the handler must be removed before _popup
    // is cleared.
    if (toolkit::InputField* input = ResetInput())
        input->onValueChanged -= ResetInputHandler(this);
    _popup->Hide();
    _popup = nullptr;
}
