/*
 * Checks how the start-up screen fills its bar, makes its silent sign-in and picks the next
 * screen. Each test first sets up stored marks, credentials, server answers or the social client's
 * state, then builds the screens and lets world time run until a screen, a popup or a sign-in
 * attempt appears. The outcome is read from the current screen, the bar, the server's request log
 * and the recorded attempts. Preparation has to come before the build, because the preloader
 * starts its work once it is shown.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/AccountScreensFixture.h"
#include "accounts/LoginScreen.h"
#include "core/AppManager.h"
#include "engine/Application.h"
#include "support/UiTap.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIProgressor.h"
#include "ui/HomeScreen.h"

namespace {

class PreloaderTest : public AccountScreensFixture {
protected:
    float Progress() const { return preloader->progress(); }
    static std::vector<toolkit::UIPopup*> Visible() { return toolkit::UIPopup::VisiblePopups(); }
    // Stored credentials, a server that drops the sign-in, and the popup it brings.
    void StartOffline() {
        UserManager::SaveEmailCredentials("ann@mail.test", "s3cret-pw");
        ServerAnswer dropped = ServerAnswer::Json(200, PlayerAnswer("me-1"));
        dropped.dropConnection = true;
        server.Script("POST", "/users/email/login", dropped);
        BuildScreens();
        ASSERT_TRUE(world.RunUntil([] { return !Visible().empty(); }, 40));
    }
};

// Which marks are stored, and where a start with nothing to sign in with goes.
struct RouteCase {
    const char* name;
    // A false mark leaves its key unset rather than storing 0.
    bool firstStartOver;
    bool tutorialFinished;
    bool toLogin;
};

class PreloaderRouteTest : public PreloaderTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(PreloaderRouteTest, NothingStoredFillsTheBarInTwoSecondsThenRoutesByBothMarks) {
    const RouteCase& route = GetParam();
    if (route.firstStartOver)
        preferences().SetInt(AppManager::FIRST_START_KEY, 1);
    if (route.tutorialFinished)
        preferences().SetInt(TutorialScreen::AUTO_SKIP_KEY, 1);
    BuildScreens();
    // Half of the two seconds has passed, so the bar must be under way but not full; the loose
    // bounds avoid tying the test to an exact curve.
    world.RunFor(1.0);
    EXPECT_TRUE(CurrentIs<PreloaderScreen>());
    EXPECT_GT(Progress(), 0.2f);
    EXPECT_LT(Progress(), 1.0f);
    EXPECT_TRUE(preloader->_loader->IsVisible());

    // 1.0 + 1.1 = 2.1 seconds, just past the fill time.
    world.RunFor(1.1);
    EXPECT_FLOAT_EQ(Progress(), 1.0f);
    if (route.toLogin)
        EXPECT_TRUE(RunUntilCurrent<LoginScreen>(2));
    else
        EXPECT_TRUE(RunUntilCurrent<TutorialScreen>(2));
    EXPECT_FALSE(preloader->IsVisible());
    EXPECT_FALSE(preloader->_loader->IsVisible());
    EXPECT_EQ(server.requestCount(), 0u);
}

// All four combinations of two marks: only both together lead to the sign-in screen, and any other
// goes to the tutorial.
INSTANTIATE_TEST_SUITE_P(Marks, PreloaderRouteTest,
                         testing::Values(RouteCase{"FirstStart", false, false, false},
                                         RouteCase{"OnlyTutorialFinished", false, true, false},
                                         RouteCase{"OnlyFirstStartOver", true, false, false},
                                         RouteCase{"Both", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreloaderTest, StoredCredentialsDriveTheBarAndOpenHomeOnceItIsFull) {
    UserManager::SaveEmailCredentials("ann@mail.test", "s3cret-pw");
    ScriptEmailLogin();
    BuildScreens();
    std::vector<float> progress;
    preloader->_progressor->OnProgressChanged += [&](float p) { progress.push_back(p); };
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>(20));
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].response.Result, Internal::Completed);
    ASSERT_FALSE(progress.empty());
    // Equal neighbours still count as sorted, so the bar may pause but must never step back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(progress.back(), 1.0f);
    EXPECT_GT(progress.back(), 0.9f);
    Settle(2);
    EXPECT_EQ(DesignEventCount(PreloaderScreen::CACHED_CREDENTIALS_EVENT), 1);
    EXPECT_TRUE(CurrentIs<HomeScreen>());
    // Hidden, the preloader no longer listens to the loading.
    EXPECT_FALSE(manager->UpdateProgressDelegate);
}

TEST_F(PreloaderTest, ARefusedSilentSignInOpensTheSignInChoiceWithoutAMessage) {
    UserManager::SaveEmailCredentials("ann@mail.test", "old-password");
    // A 400 is an answer, unlike a dropped connection, so the player lands on the sign-in choice
    // and no connection popup appears.
    ScriptEmailLogin(400, R"({"error": "invalid_credentials", "message": "Wrong password"})");
    BuildScreens();
    ASSERT_TRUE(RunUntilCurrent<LoginScreen>(20));
    // Gives a late popup time to appear before its absence is checked.
    Settle(1);
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(DesignEventCount(PreloaderScreen::CACHED_CREDENTIALS_EVENT), 0);
}

TEST_F(PreloaderTest, WithoutNetworkTryAgainRetriesWithoutWaitingForTheSocialClientAgain) {
    ASSERT_NO_FATAL_FAILURE(StartOffline());
    toolkit::UIPopup* popup = Visible().back();
    EXPECT_EQ(popup->analyticsName(), "connection_error_popup");
    EXPECT_TRUE(CurrentIs<PreloaderScreen>());

    // Were the retry to wait for the social client again, it would never sign in.
    facebook->set_initialized(false);
    // Replaces the dropping answer before the tap; otherwise the retry would fail the same way.
    ScriptEmailLogin();
    world.RunFor(0.5);
    ASSERT_TRUE(testsupport::TapObject(popup->GetButton("retry")->gameObject()));
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>(20));
    // The dropped request and the retry make two, and the failed try counts as an attempt as well.
    EXPECT_EQ(server.RequestsTo("POST", "/users/email/login").size(), 2u);
    EXPECT_EQ(attempts.size(), 2u);
}

TEST_F(PreloaderTest, QuitOnTheConnectionPopupQuitsTheApp) {
    ASSERT_NO_FATAL_FAILURE(StartOffline());
    world.RunFor(0.5);
    ASSERT_TRUE(testsupport::TapObject(Visible().back()->GetButton("quit")->gameObject()));
    world.RunFor(1.0);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(PreloaderTest, HiddenDuringTheAttemptItNeitherRoutesNorMovesTheBar) {
    UserManager::SaveEmailCredentials("ann@mail.test", "s3cret-pw");
    // The held answer stays back until Open() is called. Waiting for one held request proves the
    // sign-in is under way when the screen is switched.
    auto login = server.ScriptHeld("POST", "/users/email/login", ServerAnswer::Json(200, PlayerAnswer("me-1")));
    BuildScreens();
    ASSERT_TRUE(world.RunUntil([&] { return login->waiting() == 1; }, 10));
    GlobalUIManager::Instance()->TryShowObject<LoginScreen>(true);
    ASSERT_TRUE(RunUntilCurrent<LoginScreen>(2));
    // Read once the preloader is hidden, so any later movement of the bar shows up as a
    // difference.
    const float before = Progress();
    login->Open();
    ASSERT_TRUE(RunUntilAttempts(1, 20));
    Settle(2);
    // Hiding the screen does not cancel the sign-in: it completes, and only the routing, the bar
    // and the analytics event are left out.
    EXPECT_EQ(attempts[0].response.Result, Internal::Completed);
    EXPECT_TRUE(CurrentIs<LoginScreen>());
    EXPECT_FLOAT_EQ(Progress(), before);
    EXPECT_EQ(DesignEventCount(PreloaderScreen::CACHED_CREDENTIALS_EVENT), 0);
}

TEST_F(PreloaderTest, ASocialClientThatNeverStartsLeavesThePreloaderWaiting) {
    facebook->set_initialized(false);
    facebook->set_initSucceeds(false);
    BuildScreens();
    // Ten seconds is far more than the two the bar needs with nothing stored, so a bar still at 0
    // shows that the wait itself holds it.
    world.RunFor(10);
    EXPECT_TRUE(CurrentIs<PreloaderScreen>());
    EXPECT_TRUE(preloader->_loader->IsVisible());
    EXPECT_FLOAT_EQ(Progress(), 0.0f);
}

TEST_F(PreloaderTest, ShownAgainWhileWaitingItStillMakesOneAttempt) {
    facebook->set_initialized(false);
    UserManager::SaveEmailCredentials("ann@mail.test", "s3cret-pw");
    ScriptEmailLogin();
    BuildScreens();
    world.RunFor(0.5);
    // A second show during the wait must not start a second wait: both would be released together
    // below and send two sign-in requests instead of one.
    GlobalUIManager::Instance()->TryShowObject<PreloaderScreen>(true);
    world.RunFor(0.5);
    ASSERT_TRUE(CurrentIs<PreloaderScreen>());
    facebook->set_initialized(true);
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>(20));
    Settle(1);
    EXPECT_EQ(server.RequestsTo("POST", "/users/email/login").size(), 1u);
    EXPECT_EQ(attempts.size(), 1u);
}

}  // namespace
