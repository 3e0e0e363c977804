#pragma once

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

namespace toolkit {
class InputField;
class Toggle;
class UIButton;
}  // namespace toolkit

// Registration with an e-mail address and a password once the privacy policy
// is accepted; a registered player goes to the home screen.
class EmailSignUpScreen : public UIScreen {
public:
    // Bound to the fields, the toggle and the buttons.
    void TryEnableOkButton();
    void EmailSignUp();
    void SingInUsingEmail();
    void OpenTerms();
    void OpenPrivacy();

    void AuthenticationAttemptCompleted(UserManager::LoginType type, InternalResponse response);

    // Scene values.
    engine::Ref<toolkit::InputField> _emailTMPInput;
    engine::Ref<toolkit::InputField> _passwordTMPInput;
    engine::Ref<toolkit::Toggle> _privacyToggle;
    engine::Ref<toolkit::UIButton> _okButton;

protected:
    void ShowStarted() override;
    void HideStarted() override;

private:
    void StopListening();
    // "Try again" after a connection error: the sign-up again, or, when the
    // account was made and only what follows failed, the sign-in to it.
    void RetryEmailSignUp();
};
