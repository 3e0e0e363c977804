/*
 * Follows a sign-in past the login call, through the loading of wallet, score and bots, and then
 * the ways a session ends. The table runs one failing loading step per case and checks that the
 * attempt ends with that step's response, without a broadcast or an analytics event. The later
 * tests cover a local sign-out that keeps or deletes the stored logins, the sign-out that first
 * tells the server, and the deletion of the account. Many checks are about order, in particular
 * whether the player's record still exists when listeners or callbacks run.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/AccountsFixture.h"
#include "accounts/AppleAuthenticationManager.h"
#include "accounts/PermissionManager.h"
#include "data/UserFullData.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"

namespace {

// Adds nothing to the base; it gives these tests their own suite name and the table below
// something to derive from.
class LoadingTest : public AccountsFixture {};

struct FailingStepCase {
    // Becomes part of the generated test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* method;
    const char* path;
    int status;
    const char* body;
    // How often progress is reported before the attempt ends. It grows with the position of the
    // failing step: 1 for the wallet, 2 for the score, 3 for the bots.
    std::size_t progressReports;
    InternalResponse::InternalResult result;
    const char* message;
};

class FailingStepTable : public LoadingTest,
                         public ::testing::WithParamInterface<FailingStepCase> {};

TEST_P(FailingStepTable, FailedStepEndsTheAttemptWithItsResponse) {
    const FailingStepCase& c = GetParam();
    server.Script(c.method, c.path, ServerAnswer::Json(c.status, c.body));
    std::vector<float> progress;
    manager->UpdateProgressDelegate = [&](float value) { progress.push_back(value); };
    ScriptEmailLogin();
    manager->LoginWithEmail("ann@mail.test", "pw");
    ASSERT_TRUE(RunUntilAttempts(1));
    // Waits on after the first report, so the size check below would also catch a second report
    // for the same attempt.
    Settle();

    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].response.Result, c.result);
    EXPECT_EQ(attempts[0].response.MessageInReadableFormat, c.message);
    EXPECT_EQ(attempts[0].response.ServerResponse.ResponseApiData.Code, c.status)
        << "the failing step's own answer";
    EXPECT_EQ(progress.size(), c.progressReports);
    // Listeners hear nothing of a sign-in that failed while loading, so there is no sign-out
    // broadcast to expect either.
    EXPECT_TRUE(broadcasts.empty());
    EXPECT_TRUE(DesignEvents().empty());
    const auto& player = UserManager::PlayerData();
    ASSERT_NE(player, nullptr) << "the record stays until the next sign-in or a sign-out";
    // The record exists but is not marked as the player, so code that finds PlayerData set cannot
    // conclude that someone is signed in.
    EXPECT_FALSE(player->user->IsPlayer);
    EXPECT_TRUE(PermissionManager::IsGeneralConsentAccepted());
    // The wallet is loaded before the score, so a score failure must leave it in place. The path
    // is turned into a std::string because comparing two char pointers would compare addresses.
    if (std::string(c.path) == "/score") {
        EXPECT_NE(player->Currencies(), nullptr) << "the wallet loaded before stays";
    }
}

// A step appears twice: with a refused request, which reads as NetworkError, and with status 200
// and a body of the wrong shape, which reads as InternalError. The body {"bots": 1} is valid JSON
// and still fails, because the type of the member matters too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingStepTable,
    ::testing::Values(FailingStepCase{"Wallet", "GET", "/users/{id}/state", 500, "{}", 1,
                                      InternalResponse::InternalResult::NetworkError,
                                      "Couldn't load user currencies"},
                      FailingStepCase{"WalletBody", "GET", "/users/{id}/state", 200, "[1, 2]", 1,
                                      InternalResponse::InternalResult::InternalError,
                                      "Couldn't parse currency data"},
                      FailingStepCase{"Score", "GET", "/score", 404, "{}", 2,
                                      InternalResponse::InternalResult::NetworkError,
                                      "Couldn't load score data"},
                      FailingStepCase{"ScoreBody", "GET", "/score", 200, "oops", 2,
                                      InternalResponse::InternalResult::InternalError,
                                      "Couldn't parse score data"},
                      FailingStepCase{"Bots", "GET", "/bots", 400, "{}", 3,
                                      InternalResponse::InternalResult::NetworkError,
                                      "Couldn't load bot data from API"},
                      FailingStepCase{"BotsBody", "GET", "/bots", 200, "{\"bots\": 1}", 3,
                                      InternalResponse::InternalResult::InternalError,
                                      "Couldn't parse and initialize bots data"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, TimedOutScoreReadsAsAConnectionError) {
    ServerAnswer dropped = ServerAnswer::Json(200, "{\"wins\": 1}");
    dropped.dropConnection = true;
    server.Script("GET", "/score", dropped);
    ScriptEmailLogin();
    manager->LoginWithEmail("ann@mail.test", "pw");
    // The limit is far longer than in the other tests, as the attempt ends only when the client
    // has given up on the dropped connection.
    ASSERT_TRUE(RunUntilAttempts(1, 40));
    EXPECT_TRUE(attempts[0].response.HasConnectionError());
}

TEST_F(LoadingTest, SecondSignInOfTheRunFindsTheBotsLoaded) {
    SignInByEmail("me-1");
    UserManager::ClientLogout(true);
    SignInByEmail("me-2");
    // The bot list outlives the sign-out: two sign-ins, one request.
    EXPECT_EQ(server.RequestsTo("GET", "/bots").size(), 1u);
    EXPECT_EQ(broadcasts, (std::vector<std::pair<std::string, bool>>{
                              {"me-1", true}, {"me-1", false}, {"me-2", true}}));
}

TEST_F(LoadingTest, LocalSignOutKeepsOrDeletesTheStoredLogins) {
    SignInByEmail();
    auto appleData = std::make_shared<AppleLoginData>();
    appleData->UserId = "apple-1";
    appleData->Email = "ann@icloud.test";
    AppleAuthenticationManager::set_AppleCredentials(appleData);
    AppleAuthenticationManager::AppleCredentials()->set_RefreshToken("apple-ref");
    // The token runs out an hour from now, so the Facebook login counts as valid for the whole
    // test.
    facebook->SetSignedInAccount(
        {"fb-tok", "fb-1", std::chrono::system_clock::now() + std::chrono::hours(1)});
    // A shared pointer of its own lets the test recognise the record after PlayerData has been
    // cleared.
    std::shared_ptr<UserData> user = UserManager::PlayerData()->user;
    bool recordIntactDuringBroadcast = false;
    UserManager::OnUserAuthChange += [&](std::shared_ptr<UserFullData> player, bool signedIn) {
        // During the broadcast the listener still gets the full record, but IsPlayer is already
        // false. The record is dropped afterwards, so a listener can still ask who has signed out.
        if (!signedIn)
            recordIntactDuringBroadcast = player && player->user == user && !user->IsPlayer;
    };

    // With false, the consent and the current player go, while the email, Apple and Facebook
    // logins stay for a later sign-in.
    UserManager::ClientLogout(false);
    EXPECT_TRUE(recordIntactDuringBroadcast);
    EXPECT_EQ(UserManager::PlayerData(), nullptr);
    EXPECT_FALSE(PermissionManager::IsGeneralConsentAccepted());
    EXPECT_TRUE(UserManager::HasEmailLoginCredentials());
    EXPECT_TRUE(AppleAuthenticationManager::CanLoginUsingRefreshToken());
    EXPECT_TRUE(facebook->IsLoggedIn());
    EXPECT_EQ(UserManager::UsersDictionary().at("me-1"), user) << "the directory keeps the record";

    SignInByEmail();
    // With true, the stored logins are deleted as well.
    UserManager::ClientLogout(true);
    EXPECT_FALSE(UserManager::HasEmailLoginCredentials());
    EXPECT_FALSE(facebook->IsLoggedIn());
    // The Apple entry is not removed as a whole. The user id and email address stay and just the
    // refresh token goes, which is enough to rule out a silent login.
    auto apple = AppleAuthenticationManager::AppleCredentials();
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->UserId, "apple-1");
    EXPECT_EQ(apple->Email, "ann@icloud.test");
    EXPECT_FALSE(apple->HasRefreshToken());
    EXPECT_FALSE(AppleAuthenticationManager::CanLoginUsingRefreshToken());
}

TEST_F(LoadingTest, SignOutUnregistersThePushTokenThenSignsOut) {
    SignInByEmail();
    manager->Logout();
    // Logout returns before the sign-out is complete, so the record is still there right after the
    // call.
    EXPECT_NE(UserManager::PlayerData(), nullptr);
    ASSERT_TRUE(world.RunUntil([] { return UserManager::PlayerData() == nullptr; }));
    ASSERT_EQ(server.RequestsTo("POST", "/notifications/unregister").size(), 1u);
    // This sign-out also deletes the stored logins, as ClientLogout(true) does.
    EXPECT_FALSE(UserManager::HasEmailLoginCredentials());
    EXPECT_TRUE(log.Contains("Defined login type: Email"));
    EXPECT_EQ(broadcasts.back(), std::make_pair(std::string("me-1"), false));
}

TEST_F(LoadingTest, RefusedDeletionAnswersFirstAndKeepsThePlayer) {
    SignInByEmail();
    server.Script("DELETE", "/users", ServerAnswer::Json(500, "{}"));
    std::vector<std::string> order;
    UserManager::OnUserAuthChange +=
        [&](std::shared_ptr<UserFullData>, bool) { order.push_back("broadcast"); };
    bool answered = false;
    manager->DeleteUser([&](ServerResponse answer) {
        answered = true;
        EXPECT_EQ(answer.ResponseApiData.Code, 500);
        order.push_back("answer");
    });
    ASSERT_TRUE(world.RunUntil([&] { return answered; }));
    EXPECT_NE(UserManager::PlayerData(), nullptr);
    // No broadcast: a refused deletion leaves the session as it was.
    EXPECT_TRUE(order == std::vector<std::string>{"answer"});

    server.Script("DELETE", "/users", ServerAnswer::Json(204, ""));
    // Must be reset, or the wait below would end at once on the first answer.
    answered = false;
    manager->DeleteUser([&](ServerResponse) {
        order.push_back("answer");
        answered = true;
    });
    ASSERT_TRUE(world.RunUntil([&] { return answered; }));
    EXPECT_EQ(UserManager::PlayerData(), nullptr);
    // The first "answer" belongs to the refused call. In the second call the callback runs before
    // the sign-out broadcast, so it comes ahead of it in the list.
    EXPECT_EQ(order, (std::vector<std::string>{"answer", "answer", "broadcast"}));
    EXPECT_EQ(DesignEvents().back(), "auth_user_deleted");
    EXPECT_FALSE(UserManager::HasEmailLoginCredentials());
}

}  // namespace
