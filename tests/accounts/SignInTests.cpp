/*
 * Drives sign-in by e-mail, Facebook and Apple, the silent sign-in, and the linking of Facebook to
 * a signed-in player, with scripted answers from the server and the Facebook client. A test
 * scripts the answers first, then calls the manager, then runs the world until the expected number
 * of outcomes has gathered in attempts. After that it checks what the outcome left behind, such as
 * the player record, stored credentials, consent, requests, events and log. The attempts list
 * keeps growing within a test, so a second sign-in waits for two entries unless the list was
 * cleared.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/AccountsFixture.h"
#include "accounts/AppleAuthenticationManager.h"
#include "accounts/EmailCredentials.h"
#include "accounts/PermissionManager.h"
#include "data/UserFullData.h"
#include "device/ConsentStore.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "ui/ProgressUIManager.h"

namespace {

using Clock = std::chrono::system_clock;

device::SaveGameStore& Store() {
    return device::Services::Get<device::SaveGameStore>();
}

// Token text and user id are fixed and only the expiry varies, so a test picks a live or an
// expired token by the time it passes: an hour ahead signs in, an hour back counts as expired.
device::FacebookClient::AccessToken FacebookToken(Clock::time_point expiry) {
    return {"fb-access-tok", "fb-user-9", expiry};
}

// Adds nothing to the fixture; it gives these tests their own suite name and a base for the two
// parameterised fixtures further down.
class SignInTest : public AccountsFixture {};

// Follows one e-mail sign-in from the call to the broadcast. The answers have to be scripted
// before LoginWithEmail, and nothing can be read from attempts until the world has run.
TEST_F(SignInTest, EmailSignInLoadsWalletScoreAndBotsThenBroadcasts) {
    std::vector<float> progress;
    manager->UpdateProgressDelegate = [&](float value) { progress.push_back(value); };
    ScriptEmailLogin();

    manager->LoginWithEmail("ann@mail.test", "s3cret-pw");
    EXPECT_TRUE(attempts.empty()) << "the outcome comes after the call has returned";
    ASSERT_TRUE(RunUntilAttempts(1));

    const Attempt& attempt = attempts[0];
    EXPECT_EQ(attempt.type, LoginType::Email);
    EXPECT_EQ(attempt.response.Result, Internal::Completed);
    EXPECT_FALSE(attempt.response.Data.has_value());
    EXPECT_EQ(attempt.response.ServerResponse.ResponseApiData.Code, 200);

    // Progress comes four times in steps of one third, so the last value is 4/3 and a listener has
    // to cope with more than 1. The count is asserted first because indexing a shorter vector
    // would be undefined.
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress[0], 1.0f / 3);
    EXPECT_FLOAT_EQ(progress[1], 2.0f / 3);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
    EXPECT_FLOAT_EQ(progress[3], 4.0f / 3);

    // Exactly one broadcast may go out for one sign-in; the assertion also guards the indexed
    // reads that follow.
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(broadcasts[0], std::make_pair(std::string("me-1"), true));
    EXPECT_EQ(broadcastFrames[0], attempt.frame) << "attempt and broadcast in one frame";

    const auto& player = UserManager::PlayerData();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->access_token, "acc-tok-1");
    EXPECT_TRUE(player->user->IsPlayer);
    ASSERT_NE(player->Currencies(), nullptr);
    EXPECT_EQ(player->Currencies()->coins, 120);
    ASSERT_NE(player->Score(), nullptr);
    EXPECT_EQ(player->Score()->wins, 3);
    // Shared pointers compare by address, so the directory must hand out the very object the
    // player data holds; an equal copy would fail.
    EXPECT_EQ(UserManager::GetUser("me-1"), player->user);
    EXPECT_EQ(UserManager::UsersDictionary().at("b1")->name, "Slow Joe");

    // The wallet request follows the sign-in, and each step waits for the last.
    const auto requests = server.requests();
    // At least four, since more requests may follow; the order is fixed for the first four.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].Line(), "POST /users/email/login");
    EXPECT_EQ(requests[1].Line(), "GET /users/me-1/state");
    EXPECT_EQ(requests[2].Line(), "GET /score");
    EXPECT_EQ(requests[3].Line(), "GET /bots");
    // The token in this header comes out of the sign-in answer, so the state request cannot be
    // sent before that answer has been read.
    EXPECT_EQ(requests[1].Header("Authorization"), "Bearer acc-tok-1");

    EXPECT_TRUE(PermissionManager::IsGeneralConsentAccepted());
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"login"});
    // A plain sign-in sends no attribution event, while a newly created account sends one, as the
    // sign-up test checks.
    EXPECT_EQ(recorders.attribution->Count("event"), 0);
}

// Reads the stored login in two ways: a plain Load under the key must find nothing, while
// GetEmailLoginCredentials must return both address and password. Code that reads the entry
// therefore has to go through the user manager.
TEST_F(SignInTest, StoredEmailLoginIsProtectedAndNeverLogged) {
    SignInByEmail();
    EXPECT_TRUE(UserManager::HasEmailLoginCredentials());
    EXPECT_FALSE(Store().Load(UserManager::EMAIL_CREDENTIALS_KEY).has_value())
        << "readable only as a protected entry";
    auto stored = UserManager::GetEmailLoginCredentials();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Email, "ann@mail.test");
    EXPECT_EQ(stored->Password, "s3cret-pw");
    // Searches line by line rather than once over the whole log, so that a failure prints the line
    // that holds the password or token.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("s3cret-pw"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("acc-tok-1"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("ref-tok-1"), std::string::npos) << line.text;
    }
}

// Rows are filled by position, so the two flags must stay in this order: whether the account is
// created or signed in to, then whether its login is expected in the store.
struct TestAddressCase {
    const char* name;
    bool signUp;
    bool stored;
};

class TestAddressTable : public SignInTest,
                         public ::testing::WithParamInterface<TestAddressCase> {};

// Uses the manager's default address for both routes. Signing up with it stores the login, while
// signing in with it stores nothing, unlike a sign-in with another address, which does store it.
TEST_P(TestAddressTable, TestAccountIsStoredOnlyBySignUp) {
    manager->_defaultEmail = "dev@mail.test";
    // Both routes are scripted whichever row runs; the row decides which of the two gets called.
    server.Script("POST", "/users/email", ServerAnswer::Json(201, PlayerAnswer("me-1")));
    ScriptEmailLogin();
    if (GetParam().signUp)
        manager->RegisterWithEmail("dev@mail.test", "pw");
    else
        manager->LoginWithEmail("dev@mail.test", "pw");
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(UserManager::HasEmailLoginCredentials(), GetParam().stored);
    EXPECT_EQ(UserManager::DefaulTestEmail(), "dev@mail.test");
}

// The lambda turns the row's name into the test's suffix, so names must be unique and made of
// letters and digits, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Cases, TestAddressTable,
                         ::testing::Values(TestAddressCase{"SignIn", false, false},
                                           TestAddressCase{"SignUp", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 201 status is what sets this apart from a sign-in: the record is marked as new, and the
// attribution, Facebook and design events for a registration go out instead of the "login" event.
TEST_F(SignInTest, CreatedAnswerMarksANewUserAndSendsTheSignUpEvents) {
    server.Script("POST", "/users/email", ServerAnswer::Json(201, PlayerAnswer("me-1")));
    manager->RegisterWithEmail("ann@mail.test", "pw");
    ASSERT_TRUE(RunUntilAttempts(1));
    ASSERT_EQ(attempts[0].response.Result, Internal::Completed);
    EXPECT_TRUE(UserManager::PlayerData()->IsNewUser);
    ASSERT_EQ(recorders.attribution->Count("event"), 1);
    EXPECT_EQ(recorders.attribution->Named("event")[0].at("token"), "xu7mde");
    ASSERT_EQ(facebook->appEvents().size(), 1u);
    EXPECT_EQ(facebook->appEvents()[0].name, "signup");
    EXPECT_EQ(facebook->appEvents()[0].parameters.at("type"), "Email");
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"registration"});
    EXPECT_FALSE(log.Contains("acc-tok-1"));
}

// A 401 answer has to undo the consent and leave neither credentials nor player data behind. No
// broadcast may go out either, because nobody has been signed in.
TEST_F(SignInTest, RefusedSignInRevokesTheConsentAndStoresNothing) {
    // Granted beforehand so that the check for a missing consent proves it was revoked, not that
    // it was never given.
    PermissionManager::GrantGeneralConsent();
    ScriptEmailLogin(401, R"({"error": "unauthorized", "message": "Wrong password"})");
    manager->LoginWithEmail("ann@mail.test", "wrong");
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(attempts[0].response.Result, Internal::NetworkError);
    EXPECT_EQ(attempts[0].response.MessageInReadableFormat,
              "Couldn't login to API using credentials");
    EXPECT_EQ(attempts[0].response.ServerResponse.ResponseApiData.Code, 401);
    EXPECT_FALSE(PermissionManager::IsGeneralConsentAccepted());
    EXPECT_FALSE(UserManager::HasEmailLoginCredentials());
    EXPECT_EQ(UserManager::PlayerData(), nullptr);
    EXPECT_TRUE(broadcasts.empty());
}

// Status 200 with a body that cannot be used counts as an internal error, not a network error.
// Unlike a refusal, it leaves the consent standing.
TEST_F(SignInTest, UnreadableSignInAnswerIsAnInternalErrorWithTheConsentKept) {
    // The first body fails as JSON; the second is valid JSON with a token but no user, so it gets
    // further before it is turned down.
    for (const char* body : {"not json", R"({"access_token": "acc-tok-1"})"}) {
        // Without this the second round would find the first round's outcome, return from the wait
        // at once and check the wrong attempt.
        attempts.clear();
        ScriptEmailLogin(200, body);
        manager->LoginWithEmail("ann@mail.test", "pw");
        ASSERT_TRUE(RunUntilAttempts(1)) << body;
        EXPECT_EQ(attempts[0].response.Result, Internal::InternalError) << body;
        EXPECT_EQ(attempts[0].response.MessageInReadableFormat, "Couldn't parse user data");
        EXPECT_TRUE(PermissionManager::IsGeneralConsentAccepted());
        EXPECT_EQ(UserManager::PlayerData(), nullptr);
    }
    EXPECT_FALSE(log.Contains("acc-tok-1"));
}

// Valid e-mail credentials are stored on purpose: an expired Facebook token must end the silent
// sign-in outright and log Facebook out, not fall through to the next source.
TEST_F(SignInTest, ExpiredFacebookTokenEndsTheSilentSignIn) {
    UserManager::SaveEmailCredentials("ann@mail.test", "pw");
    facebook->SetSignedInAccount(FacebookToken(Clock::now() - std::chrono::hours(1)));
    EXPECT_FALSE(manager->TrySilentAuthentication());
    EXPECT_FALSE(facebook->IsLoggedIn());
    EXPECT_TRUE(log.Contains("Facebook token expired! Silent login is impossible."));
    // Gives a wrongly started request time to reach the server; counting at once could miss it.
    Settle();
    EXPECT_EQ(server.requestCount(), 0u) << "the e-mail credentials are not tried";
}

// Goes from the lowest rank to the highest. Each stage adds a source that must win over the ones
// tried before, and the type of the newest attempt shows which was used. Attempts survive the
// sign-outs, so the waits count 1, 2 and 3.
TEST_F(SignInTest, SilentSignInPrefersFacebookThenEmailThenApple) {
    auto appleData = std::make_shared<AppleLoginData>();
    appleData->UserId = "apple-1";
    AppleAuthenticationManager::set_AppleCredentials(appleData);
    AppleAuthenticationManager::AppleCredentials()->set_RefreshToken("apple-ref");
    // Makes sure the Apple token is tried because no e-mail login exists, which the first stage
    // depends on.
    EXPECT_FALSE(UserManager::HasEmailLoginCredentials());
    server.Script("POST", "/users/appleid/refresh", ServerAnswer::Json(200, PlayerAnswer("me-1")));
    ASSERT_TRUE(manager->TrySilentAuthentication());
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(attempts[0].type, LoginType::Apple);
    // The body is compared as raw text, so the two-space indent and line breaks are part of the
    // check, not just the field and its value.
    EXPECT_EQ(server.RequestsTo("POST", "/users/appleid/refresh")[0].body,
              "{\n  \"refresh_token\": \"apple-ref\"\n}");
    UserManager::ClientLogout(false);

    // Stored e-mail credentials come before the Apple token.
    UserManager::SaveEmailCredentials("ann@mail.test", "pw");
    ScriptEmailLogin();
    ASSERT_TRUE(manager->TrySilentAuthentication());
    ASSERT_TRUE(RunUntilAttempts(2));
    EXPECT_EQ(attempts[1].type, LoginType::Email);
    UserManager::ClientLogout(false);

    // A signed-in Facebook account comes first.
    facebook->SetSignedInAccount(FacebookToken(Clock::now() + std::chrono::hours(1)));
    server.Script("POST", "/users/facebook", ServerAnswer::Json(200, PlayerAnswer("me-1")));
    ASSERT_TRUE(manager->TrySilentAuthentication());
    ASSERT_TRUE(RunUntilAttempts(3));
    EXPECT_EQ(attempts[2].type, LoginType::Facebook);
    EXPECT_EQ(server.RequestsTo("POST", "/users/facebook")[0].body,
              "{\n  \"facebook_access_token\": \"fb-access-tok\"\n}");
    EXPECT_FALSE(log.Contains("fb-access-tok"));
}

// With no source at all the call must return false at once and produce no attempt, so a caller has
// to act on the return value instead of waiting for an outcome.
TEST_F(SignInTest, NothingStoredMeansNoSilentSignIn) {
    EXPECT_FALSE(manager->TrySilentAuthentication());
    Settle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(attempts.empty());
}

// Plays the dialog twice. LoginWithFacebook, with nobody signed in, posts to /users/facebook;
// FacebookConnect, with a player present, posts to /users/facebook/connect and updates the
// existing record.
TEST_F(SignInTest, FacebookDialogSignsInOrLinksByWhetherAPlayerIsSignedIn) {
    server.Script("POST", "/users/facebook", ServerAnswer::Json(200, PlayerAnswer("me-1")));
    facebook->ScriptLoginSuccess(FacebookToken(Clock::now() + std::chrono::hours(2)));
    manager->LoginWithFacebook();
    EXPECT_TRUE(manager->requestingFacebookLogin());
    EXPECT_TRUE(ProgressUIManager::Instance()->IsActive()) << "the overlay covers the dialog";
    ASSERT_TRUE(RunUntilAttempts(1));
    // The overlay outlasts the outcome, so the world runs on for a while before it is expected to
    // be gone.
    Settle(1.5);
    EXPECT_FALSE(ProgressUIManager::Instance()->IsActive()) << "the loading's end hides it";
    EXPECT_EQ(attempts[0].response.Result, Internal::Completed);
    ASSERT_EQ(facebook->loginRequests().size(), 1u);
    EXPECT_EQ(facebook->loginRequests()[0],
              (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    EXPECT_FALSE(manager->requestingFacebookLogin());

    server.Script(
        "POST", "/users/facebook/connect",
        ServerAnswer::Json(200, R"({"id": "me-1", "name": "Ann B", "facebook_connected": true})"));
    int dataUpdates = 0;
    // Subscribed after the sign-in, so the count covers the link alone, which must raise exactly
    // one update.
    UserManager::PlayerData()->user->OnDataUpdate += [&] { ++dataUpdates; };
    facebook->ScriptLoginSuccess(FacebookToken(Clock::now() + std::chrono::hours(2)));
    manager->FacebookConnect();
    ASSERT_TRUE(RunUntilAttempts(2));
    EXPECT_EQ(attempts[1].response.Result, Internal::Completed);
    // Still one: linking must not sign in a second time through the first address.
    EXPECT_EQ(server.RequestsTo("POST", "/users/facebook").size(), 1u);
    ASSERT_EQ(server.RequestsTo("POST", "/users/facebook/connect").size(), 1u);
    EXPECT_EQ(UserManager::PlayerData()->user->name, "Ann B");
    EXPECT_TRUE(UserManager::PlayerData()->user->facebook_connected);
    EXPECT_EQ(dataUpdates, 1);
    // The whole list is compared, so an extra, missing or reordered event fails as well.
    EXPECT_EQ(Progressions(),
              (std::vector<std::string>{"Start auth_facebook_login", "Start auth_facebook_login",
                                        "Complete auth_facebook_login"}));
}

// One way a link can fail and what the player should be told. The last flag is about the Facebook
// session, not the player, who stays signed in in every row.
struct LinkFailureCase {
    const char* name;
    int status;
    const char* body;
    bool dropConnection;
    InternalResponse::InternalResult result;
    const char* message;
    bool loggedOut;
};

class LinkFailureTable : public SignInTest,
                         public ::testing::WithParamInterface<LinkFailureCase> {};

// Signs in by e-mail first, as a link needs a player, then lets the connect request fail in the
// row's way. The result, the message and the state of the Facebook session must follow from the
// cause.
TEST_P(LinkFailureTable, RefusedLinkAnswersByItsCause) {
    const LinkFailureCase& c = GetParam();
    SignInByEmail();
    // Drops the e-mail sign-in's own outcome, so that index 0 is the link.
    attempts.clear();
    ServerAnswer answer = ServerAnswer::Json(c.status, c.body);
    answer.dropConnection = c.dropConnection;
    server.Script("POST", "/users/facebook/connect", answer);
    facebook->ScriptLoginSuccess(FacebookToken(Clock::now() + std::chrono::hours(2)));
    manager->FacebookConnect();
    ASSERT_TRUE(RunUntilAttempts(1, 40));
    EXPECT_EQ(attempts[0].response.Result, c.result);
    EXPECT_EQ(attempts[0].response.MessageInReadableFormat, c.message);
    EXPECT_EQ(facebook->IsLoggedIn(), !c.loggedOut);
    EXPECT_NE(UserManager::PlayerData(), nullptr) << "the player stays signed in";
}

// Only the 409 row expects Facebook to be logged out, as that account already belongs to another
// user. The dropped connection carries status 200 and a readable body, so its error can come from
// nothing but the lost connection.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkFailureTable,
    ::testing::Values(
        LinkFailureCase{"Conflict", 409, "{}", false,
                        InternalResponse::InternalResult::NotAvailable,
                        "There is a user connected to the same Facebook account already!", true},
        LinkFailureCase{"Refused", 400, "{}", false, InternalResponse::InternalResult::NetworkError,
                        "Couldn't authenticate to API using Facebook credentials", false},
        LinkFailureCase{"NoConnection", 200, "{\"id\": \"me-1\"}", true,
                        InternalResponse::InternalResult::NetworkError,
                        "Couldn't connect API due to bad connection.", false},
        LinkFailureCase{"UnreadableBody", 200, "not json", false,
                        InternalResponse::InternalResult::InternalError, "Couldn't parse user data",
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancelling and failing both end before the server is asked, yet differ in result: a cancel gives
// Canceled with a fixed message, a failure gives NetworkError with the client's own text.
TEST_F(SignInTest, ClosedFacebookDialogAnswersWithoutAServerResponse) {
    PermissionManager::GrantGeneralConsent();
    // The scripted answers are used up in order, so the first login gets the cancel and the second
    // the failure.
    facebook->ScriptLoginCancel();
    facebook->ScriptLoginFailure("Network unreachable");
    manager->LoginWithFacebook();
    ASSERT_TRUE(RunUntilAttempts(1));
    manager->LoginWithFacebook();
    ASSERT_TRUE(RunUntilAttempts(2));

    EXPECT_EQ(attempts[0].response.Result, Internal::Canceled);
    EXPECT_EQ(attempts[0].response.MessageInReadableFormat,
              "Facebook login attempt been canceled by user");
    EXPECT_EQ(attempts[1].response.Result, Internal::NetworkError);
    EXPECT_EQ(attempts[1].response.MessageInReadableFormat, "Network unreachable");
    EXPECT_EQ(attempts[1].response.ServerResponse.Result, Result::Undefined);
    EXPECT_FALSE(PermissionManager::IsGeneralConsentAccepted());
    // Other crash entries may be recorded too, so the loop looks for one match among them instead
    // of relying on a position.
    bool crashLogged = false;
    for (const auto& call : recorders.backEnd->Named("crash_log"))
        crashLogged |= call.at("text") == "Facebook login error: Network unreachable";
    EXPECT_TRUE(crashLogged);
    Settle();
    EXPECT_EQ(server.requestCount(), 0u);
}

// No dialog answer is scripted, so the login stays open and the flag stays set. Pausing and
// resuming the app must clear it, or the manager would go on waiting for a dialog that is gone.
TEST_F(SignInTest, ResumeAfterAnUnansweredDialogClearsTheFlag) {
    manager->LoginWithFacebook();
    EXPECT_TRUE(manager->requestingFacebookLogin());
    engine::World::Require().SetApplicationPaused(true);
    engine::World::Require().SetApplicationPaused(false);
    EXPECT_FALSE(manager->requestingFacebookLogin());
}

// UpdateEmailCredentials is given just the password and takes the address from the player record,
// so the stored pair changes from the old address to the new one in the same step.
TEST_F(SignInTest, PasswordChangeStoresThePlayersCurrentAddress) {
    SignInByEmail();
    // The profile changed the address; the stored login keeps the old one.
    UserManager::PlayerData()->user->email = "new@mail.test";
    EXPECT_EQ(UserManager::GetEmailLoginCredentials()->Email, "ann@mail.test");
    UserManager::UpdateEmailCredentials("n3w-pw");
    auto stored = UserManager::GetEmailLoginCredentials();
    EXPECT_EQ(stored->Email, "new@mail.test");
    EXPECT_EQ(stored->Password, "n3w-pw");
}

}  // namespace
