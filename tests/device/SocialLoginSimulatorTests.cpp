/*
 * Drives the simulated Facebook and Apple sign-in clients with scripted answers and checks when
 * and in what order callbacks arrive. Neither client calls back from inside the request. Facebook
 * answers once a frame has run, while Apple holds its answers until Update is called. A test
 * therefore scripts first, makes its requests, checks that nothing has arrived, and then advances
 * the frame or the pump.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/SimulatedAppleSignIn.h"
#include "device/SimulatedFacebookClient.h"
#include "support/TestWorld.h"

namespace {

class SocialLoginSimulatorTest : public testsupport::WorldTest {};

TEST_F(SocialLoginSimulatorTest, FacebookAnswersInALaterFrameInScriptOrder) {
    device::SimulatedFacebookClient facebook;
    bool initialised = false;
    facebook.Init([&] { initialised = true; });
    EXPECT_FALSE(initialised);
    world.RunFrames(1);
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(facebook.IsInitialized());

    facebook.ScriptLoginFailure("offline");
    facebook.ScriptLoginSuccess(
        {"tok", "fb-1", std::chrono::system_clock::now() + std::chrono::hours(1)});
    std::vector<device::FacebookClient::LoginResult> results;
    auto collect = [&](device::FacebookClient::LoginResult result) { results.push_back(result); };
    facebook.LogInWithReadPermissions({"email"}, collect);
    facebook.LogInWithReadPermissions({"email"}, collect);
    // Two answers are scripted for three dialogs: the first takes the failure, the second the
    // success, and this one finds the script empty.
    facebook.LogInWithReadPermissions({"email"}, collect);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(facebook.dialogOpen());
    world.RunFrames(1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].error, "offline");
    EXPECT_FALSE(results[1].cancelled);
    EXPECT_TRUE(results[1].error.empty());
    EXPECT_TRUE(results[2].cancelled) << "unscripted dialogs are cancelled";
    // The token from the second dialog survives the third one's cancellation; LogOut below is what
    // clears it.
    ASSERT_TRUE(facebook.IsLoggedIn());
    EXPECT_EQ(facebook.CurrentAccessToken()->userId, "fb-1");
    facebook.LogOut();
    EXPECT_FALSE(facebook.CurrentAccessToken().has_value());
}

TEST_F(SocialLoginSimulatorTest, FailedFacebookInitReportsNotInitialised) {
    device::SimulatedFacebookClient facebook;
    facebook.set_initSucceeds(false);
    bool done = false;
    facebook.Init([&] { done = true; });
    world.RunFrames(1);
    // The callback runs on failure too, so it means that the attempt is over; IsInitialized tells
    // how it went.
    EXPECT_TRUE(done);
    EXPECT_FALSE(facebook.IsInitialized());
}

TEST_F(SocialLoginSimulatorTest, AppleAnswersOnlyThroughThePump) {
    using Apple = device::AppleSignIn;
    device::SimulatedAppleSignIn apple;
    // Unsupported does not mean inert: the scripted calls below still get their answers.
    EXPECT_FALSE(apple.IsSupported()) << "a desktop has no Sign in with Apple";
    Apple::Credential credential;
    credential.user = "apple-1";
    apple.ScriptSignIn(credential);
    apple.ScriptCredentialState(Apple::Error{Apple::ErrorCode::Failed, "no state"});

    std::vector<std::string> events;
    apple.LoginWithAppleId(
        {true, true}, "", "",
        [&](const Apple::Credential& c) { events.push_back("credential " + c.user); },
        [&](const Apple::Error&) { events.push_back("error"); });
    apple.GetCredentialState(
        "apple-1", [&](Apple::CredentialState) { events.push_back("state"); },
        [&](const Apple::Error& e) {
            events.push_back(std::string("state error ") + Apple::ToString(e.code));
        });
    // The scripted credential has gone to LoginWithAppleId, so this request ends as cancelled.
    apple.QuickLogin([&](const Apple::Credential&) { events.push_back("quick"); },
                     [&](const Apple::Error& e) {
                         events.push_back(std::string("quick ") + Apple::ToString(e.code));
                     });
    // Has to be set before RevokeCredentials for this test to see the text; the notice queues
    // behind the three answers.
    apple.SetCredentialsRevokedCallback([&](const std::string& text) { events.push_back(text); });
    apple.RevokeCredentials("revoked");
    // Frames alone deliver nothing, unlike with the Facebook client, so a game has to call Update
    // itself.
    world.RunFrames(2);
    EXPECT_TRUE(events.empty()) << "nothing arrives without Update";
    apple.Update();
    EXPECT_EQ(events, (std::vector<std::string>{"credential apple-1", "state error Failed",
                                                "quick Canceled", "revoked"}));
    // The query is recorded even though its answer was an error.
    EXPECT_EQ(apple.stateQueries(), std::vector<std::string>{"apple-1"});
}

}  // namespace
