#include "SignInScreensScene.h"

#include <functional>
#include <string>

#include "SceneLayout.h"
#include "accounts/EmailSignInScreen.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/TermsAndConditionsScreen.h"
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

constexpr engine::Color kBackground{0.09f, 0.12f, 0.25f, 1};
constexpr engine::Color kButtonColour{0.2f, 0.5f, 0.9f, 1};
constexpr engine::Vector2 kButtonSize{480, 80};
constexpr float kFade = 0.25f;

toolkit::ViewAnimation Fade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kFade;
    return fade;
}

template <typename Screen>
Screen* FullScreen(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName(name);
    view->set_showAnimation(Fade());
    view->set_hideAnimation(Fade());
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* screen = go->AddComponent<Screen>();
    // Each replaces what is shown instead of opening over it.
    screen->IsConcurrentWithScreens = false;
    return screen;
}

toolkit::Text* Caption(const char* name, engine::GameObject* parent, const std::string& text,
                       engine::Vector2 size, engine::Vector2 position, float fontSize) {
    auto* label =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    label->set_alignment(toolkit::TextAnchor::MiddleCenter);
    label->set_raycastTarget(false);
    return label;
}

template <typename Screen>
std::function<void()> Call(Screen* screen, void (Screen::*operation)()) {
    engine::Ref<Screen> target(screen);
    return [target, operation] {
        if (target)
            (target.get()->*operation)();
    };
}

toolkit::UIButton* TextButton(const char* name, engine::GameObject* parent, const char* caption,
                              engine::Vector2 position, std::function<void()> action) {
    engine::GameObject* go = Centered(name, parent, kButtonSize, position)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kButtonColour);
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    button->set_label(Caption("Caption", go, caption, kButtonSize, {0, 0}, 30));
    button->OnClick += std::move(action);
    return button;
}

toolkit::InputField* Field(const char* name, engine::GameObject* parent, const char* placeholder,
                           float y, bool password) {
    engine::GameObject* go = Centered(name, parent, {560, 80}, {0, y})->gameObject();
    go->AddComponent<toolkit::Image>();
    auto* field = go->AddComponent<toolkit::InputField>();
    auto* shown = Stretched("Text", go)->gameObject()->AddComponent<toolkit::Text>();
    shown->set_fontSize(32);
    shown->set_color({0, 0, 0, 1});
    auto* hint = Stretched("Placeholder", go)->gameObject()->AddComponent<toolkit::Text>();
    hint->set_text(placeholder);
    hint->set_fontSize(32);
    hint->set_color({0.5f, 0.5f, 0.5f, 1});
    field->set_textComponent(shown);
    field->set_placeholder(hint);
    if (password)
        field->set_contentType(toolkit::InputField::ContentType::Password);
    return field;
}

// Every change of the field calls the screen's operation.
template <typename Screen>
void OnChange(toolkit::InputField* field, Screen* screen, void (Screen::*operation)()) {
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
               Call(screen, &LoginScreen::EmailSingIn));
    TextButton("FacebookButton", go, "Continue with Facebook", {0, -40},
               Call(screen, &LoginScreen::FacebookLogin));
    screen->_appleSignInButton = TextButton("AppleButton", go, "Sign in with Apple", {0, -160},
                                            Call(screen, &LoginScreen::AppleLogin))
                                     ->gameObject();
    go->SetActive(true);
}

void BuildEmailSignUpScreen(engine::GameObject* screens) {
    auto* screen = FullScreen<EmailSignUpScreen>("EmailSignUpScreen", screens);
    engine::GameObject* go = screen->gameObject();
    Caption("Title", go, "Create your account", {600, 80}, {0, 420}, 48);
    screen->_emailTMPInput = Field("Email", go, "E-mail address", 260, false);
    screen->_passwordTMPInput = Field("Password", go, "Password", 150, true);
    OnChange(screen->_emailTMPInput.get(), screen, &EmailSignUpScreen::TryEnableOkButton);
    OnChange(screen->_passwordTMPInput.get(), screen, &EmailSignUpScreen::TryEnableOkButton);

    engine::GameObject* privacy = Centered("Privacy", go, {560, 60}, {0, 50})->gameObject();
    engine::GameObject* box = Centered("Toggle", privacy, {50, 50}, {-250, 0})->gameObject();
    box->AddComponent<toolkit::Image>();
    auto* toggle = box->AddComponent<toolkit::Toggle>();
    engine::Ref<EmailSignUpScreen> target(screen);
    toggle->onValueChanged += [target](bool) {
        if (target)
            target->TryEnableOkButton();
    };
    screen->_privacyToggle = toggle;
    Caption("Accept", privacy, "I accept the privacy policy", {460, 50}, {30, 0}, 26);

    screen->_okButton = TextButton("RegisterButton", go, "Register", {0, -60},
                                   Call(screen, &EmailSignUpScreen::EmailSignUp));
    TextButton("AlreadyHaveAUser", go, "Already have a user", {0, -170},
               Call(screen, &EmailSignUpScreen::SingInUsingEmail));
    TextButton("Terms", go, "Terms", {-130, -300}, Call(screen, &EmailSignUpScreen::OpenTerms));
    TextButton("PrivacyPolicy", go, "Privacy", {130, -300},
               Call(screen, &EmailSignUpScreen::OpenPrivacy));
    go->SetActive(true);
}

void BuildEmailSignInScreen(engine::GameObject* screens) {
    auto* screen = FullScreen<EmailSignInScreen>("EmailSignInScreen", screens);
    engine::GameObject* go = screen->gameObject();
    Caption("Title", go, "Sign in", {600, 80}, {0, 420}, 48);
    screen->_emailTMPInput = Field("Email", go, "E-mail address", 260, false);
    screen->_passwordTMPInput = Field("Password", go, "Password", 150, true);
    OnChange(screen->_emailTMPInput.get(), screen, &EmailSignInScreen::TryEnableOkButton);
    OnChange(screen->_passwordTMPInput.get(), screen, &EmailSignInScreen::TryEnableOkButton);
    screen->_okButton = TextButton("SignInButton", go, "Sign in", {0, 20},
                                   Call(screen, &EmailSignInScreen::TryLoginWithEmail));
    TextButton("CreateAccount", go, "Create a new account", {0, -100},
               Call(screen, &EmailSignInScreen::CreateNewAccount));
    TextButton("ForgotPassword", go, "Forgot your password?", {0, -220},
               Call(screen, &EmailSignInScreen::ShowResetPasswordPopup));
    go->SetActive(true);
}

}  // namespace

void BuildSignInScreens(engine::GameObject* screens) {
    BuildLoginScreen(screens);
    BuildEmailSignUpScreen(screens);
    BuildEmailSignInScreen(screens);
    auto* terms = FullScreen<TermsAndConditionsScreen>("TermsAndConditionsScreen", screens);
    terms->gameObject()->SetActive(true);
}
