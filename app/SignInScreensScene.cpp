/*
 * Builds the login, e-mail sign-up, e-mail sign-in and terms screens in code. Each builder gets
 * its script from FullScreen, lays widgets out around the centre of that script's object, and
 * stores in the script's fields the widgets it must reach later. Taps travel from a button through
 * Call to a member function of the script, and edits travel from a field or toggle to
 * TryEnableOkButton. Every builder activates its object as the last step, once the fields and
 * handlers are in place.
 */
#include "SignInScreensScene.h"

#include <functional>
#include <string>

#include "AccountsLayout.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "accounts/EmailSignInScreen.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/TermsAndConditionsScreen.h"
#include "core/Constants.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TextAnchor.h"
#include "toolkit/Toggle.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"

namespace {

// The login and sign-in screens step these buttons 120 units apart, so a height of 80 leaves gaps
// of 40 between them.
constexpr engine::Vector2 kButtonSize{480, 80};
// Two links side by side.
constexpr engine::Vector2 kLinkSize{230, 70};

// Hands back the script rather than the object, since the builders fill its fields; they reach the
// object through gameObject(). Activation is left to the caller, which has to do it after that
// filling.
template <typename Screen>
Screen* FullScreen(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = AccountScreenObject(name, parent);
    auto* screen = go->AddComponent<Screen>();
    // Each replaces what is shown instead of opening over it.
    screen->IsConcurrentWithScreens = false;
    return screen;
}

// Forwards to Label with the text placed before size and position. The order differs from Label's
// own, so the two calls can't be swapped by name alone.
toolkit::Text* Caption(const char* name, engine::GameObject* parent, const std::string& text,
                       engine::Vector2 size, engine::Vector2 position, float fontSize) {
    return Label(name, parent, size, position, text, fontSize);
}

// Every change of the field calls the screen's operation.
template <typename Screen>
void OnChange(toolkit::InputField* field, Screen* screen, void (Screen::*operation)()) {
    // The handler belongs to the field and may run when the screen is gone, so it holds a Ref and
    // tests it before each call. The new text is dropped: the operation takes no arguments and has
    // to look at the screen's own fields.
    engine::Ref<Screen> target(screen);
    field->onValueChanged += [target, operation](const std::string&) {
        if (target)
            (target.get()->*operation)();
    };
}

void BuildLoginScreen(engine::GameObject* screens) {
    auto* screen = FullScreen<LoginScreen>("LoginScreen", screens);
    engine::GameObject* go = screen->gameObject();
    Caption("Title", go, "Welcome!", {600, 100}, {0, 380}, 56);
    TextButton("EmailButton", go, "Continue with e-mail", {0, 80},
               Call(screen, &LoginScreen::EmailSingIn), kButtonSize);
    // The two provider fields hold the button's game object, not the button component, hence the
    // gameObject() at the end of each chain. The e-mail button has no field, as the script is
    // given no handle on it.
    screen->_facebookSignInButton =
        TextButton("FacebookButton", go, "Continue with Facebook", {0, -40},
                   Call(screen, &LoginScreen::FacebookLogin), kButtonSize)
            ->gameObject();
    screen->_appleSignInButton = TextButton("AppleButton", go, "Sign in with Apple", {0, -160},
                                            Call(screen, &LoginScreen::AppleLogin), kButtonSize)
                                     ->gameObject();
    // Last on purpose: whatever activation sets off in the script finds its fields assigned.
    go->SetActive(true);
}

void BuildEmailSignUpScreen(engine::GameObject* screens) {
    auto* screen = FullScreen<EmailSignUpScreen>("EmailSignUpScreen", screens);
    engine::GameObject* go = screen->gameObject();
    Caption("Title", go, "Create your account", {600, 80}, {0, 420}, 48);
    screen->_emailTMPInput = TextField("Email", go, "E-mail address", 260);
    screen->_passwordTMPInput = TextField("Password", go, "Password", 150, true);
    // Both fields, and the privacy toggle below, lead to the same check, so the Register button is
    // judged again whichever of the three changed last. The fields must be assigned before these
    // lines, which read them back.
    OnChange(screen->_emailTMPInput.get(), screen, &EmailSignUpScreen::TryEnableOkButton);
    OnChange(screen->_passwordTMPInput.get(), screen, &EmailSignUpScreen::TryEnableOkButton);

    // The row is 560 wide, from -280 to 280. The box takes -280 to -230 and the sentence -210 to
    // 270, which leaves 20 units between them.
    engine::GameObject* privacy = Centered("Privacy", go, {560, 60}, {0, 50})->gameObject();
    engine::GameObject* box = Centered("Toggle", privacy, {50, 50}, {-255, 0})->gameObject();
    theme::Round(box->AddComponent<toolkit::Image>(), theme::corner::kSmall);
    auto* toggle = box->AddComponent<toolkit::Toggle>();
    // The tick shows while the policy is accepted.
    toggle->set_graphic(Label("Tick", box, {50, 50}, {0, 0}, "\u2714", 40));
    toggle->graphic()->set_color({0.1f, 0.55f, 0.25f, 1});
    // OnChange can't be used here because the toggle reports a bool and not a string, so the same
    // guarded call is written out.
    engine::Ref<EmailSignUpScreen> target(screen);
    toggle->onValueChanged += [target](bool) {
        if (target)
            target->TryEnableOkButton();
    };
    screen->_privacyToggle = toggle;
    // The sentence starts beside its box.
    Label("Accept", privacy, {480, 50}, {30, 0}, "I accept the privacy policy", 26,
          toolkit::TextAnchor::MiddleLeft);

    screen->_okButton = TextButton("RegisterButton", go, "Register", {0, -60},
                                   Call(screen, &EmailSignUpScreen::EmailSignUp), kButtonSize);
    TextButton("AlreadyHaveAUser", go, "Already have a user", {0, -170},
               Call(screen, &EmailSignUpScreen::SingInUsingEmail), kButtonSize);
    // The links stand at -130 and 130 with a width of 230, covering -245 to -15 and 15 to 245:
    // together about as wide as one full button.
    TextButton("Terms", go, "Terms", {-130, -300}, Call(screen, &EmailSignUpScreen::OpenTerms),
               kLinkSize);
    TextButton("PrivacyPolicy", go, "Privacy", {130, -300},
               Call(screen, &EmailSignUpScreen::OpenPrivacy), kLinkSize);
    go->SetActive(true);
}

// Follows the sign-up screen's pattern without the toggle: two fields drive TryEnableOkButton, and
// the sign-in button is kept in _okButton so the script can reach it.
void BuildEmailSignInScreen(engine::GameObject* screens) {
    auto* screen = FullScreen<EmailSignInScreen>("EmailSignInScreen", screens);
    engine::GameObject* go = screen->gameObject();
    Caption("Title", go, "Sign in", {600, 80}, {0, 420}, 48);
    screen->_emailTMPInput = TextField("Email", go, "E-mail address", 260);
    screen->_passwordTMPInput = TextField("Password", go, "Password", 150, true);
    OnChange(screen->_emailTMPInput.get(), screen, &EmailSignInScreen::TryEnableOkButton);
    OnChange(screen->_passwordTMPInput.get(), screen, &EmailSignInScreen::TryEnableOkButton);
    screen->_okButton =
        TextButton("SignInButton", go, "Sign in", {0, 20},
                   Call(screen, &EmailSignInScreen::TryLoginWithEmail), kButtonSize);
    TextButton("CreateAccount", go, "Create a new account", {0, -100},
               Call(screen, &EmailSignInScreen::CreateNewAccount), kButtonSize);
    TextButton("ForgotPassword", go, "Forgot your password?", {0, -220},
               Call(screen, &EmailSignInScreen::ShowResetPasswordPopup), kButtonSize);
    go->SetActive(true);
}

// The terms themselves are a web page; this screen says so and leads there.
void BuildTermsAndConditionsScreen(engine::GameObject* screens) {
    auto* terms = FullScreen<TermsAndConditionsScreen>("TermsAndConditionsScreen", screens);
    engine::GameObject* go = terms->gameObject();
    // Of the four screens this is the one given a back button here; the others offer buttons that
    // run their script's own operations.
    BackButton(go);
    Label("Title", go, {560, 70}, {0, 480}, "Terms and conditions", 44);
    Label("Text", go, {600, 320}, {0, 180},
          "Playing means agreeing to our terms of use and privacy policy.\n\nBoth are kept "
          "up to date on our web site.",
          30);
    // The opener is looked up at each tap, not while building, so the service need not be
    // registered yet when the screens are made. Nothing is captured, so the handler doesn't depend
    // on the screen's lifetime.
    TextButton("Open", go, "Read the terms", {0, -80},
               [] { device::Services::Get<device::UrlOpener>().OpenURL(Constants::TERMS_URL()); },
               kButtonSize);
    go->SetActive(true);
}

}  // namespace


// No builder uses another's result; all they share is the parent object.
void BuildSignInScreens(engine::GameObject* screens) {
    BuildLoginScreen(screens);
    BuildEmailSignUpScreen(screens);
    BuildEmailSignInScreen(screens);
    BuildTermsAndConditionsScreen(screens);
}
