/*
 * Drives sign-in from a button tap to the home screen or an error message. A tap on Facebook or
 * Apple stores the choice in _loginType and either proceeds at once or asks for the general
 * consent, whose answer resumes the stored choice. The attempt itself runs in UserManager and
 * reports back through an event that is subscribed just before the attempt and dropped when it
 * ends or the screen hides. E-mail leaves directly for EmailSignUpScreen and takes no part in that
 * event flow.
 */
#include "accounts/LoginScreen.h"

#include "accounts/AppleAuthenticationManager.h"
#include "accounts/BusyOverlay.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/MessagePopup.h"
#include "accounts/PermissionManager.h"
#include "core/AppManager.h"
#include "engine/Application.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"

namespace {

using LoginType = UserManager::LoginType;
using Internal = InternalResponse::InternalResult;

// Builds a new delegate on each call. Subscribing and unsubscribing rely on two delegates with the
// same screen and method comparing equal, so both sides must go through this helper.
engine::Delegate<bool> ConsentHandler(LoginScreen* screen) {
    return engine::Delegate<bool>::Bind(screen, &LoginScreen::GeneralConsentReceived);
}

engine::Delegate<LoginType, InternalResponse> AttemptHandler(LoginScreen* screen) {
    return engine::Delegate<LoginType, InternalResponse>::Bind(
        screen, &LoginScreen::AuthenticationAttemptCompleted);
}

}  // namespace

void LoginScreen::Start() {
    UIScreen::Start();
    // Apple sign-in is offered only silently, through a stored refresh token.
    if (_appleSignInButton)
        _appleSignInButton->SetActive(false);
    if (_facebookSignInButton && !UserManager::FacebookOnThisDevice())
        _facebookSignInButton->SetActive(false);
}

void LoginScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // Showing the sign-in choice marks the user session as not running.
    AppManager::UserSessionIsRunning = false;
    // Removing before adding keeps a single subscription even if the screen is shown again without
    // a hide in between; a second one would start the login twice for one consent.
    PermissionManager::OnGeneralConsentChange -= ConsentHandler(this);
    PermissionManager::OnGeneralConsentChange += ConsentHandler(this);
}

// Undoes ShowStarted and any pending ListenToAttempt, so a consent or login answer that arrives
// after the screen has left no longer acts here.
void LoginScreen::HideStarted() {
    UIScreen::HideStarted();
    PermissionManager::OnGeneralConsentChange -= ConsentHandler(this);
    StopListeningToAttempt();
    BusyOverlay::Hide();
}

void LoginScreen::EmailSingIn() {
    // Recorded so that a consent answer arriving later does not start an earlier Facebook or Apple
    // choice; GeneralConsentReceived ignores the e-mail type.
    _loginType = LoginType::Email;
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<EmailSignUpScreen>(false);
}

void LoginScreen::FacebookLogin() {
    DebugLog("LoginScreen >>> FacebookLogin");
    const bool accepted = PermissionManager::IsGeneralConsentAccepted();
    DebugLog(std::string("PermissionManager.IsGeneralConsentAccepted: ") +
             (accepted ? "True" : "False"));
    // Must be stored before consent is asked for, because GeneralConsentReceived learns from it
    // which login to resume.
    _loginType = LoginType::Facebook;
    if (accepted)
        ProceedToFacebookLogin();
    else
        PermissionManager::AskForGeneralConsent(LoginType::Facebook);
}

void LoginScreen::AppleLogin() {
    DebugLog("LoginScreen >>> AppleLogin");
    // Leaves before _loginType changes, so an unavailable Apple login keeps the previous choice.
    if (!AppleAuthenticationManager::CanUseAppleLogin())
        return;
    const bool accepted = PermissionManager::IsGeneralConsentAccepted();
    DebugLog(std::string("PermissionManager.IsGeneralConsentAccepted: ") +
             (accepted ? "True" : "False"));
    _loginType = LoginType::Apple;
    if (accepted)
        ProceedToAppleLogin();
    else
        PermissionManager::AskForGeneralConsent(LoginType::Apple);
}

// A refusal does nothing and leaves the player on this screen. With _loginType still None, an
// acceptance passes this check, but ProceedLoginByType then starts nothing.
void LoginScreen::GeneralConsentReceived(bool accepted) {
    if (_loginType != LoginType::Email && accepted)
        ProceedLoginByType();
}

// Resumes the stored choice, both after consent and from "Try again" on a connection error. E-mail
// and None fall through without effect.
void LoginScreen::ProceedLoginByType() {
    if (_loginType == LoginType::Apple)
        ProceedToAppleLogin();
    else if (_loginType == LoginType::Facebook)
        ProceedToFacebookLogin();
}

// Called at the start of each attempt. The removal first means a repeated tap cannot leave two
// handlers that would both react to one answer.
void LoginScreen::ListenToAttempt() {
    UserManager::OnAuthenticationAttemptComplete -= AttemptHandler(this);
    UserManager::OnAuthenticationAttemptComplete += AttemptHandler(this);
}

void LoginScreen::StopListeningToAttempt() {
    UserManager::OnAuthenticationAttemptComplete -= AttemptHandler(this);
}

void LoginScreen::ProceedToFacebookLogin() {
    // Subscribes before the login starts, so that even an answer given during the call is heard.
    ListenToAttempt();
    if (UserManager* users = UserManager::Instance())
        users->LoginWithFacebook();
}

void LoginScreen::ProceedToAppleLogin() {
    ListenToAttempt();
    if (UserManager* users = UserManager::Instance())
        users->LoginWithApple();
}

void LoginScreen::AuthenticationAttemptCompleted(LoginType type, InternalResponse response) {
    // One answer ends the attempt. A retry subscribes again through ProceedLoginByType.
    StopListeningToAttempt();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    // The player backed out on purpose, so no message is shown.
    if (response.Result == Internal::Canceled)
        return;
    if (response.Result == Internal::Completed) {
        if (screens != nullptr)
            screens->TryShowObject<HomeScreen>(true);
        return;
    }
    if (response.HasConnectionError()) {
        if (screens == nullptr)
            return;
        // The notification can outlive this screen, so the retry holds a checked reference instead
        // of a bare this and does nothing once the screen is gone.
        engine::Ref<LoginScreen> self(this);
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); },
            [self] {
                if (self)
                    self->ProceedLoginByType();
            });
        return;
    }
    // HTTP 409 means conflict; here it is read as the e-mail already having an account. For
    // example, 409 from a Facebook attempt advises the e-mail login, while 409 with the Email
    // type, or a 500 from Facebook, ends in the general "Whoops!" notice.
    const bool conflict = response.ServerResponse.ResponseApiData.Code == 409;
    if (conflict && type == LoginType::Apple) {
        MessagePopup::ShowNotice(
            "Login with email",
            "It seems you're attempting to create a user with your Apple ID with an email "
            "that already exists in our system.\nPlease login with your email and password "
            "instead.");
    } else if (conflict && type == LoginType::Facebook) {
        MessagePopup::ShowNotice(
            "Login with email",
            "It seems you're attempting to create a user with your Facebook with an email "
            "that already exists in our system.\nPlease login with your email and password "
            "instead.");
    } else {
        MessagePopup::ShowNotice(
            "Whoops!",
            "Something unexpected happened.\n\nGo back or report the bug to support if "
            "this keeps happening...");
    }
}
