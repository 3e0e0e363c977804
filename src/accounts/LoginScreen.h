#pragma once

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

// The sign-in choice: e-mail (to the sign-up screen), Facebook and Apple,
// each after the general consent; a successful sign-in opens the home screen.
class LoginScreen : public UIScreen {
public:
    // Bound to buttons.
    void EmailSingIn();
    void FacebookLogin();
    void AppleLogin();

    void GeneralConsentReceived(bool accepted);
    void AuthenticationAttemptCompleted(UserManager::LoginType type, InternalResponse response);

    UserManager::LoginType loginType() const { return _loginType; }

    // Scene values.
    engine::Ref<engine::GameObject> _appleSignInButton;
    engine::Ref<engine::GameObject> _facebookSignInButton;

protected:
    void Start() override;
    void ShowStarted() override;
    void HideStarted() override;

private:
    void ProceedLoginByType();
    void ProceedToFacebookLogin();
    void ProceedToAppleLogin();
    void ListenToAttempt();
    void StopListeningToAttempt();

    UserManager::LoginType _loginType = UserManager::LoginType::None;
};
