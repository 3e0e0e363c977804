#pragma once

#include <string>

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

namespace toolkit {
class InputField;
class UIButton;
class UIPopup;
}  // namespace toolkit

// Sign-in with an e-mail address and a password, with the password-reset
// popup; a signed-in player goes to the home screen.
class EmailSignInScreen : public UIScreen {
public:
    static constexpr const char* RESET_POPUP_TEMPLATE = "SingleInputFieldPopup";

    // Bound to the fields and the buttons.
    void TryEnableOkButton();
    void TryLoginWithEmail();
    void CreateNewAccount();
    void ShowResetPasswordPopup();

    void TryEnableResetButton(const std::string& value);
    void TryResetPassword();
    void HidePasswordResetPopup();

    void AuthenticationAttemptCompleted(UserManager::LoginType type, InternalResponse response);

    toolkit::UIPopup* resetPopup() const;

    // Scene values.
    engine::Ref<toolkit::InputField> _emailTMPInput;
    engine::Ref<toolkit::InputField> _passwordTMPInput;
    engine::Ref<toolkit::UIButton> _okButton;

protected:
    void ShowStarted() override;
    void HideStarted() override;

private:
    void PasswordResetAnswered(const std::string& email, const ServerResponse& answer);
    toolkit::InputField* ResetInput() const;

    engine::Ref<toolkit::UIPopup> _popup;
};
