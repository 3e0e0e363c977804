/*
 * Registers a player by e-mail and takes them to the home screen. The form controls drive
 * TryEnableOkButton, and EmailSignUp checks the password and the privacy toggle again before it
 * starts an attempt through UserManager. The screen listens to the attempt event only while its
 * own attempt runs: it subscribes just before the call and unsubscribes when the answer comes or
 * the screen hides. After a connection error the retry chooses between registering again and
 * signing in, depending on whether the account already exists.
 */
#include "accounts/EmailSignUpScreen.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "accounts/BusyOverlay.h"
#include "accounts/EmailSignInScreen.h"
#include "core/AnalyticsManager.h"
#include "core/Constants.h"
#include "core/Helper.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/NativeDialogs.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "engine/Application.h"
#include "toolkit/InputField.h"
#include "toolkit/Toggle.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"

namespace {

using LoginType = UserManager::LoginType;
using Internal = InternalResponse::InternalResult;

engine::Delegate<LoginType, InternalResponse> AttemptHandler(EmailSignUpScreen* screen) {
    return engine::Delegate<LoginType, InternalResponse>::Bind(
        screen, &EmailSignUpScreen::AuthenticationAttemptCompleted);
}

std::string TextOf(const engine::Ref<toolkit::InputField>& field) {
    return field ? field->text() : std::string();
}

bool SameAddress(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A registration the server accepted leaves its player record behind even
// when the loading that follows it fails: the account exists.
bool AccountMadeFor(const std::string& email) {
    // An empty field never counts as a match, even against a record whose address is empty too.
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player && player->user && !email.empty() && SameAddress(player->user->email, email);
}

}  // namespace

void EmailSignUpScreen::ShowStarted() {
    UIScreen::ShowStarted();
    if (_emailTMPInput)
        _emailTMPInput->SetTextWithoutNotify("");
    if (_passwordTMPInput)
        _passwordTMPInput->SetTextWithoutNotify("");
    if (_privacyToggle)
        _privacyToggle->SetIsOnWithoutNotify(false);
    // The controls were reset without notifying, so the button state is worked out here; with
    // empty fields it ends up disabled.
    TryEnableOkButton();
}

void EmailSignUpScreen::HideStarted() {
    UIScreen::HideStarted();
    StopListening();
    BusyOverlay::Hide();
}

// Called before each subscription as well as after an answer, so at most one handler is attached.
void EmailSignUpScreen::StopListening() {
    UserManager::OnAuthenticationAttemptComplete -= AttemptHandler(this);
}

void EmailSignUpScreen::TryEnableOkButton() {
    // Only a non-empty password is asked for here; whether it is allowed is decided in
    // EmailSignUp, where the player gets an explanation.
    const bool ready = Helper::IsEmail(TextOf(_emailTMPInput)) &&
                       !TextOf(_passwordTMPInput).empty() && _privacyToggle &&
                       _privacyToggle->isOn();
    if (_okButton)
        _okButton->set_interactable(ready);
}

void EmailSignUpScreen::EmailSignUp() {
    const std::string password = TextOf(_passwordTMPInput);
    if (!Helper::IsPasswordAllowed(password)) {
        device::Services::Get<device::NativeDialogs>().ShowAlert(
            "Password error",
            "Your password needs to be between 6 and 48 characters.\nPlease try again", "Ok", {});
        return;
    }
    if (!_privacyToggle || !_privacyToggle->isOn()) {
        device::Services::Get<device::NativeDialogs>().ShowToast(
            "Please accept privacy policy before registration");
        return;
    }
    // The subscription comes before the call, so an attempt that ends at once is still heard.
    StopListening();
    UserManager::OnAuthenticationAttemptComplete += AttemptHandler(this);
    BusyOverlay::Show("Processing email registration...");
    if (UserManager* users = UserManager::Instance())
        users->RegisterWithEmail(TextOf(_emailTMPInput), password);
}

// The check uses the address now in the field: if the player changed it after the failure, it no
// longer matches the record and a full sign-up runs.
void EmailSignUpScreen::RetryEmailSignUp() {
    // Registering a made account again would only be refused as taken.
    if (!AccountMadeFor(TextOf(_emailTMPInput))) {
        EmailSignUp();
        return;
    }
    // The failed attempt's answer already removed the handler, so the sign-in needs a new
    // subscription. Its result arrives in the same AuthenticationAttemptCompleted as a
    // registration's.
    StopListening();
    UserManager::OnAuthenticationAttemptComplete += AttemptHandler(this);
    // To the player it is still the registration that finishes.
    BusyOverlay::Show("Processing email registration...");
    if (UserManager* users = UserManager::Instance())
        users->LoginWithEmail(TextOf(_emailTMPInput), TextOf(_passwordTMPInput));
}

void EmailSignUpScreen::AuthenticationAttemptCompleted(LoginType, InternalResponse response) {
    // One answer ends the listening, so later attempts started elsewhere don't reach this screen.
    StopListening();
    BusyOverlay::Hide();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (response.Result == Internal::Completed) {
        if (screens != nullptr)
            screens->TryShowObject<HomeScreen>(true);
        return;
    }
    // Logged before the null check, so a failure is recorded even when there is no UI manager to
    // show it.
    AnalyticsManager::CrashReports::Log("Email signup error: " + response.ToString());
    if (screens == nullptr)
        return;
    // The cases run from general to specific: connection error, internal error, then the server's
    // code. 409, the HTTP conflict status, is worded as an address already in use; other codes
    // show the server's error data.
    if (response.HasConnectionError()) {
        engine::Ref<EmailSignUpScreen> self(this);
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); },
            [self] {
                if (self)
                    self->RetryEmailSignUp();
            });
    } else if (response.Result == Internal::InternalError) {
        screens->ShowInternalErrorNotification({});
    } else if (response.ServerResponse.ResponseApiData.Code == 409) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("OneOptionNoSubtitleShortPopup");
        if (popup == nullptr)
            return;
        popup->SetLabelsTexts(
            {"Wrong email",
             "Either there is already a user with this email address.\nPlease try again or click "
             "the \"Already have a user\" option to login or restore your password."});
        popup->SetButtonsLabels({"Ok"});
        popup->Show();
    } else {
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, {});
    }
}

void EmailSignUpScreen::SingInUsingEmail() {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<EmailSignInScreen>(false);
}

void EmailSignUpScreen::OpenTerms() {
    DebugLog("Open terms url");
    device::Services::Get<device::UrlOpener>().OpenURL(Constants::TERMS_URL());
}

void EmailSignUpScreen::OpenPrivacy() {
    DebugLog("Open privacy url");
    device::Services::Get<device::UrlOpener>().OpenURL(Constants::PRIVACY_URL());
}
