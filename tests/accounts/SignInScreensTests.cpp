/*
 * Walks the sign-in choice, the e-mail sign-up and sign-in, the Facebook sign-in and the password
 * reset by tapping controls and filling fields, with the server's answers scripted. The fixture
 * stores its preferences before building the screens, waits until the app stands on LoginScreen,
 * and then looks up the three screens whose fields the tests use. The helpers follow the player's
 * route, so the sign-in screen is reached through the sign-up screen. Accepted sign-ins end on
 * HomeScreen, while refused ones stay where they are and show a notice. As elsewhere, an answer
 * must be scripted before the tap that asks for it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "accounts/AccountScreensFixture.h"
#include "accounts/EmailSignInScreen.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/PermissionManager.h"
#include "core/AppManager.h"
#include "device/Services.h"
#include "device/SimulatedNativeDialogs.h"
#include "engine/World.h"
#include "support/UiTap.h"
#include "toolkit/Graphic.h"
#include "toolkit/InputField.h"
#include "toolkit/Toggle.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/HomeScreen.h"

namespace {

constexpr const char* kScreens = "UICanvas/Screens/";

// The app's account screens with nothing stored to sign in with and the
// tutorial done, so the preloader ends on the sign-in choice.
class SignInScreensTest : public AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        // The dialogs, the permission object and the stored preferences all have to exist before
        // BuildScreens, because the app starts acting on them while the wait below runs.
        dialogs = &device::Services::Use<device::NativeDialogs, device::SimulatedNativeDialogs>();
        engine::GameObject::Create("Permissions")->AddComponent<PermissionManager>();
        preferences().SetInt(AppManager::FIRST_START_KEY, 1);
        preferences().SetInt(TutorialScreen::AUTO_SKIP_KEY, 1);
        BuildScreens();
        ASSERT_TRUE(RunUntilCurrent<LoginScreen>(10));
        Settle(0.5);
        // Looked up once the app has come to rest; the pointers belong to the scene, not to the
        // fixture.
        login = world.world().FindObjectOfType<LoginScreen>();
        signUp = world.world().FindObjectOfType<EmailSignUpScreen>();
        signIn = world.world().FindObjectOfType<EmailSignInScreen>();
    }

    // Takes a path below the screens' root, such as "LoginScreen/EmailButton".
    static bool Tap(const std::string& path) { return testsupport::TapPath(kScreens + path); }
    void OpenSignUp() {
        ASSERT_TRUE(Tap("LoginScreen/EmailButton"));
        ASSERT_TRUE(RunUntilCurrent<EmailSignUpScreen>());
        Settle(0.5);
    }
    void OpenSignIn() {
        ASSERT_NO_FATAL_FAILURE(OpenSignUp());
        ASSERT_TRUE(Tap("EmailSignUpScreen/AlreadyHaveAUser"));
        ASSERT_TRUE(RunUntilCurrent<EmailSignInScreen>());
        Settle(0.5);
    }
    // Sets all three inputs on every call, so nothing from an earlier call carries over and a test
    // can vary one condition at a time.
    void FillSignUp(const std::string& email, const std::string& password, bool accepted) {
        signUp->_emailTMPInput->set_text(email);
        signUp->_passwordTMPInput->set_text(password);
        signUp->_privacyToggle->set_isOn(accepted);
    }
    // Makes Facebook's side succeed with an unexpired token. What becomes of the sign-in is then
    // up to the server answer a test scripts.
    void ScriptFacebook() {
        facebook->ScriptLoginSuccess({"fb-access-tok", "fb-user-9",
                                      std::chrono::system_clock::now() + std::chrono::hours(2)});
    }
    // Registrations that reached the server; zero means the app stopped the attempt by itself.
    std::size_t Registrations() const { return server.RequestsTo("POST", "/users/email").size(); }

    device::SimulatedNativeDialogs* dialogs = nullptr;
    LoginScreen* login = nullptr;
    EmailSignUpScreen* signUp = nullptr;
    EmailSignInScreen* signIn = nullptr;
};

TEST_F(SignInScreensTest, TheChoiceOffersNoAppleButtonAndEndsTheSession) {
    EXPECT_FALSE(login->_appleSignInButton->activeSelf());
    EXPECT_FALSE(AppManager::UserSessionIsRunning);
}

TEST_F(SignInScreensTest, FacebookWaitsForTheConsentAndThenSignsIn) {
    server.Script("POST", "/users/facebook", ServerAnswer::Json(200, PlayerAnswer("me-1")));
    ScriptFacebook();
    ASSERT_TRUE(Tap("LoginScreen/FacebookButton"));
    toolkit::UIPopup* consent = WaitForPopup(PermissionManager::FACEBOOK_POPUP);
    ASSERT_NE(consent, nullptr);
    // While the question is still open, no sign-in attempt may have been recorded.
    EXPECT_TRUE(attempts.empty());
    ASSERT_TRUE(testsupport::TapObject(consent->GetButton(1)->gameObject()));  // accept
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>(20));
    EXPECT_TRUE(PermissionManager::IsGeneralConsentAccepted());
    // Accepting resumes the attempt that was waiting, and it must be sent once, not twice.
    EXPECT_EQ(server.RequestsTo("POST", "/users/facebook").size(), 1u);
}

// A refused Facebook sign-in says why; 409 means the e-mail has an account.
struct RefusalCase {
    const char* name;
    // The server's answer, which alone decides the title and text expected below.
    int status;
    const char* title;
    const char* text;
};

class FacebookRefusalTest : public SignInScreensTest,
                            public testing::WithParamInterface<RefusalCase> {};

TEST_P(FacebookRefusalTest, ShowsTheMatchingNotice) {
    // Consent is given in advance; otherwise the tap would bring up the consent popup, as in the
    // test above, instead of the sign-in.
    PermissionManager::GrantGeneralConsent();
    server.Script("POST", "/users/facebook",
                  ServerAnswer::Json(GetParam().status, R"({"error": "refused"})"));
    ScriptFacebook();
    ASSERT_TRUE(Tap("LoginScreen/FacebookButton"));
    toolkit::UIPopup* popup = WaitForPopup("OneOptionNoSubtitleShortPopup", 20);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->labelsTexts(), (std::vector<std::string>{GetParam().title, GetParam().text}));
    EXPECT_TRUE(CurrentIs<LoginScreen>());
}

// Two rows: 409 has a notice of its own that sends the player to the e-mail login, while 400 gets
// the general one.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FacebookRefusalTest,
    testing::Values(
        RefusalCase{"Conflict", 409, "Login with email",
                    "It seems you're attempting to create a user with your Facebook with an email "
                    "that already exists in our system.\nPlease login with your email and "
                    "password instead."},
        RefusalCase{"Other", 400, "Whoops!",
                    "Something unexpected happened.\n\nGo back or report the bug to support if "
                    "this keeps happening..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInScreensTest, SignUpIsGatedByAddressPasswordAndPrivacy) {
    ASSERT_NO_FATAL_FAILURE(OpenSignUp());
    EXPECT_FALSE(signUp->_okButton->interactable());
    // Each step breaks one condition: first the address, then the privacy box. The last call meets
    // them all, and only then may the button be pressed.
    FillSignUp("not-an-address", "s3cret-pw", true);
    EXPECT_FALSE(signUp->_okButton->interactable());
    FillSignUp("ann@mail.test", "s3cret-pw", false);
    EXPECT_FALSE(signUp->_okButton->interactable());
    FillSignUp("ann@mail.test", "s3cret-pw", true);
    EXPECT_TRUE(signUp->_okButton->interactable());
}

// The privacy box shows its tick while the policy is accepted, from taps on it.
TEST_F(SignInScreensTest, ThePrivacyBoxShowsItsTickWhileAccepted) {
    ASSERT_NO_FATAL_FAILURE(OpenSignUp());
    toolkit::Graphic* tick = signUp->_privacyToggle->graphic();
    ASSERT_NE(tick, nullptr);
    EXPECT_FALSE(tick->enabled());
    ASSERT_TRUE(Tap("EmailSignUpScreen/Privacy/Toggle"));
    EXPECT_TRUE(signUp->_privacyToggle->isOn());
    EXPECT_TRUE(tick->enabled());
    // A second tap takes the acceptance back, and the tick has to follow.
    ASSERT_TRUE(Tap("EmailSignUpScreen/Privacy/Toggle"));
    EXPECT_FALSE(tick->enabled());
}

TEST_F(SignInScreensTest, PasswordsOutsideSixToFortyEightCharactersAreNotSent) {
    ASSERT_NO_FATAL_FAILURE(OpenSignUp());
    // This one answer serves both accepted lengths below. As a refusal it also keeps the app on
    // the sign-up screen, so the loop can try again there.
    server.Script("POST", "/users/email", ServerAnswer::Json(409, R"({"error": "taken"})"));
    for (std::size_t length : {5u, 49u}) {
        SCOPED_TRACE(length);
        FillSignUp("ann@mail.test", std::string(length, 'p'), true);
        // Called directly, without the button, so it is the method's own length check that has to
        // stop 5 and 49 characters. The alert is there as soon as the call returns.
        signUp->EmailSignUp();
        ASSERT_FALSE(dialogs->alerts().empty());
        EXPECT_EQ(dialogs->alerts().back().title, "Password error");
    }
    // A request sent by mistake would need time to arrive, so the zero is checked only after a
    // pause.
    Settle(0.5);
    EXPECT_EQ(Registrations(), 0u);
    // The limits themselves are allowed: 6 and 48 characters both reach the server, which makes
    // two registrations.
    for (std::size_t length : {6u, 48u}) {
        SCOPED_TRACE(length);
        FillSignUp("ann@mail.test", std::string(length, 'p'), true);
        ASSERT_TRUE(Tap("EmailSignUpScreen/RegisterButton"));
        toolkit::UIPopup* popup = WaitForPopup("OneOptionNoSubtitleShortPopup", 20);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->labelsTexts().front(), "Wrong email");
        popup->Hide(true);
        Settle(0.5);
    }
    EXPECT_EQ(Registrations(), 2u);
    // Still the two alerts from lengths 5 and 49; the accepted lengths added none.
    EXPECT_EQ(dialogs->alerts().size(), 2u);
    EXPECT_TRUE(CurrentIs<EmailSignUpScreen>());
}

TEST_F(SignInScreensTest, ARegisteredPlayerGoesHomeWithoutHistory) {
    server.Script("POST", "/users/email", ServerAnswer::Json(201, PlayerAnswer("me-2")));
    ASSERT_NO_FATAL_FAILURE(OpenSignUp());
    FillSignUp("ann@mail.test", "s3cret-pw", true);
    ASSERT_TRUE(Tap("EmailSignUpScreen/RegisterButton"));
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>(20));
    // The empty history keeps the back control from leading a registered player to the sign-up
    // form.
    EXPECT_TRUE(GlobalUIManager::CurrentScreen()->previousScreens.empty());
}

TEST_F(SignInScreensTest, AWrongPasswordSaysSoAndAGoodOneGoesHome) {
    ASSERT_NO_FATAL_FAILURE(OpenSignIn());
    EXPECT_FALSE(signIn->_okButton->interactable());
    signIn->_emailTMPInput->set_text("ann@mail.test");
    signIn->_passwordTMPInput->set_text("wrong-pw");
    // The button depends on the form being filled in, not on the password being right; that is for
    // the server to say.
    EXPECT_TRUE(signIn->_okButton->interactable());
    ScriptEmailLogin(401, R"({"error": "invalid_credentials"})");
    ASSERT_TRUE(Tap("EmailSignInScreen/SignInButton"));
    toolkit::UIPopup* popup = WaitForPopup("OneOptionNoSubtitleShortPopup", 20);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->labelsTexts().front(), "Wrong credentials");
    // The refused password stays in its field. The second attempt therefore sends the same input,
    // and only the scripted answer differs.
    EXPECT_EQ(signIn->_passwordTMPInput->text(), "wrong-pw");
    popup->Hide(true);
    Settle(0.5);

    ScriptEmailLogin();
    ASSERT_TRUE(Tap("EmailSignInScreen/SignInButton"));
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>(20));
    // One event for two attempts: the refused one is not counted as a login.
    EXPECT_EQ(DesignEventCount("login_screen:login"), 1);
}

// The reset popup stays open and says why the reset failed.
struct ResetCase {
    const char* name;
    // When true, the connection is dropped, so the scripted 404 is not what the app gets to see.
    bool timesOut;
    // Expected in the popup's first label, where the heading "Reset password" stood.
    const char* message;
};

class PasswordResetTest : public SignInScreensTest,
                          public testing::WithParamInterface<ResetCase> {};

TEST_P(PasswordResetTest, AFailedResetKeepsThePopupOpen) {
    ServerAnswer answer = ServerAnswer::Json(404, R"({"error": "not_found"})");
    answer.dropConnection = GetParam().timesOut;
    server.Script("POST", "/users/recover", answer);
    ASSERT_NO_FATAL_FAILURE(OpenSignIn());
    ASSERT_TRUE(Tap("EmailSignInScreen/ForgotPassword"));
    toolkit::UIPopup* popup = WaitForPopup(EmailSignInScreen::RESET_POPUP_TEMPLATE);
    ASSERT_NE(popup, nullptr);
    // The popup's second label carries the input field, so it is reached by its index.
    auto* input = popup->GetLabel(1)->GetComponent<toolkit::InputField>();
    input->set_text("bo@mail");
    EXPECT_FALSE(popup->GetButton(1)->interactable());
    input->set_text("bo@mail.test");
    ASSERT_TRUE(popup->GetButton(1)->interactable());
    ASSERT_TRUE(testsupport::TapObject(popup->GetButton(1)->gameObject()));
    // Both failures replace the heading, so its change marks the end of the request. The limit of
    // 40 leaves room for the dropped connection to be reported.
    ASSERT_TRUE(
        world.RunUntil([&] { return popup->labelsTexts().front() != "Reset password"; }, 40));
    EXPECT_EQ(popup->labelsTexts().front(), GetParam().message);
    EXPECT_TRUE(popup->IsVisible());
    // The screen must still hold this same popup, not a new one opened for the message.
    EXPECT_EQ(signIn->resetPopup(), popup);
    EXPECT_EQ(DesignEventCount("email_sign_in_screen:reset_password"), 1);
}

// The first message repeats the address typed in the test, so the two have to be changed together.
INSTANTIATE_TEST_SUITE_P(
    Failures, PasswordResetTest,
    testing::Values(ResetCase{"NotRegistered", false,
                              "Email <bo@mail.test> wasn't found. Please check and try again."},
                    ResetCase{"TimedOut", true, "Request times out. Please try again..."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
