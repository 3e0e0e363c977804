// The assembled app played end to end by the scripted player, one long road
// per test.
#include "accounts/CountryScreen.h"
#include "accounts/EmailSignInScreen.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/ProfileScreen.h"
#include "accounts/SettingsScreen.h"
#include "device/Services.h"
#include "device/SimulatedPhotoGallery.h"
#include "economy/DailyChallengeScreen.h"
#include "engine/Texture.h"
#include "game/GameModeScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "social/LeaderboardScreen.h"
#include "social/TournamentScreen.h"
#include "support/ImageFiles.h"
#include "ui/HomeScreen.h"

namespace {

class ScriptedRoad : public ScriptedAppFixture {};

// A new player: the tutorial, an e-mail account with the privacy consent,
// the home screen with the starting wallet, a tournament game paid with
// coins against a bot, the advertising consent, a whole question turn with a
// 50/50, and the choice of how to watch the result.
TEST_F(ScriptedRoad, ANewPlayerSignsUpAndPlaysAPaidTournamentTurnWithAPowerUp) {
    SignUpByEmail("first.road@example.com", "secret-123");
    player.WaitForCaption("@firstroad");
    player.WaitForCaption("500");

    EnterAPaidTournamentGameAgainstSlowJoe();
    PlayTurn();

    player.WaitForScreen<GameModeScreen>();
    player.WaitForCaption("How do you want to watch?");
    EXPECT_TRUE(player.Sees("Fight"));
}

// A tournament entry earned with a video: the rewarded ad plays, the server
// credits its coins, and the game against the chosen bot starts.
TEST_F(ScriptedRoad, APlayerEarnsATournamentEntryWithAVideo) {
    SignUpByEmail("video.road@example.com", "secret-789");
    player.Tap("Tournament");
    player.WaitForScreen<TournamentScreen>();
    player.Tap("Watch & play");
    player.WaitForPopup("Play with JOE");
    player.Tap("Average Joe");
    PlayTurn();
    player.WaitForScreen<GameModeScreen>();
}

// A sign-up cut off by a lost connection, before the account was made (the
// registration itself) or after (the score that follows): the connection
// popup's "Try again" finishes it, registering the address once only.
struct InterruptedSignUpCase {
    const char* name;
    const char* lostPath;
    std::size_t registrations;
    std::size_t signIns;
};

class InterruptedSignUp : public ScriptedAppFixture,
                          public ::testing::WithParamInterface<InterruptedSignUpCase> {};

TEST_P(InterruptedSignUp, TryAgainFinishesItWithOneAccount) {
    const InterruptedSignUpCase& lost = GetParam();
    ToTheEmailSignUp();
    localserver::ServerAnswer dropped = localserver::ServerAnswer::Json(200, "{}");
    dropped.dropConnection = true;
    server.router().Add("*", lost.lostPath, [dropped](const localserver::ReceivedRequest&) {
        return dropped;
    });
    player.ExpectErrorPopup("connection_error_popup");
    player.Type("E-mail address", "interrupted.road@example.com");
    player.Type("Password", "secret-654");
    player.TapIn("Privacy", "Toggle");
    player.Tap("Register");
    player.WaitForPopup("Connection issue");
    server.router().Remove("*", lost.lostPath);
    player.Tap("Try again");
    player.WaitForScreen<HomeScreen>();
    PutOffTheFirstGame();
    player.WaitForCaption("@interruptedroad");
    EXPECT_EQ(server.log().CountOf("POST", "/users/email"), lost.registrations);
    EXPECT_EQ(server.log().CountOf("POST", "/users/email/login"), lost.signIns);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, InterruptedSignUp,
    ::testing::Values(InterruptedSignUpCase{"BeforeTheAccount", "/users/email", 2, 0},
                      InterruptedSignUpCase{"AfterTheAccount", "/score", 1, 1}),
    [](const ::testing::TestParamInfo<InterruptedSignUpCase>& info) { return info.param.name; });

// A password too short for an account is told in an alert on the screen,
// and nothing is sent; the form keeps the address, and a longer password
// registers.
TEST_F(ScriptedRoad, ATooShortPasswordIsToldInAnAlertAndNothingIsSent) {
    ToTheEmailSignUp();
    player.Type("E-mail address", "short.password@example.com");
    player.Type("Password", "12345");
    player.TapIn("Privacy", "Toggle");
    player.Tap("Register");
    player.WaitForPopup("Password error");
    EXPECT_TRUE(player.SeesPopup("Your password needs to be between 6 and 48 characters."));
    player.Tap("Ok");
    player.WaitUntil("the alert closed", [this] { return !player.SeesPopup("Password error"); });
    EXPECT_EQ(server.log().CountOf("POST", "/users/email"), 0u);

    player.WaitForCaption("short.password@example.com");
    player.Type("Password", "123456");
    player.Tap("Register");
    player.WaitForScreen<HomeScreen>();
    EXPECT_EQ(server.log().CountOf("POST", "/users/email"), 1u);
}

// A player's own corner: the daily challenge, the settings, signing out and
// back in by e-mail, each leaderboard tab, then the profile: a new name, a country and a photo from
// the gallery as the avatar.
TEST_F(ScriptedRoad, APlayerLooksAroundThenSignsOutAndBackIn) {
    SignUpByEmail("fourth.road@example.com", "secret-456");

    player.Tap("Daily challenge");
    player.WaitForScreen<DailyChallengeScreen>();
    player.WaitForCaption("Daily game");
    player.Tap("Close");
    player.WaitForScreen<HomeScreen>();
    PutOffTheFirstGame();

    player.Tap("Settings");
    player.WaitForScreen<SettingsScreen>();
    player.Tap("Sign out");
    player.WaitForScreen<LoginScreen>();
    FromTheChoiceToTheEmailSignIn();
    player.Type("E-mail address", "fourth.road@example.com");
    player.Type("Password", "secret-456");
    player.Tap("Sign in");
    player.WaitForScreen<HomeScreen>();
    PutOffTheFirstGame();
    player.WaitForCaption("@fourthroad");

    // Each leaderboard tab lists the player.
    player.Tap("Ranks");
    player.WaitForScreen<LeaderboardScreen>();
    for (const char* tab : {"Local", "Friends", "World"}) {
        player.Tap(tab);
        player.Settle();
        player.WaitForCaption("@fourthroad");
    }
    player.Tap("Back");
    player.WaitForScreen<HomeScreen>();
    PutOffTheFirstGame();

    player.Tap("Settings");
    player.WaitForScreen<SettingsScreen>();
    player.Tap("Profile");
    player.WaitForScreen<ProfileScreen>();
    player.Type("Name", "Fourth Road");
    player.Tap("Country");
    player.WaitForScreen<CountryScreen>();
    player.Tap("United Kingdom");
    player.Tap("Confirm");
    player.WaitForScreen<ProfileScreen>();
    player.WaitForCaption("United Kingdom");

    // The person picks a photo in the phone's gallery.
    engine::Texture photo(60, 40, engine::Color(0.2f, 0.6f, 0.9f, 1));
    const std::string photoPath = world.dataPath() + "/gallery/me.png";
    testsupport::WriteFileBytes(photoPath, photo.EncodeToPNG());
    device::Services::Use<device::PhotoGallery, device::SimulatedPhotoGallery>().ScriptPick(
        {photoPath});
    player.Tap("Picture");
    player.WaitUntil("the picked photo as the avatar", [this] {
        return !player.SeesCaption("+") && !player.Sees("+");
    });
    player.Settle();
}

}  // namespace
