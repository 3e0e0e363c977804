/*
 * Drives Apple login through the simulator and the loopback server, from the login call to the
 * recorded attempt. A login can go four ways: refresh with a stored token, quick login, the
 * dialog, or an immediate failure. The tests choose the way by storing credentials beforehand and
 * by scripting the credential state and the server's answers. They then wait for the fixture's
 * attempts list to grow and check which simulator calls and requests were made.
 * AppleAuthenticationManager holds the stored credentials, which several tests read back
 * afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/AccountsFixture.h"
#include "accounts/AppleAuthenticationManager.h"
#include "data/UserFullData.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"

namespace {

using Apple = device::AppleSignIn;

// Apple gives the e-mail and name only on the first authorization, so withIdentity false builds
// the credential of a returning user.
Apple::Credential AppleIdCredential(const std::string& user, const std::string& code,
                                    bool withIdentity) {
    Apple::Credential credential;
    credential.user = user;
    credential.authorizationCode.assign(code.begin(), code.end());
    // These bytes spell "id-tok", the text the log check in the first test searches for.
    credential.identityToken = {'i', 'd', '-', 't', 'o', 'k'};
    credential.authorizedScopes = {"email", "fullName"};
    if (withIdentity) {
        credential.email = "ann@icloud.test";
        credential.fullName = "Ann Apple";
    }
    return credential;
}

class AppleSignInTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // Every test here starts with a working authorize answer. Its refresh token differs from
        // the fixture's default "ref-tok-1", so finding "apple-refresh-1" in the store shows that
        // it came from this request.
        server.Script("POST", "/users/appleid/authorize",
                      ServerAnswer::Json(201, PlayerAnswer("me-1", "ann@icloud.test", "acc-tok-1",
                                                           "apple-refresh-1")));
    }
    static device::SaveGameStore& Store() { return device::Services::Get<device::SaveGameStore>(); }
};

TEST_F(AppleSignInTest, DialogSignsInAndKeepsTheRefreshTokenForTheNextLaunch) {
    apple->ScriptSignIn(AppleIdCredential("apple-user-1", "auth-code-1", true));
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(1));
    ASSERT_EQ(attempts[0].type, LoginType::Apple);
    ASSERT_EQ(attempts[0].response.Result, Internal::Completed);

    ASSERT_EQ(apple->dialogs().size(), 1u);
    EXPECT_TRUE(apple->dialogs()[0].options.fullName);
    EXPECT_TRUE(apple->dialogs()[0].options.email);
    const auto authorize = server.RequestsTo("POST", "/users/appleid/authorize");
    ASSERT_EQ(authorize.size(), 1u);
    // The comparison is on the exact text, so key order, line breaks and the two-space indent
    // count. The name is sent, but neither the e-mail nor the identity token.
    EXPECT_EQ(authorize[0].body,
              "{\n  \"authorization_code\": \"auth-code-1\",\n  \"name\": \"Ann Apple\"\n}");
    EXPECT_EQ(facebook->appEvents().at(0).parameters.at("type"), "Apple");

    auto stored = AppleAuthenticationManager::AppleCredentials();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->RefreshToken(), "apple-refresh-1");
    // The plain read finds nothing and the protected read finds the token, so the credentials were
    // written through the protected path only.
    EXPECT_FALSE(Store().Load(AppleAuthenticationManager::APPLE_USER_DATA_KEY).has_value());
    auto sealed = Store().LoadProtected(AppleAuthenticationManager::APPLE_USER_DATA_KEY);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_NE(sealed->find("apple-refresh-1"), std::string::npos);
    // The authorization code, refresh token and identity token must not reach the log, whatever
    // the line's type.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("auth-code-1"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("apple-refresh-1"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("id-tok"), std::string::npos) << line.text;
    }

    // The next launch signs in silently with the stored token.
    UserManager::ClientLogout(false);
    // Without this the old answer would satisfy RunUntilAttempts(1) at once, and the checks would
    // read the dialog's result.
    attempts.clear();
    server.Script("POST", "/users/appleid/refresh", ServerAnswer::Json(200, PlayerAnswer("me-1")));
    ASSERT_TRUE(manager->TrySilentAuthentication());
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(attempts[0].response.Result, Internal::Completed);
    // The token sent is the one the authorize answer gave, which shows that it survived the
    // logout.
    EXPECT_EQ(server.RequestsTo("POST", "/users/appleid/refresh").at(0).body,
              "{\n  \"refresh_token\": \"apple-refresh-1\"\n}");
}

TEST_F(AppleSignInTest, LaterDialogOfTheSameUserKeepsTheStoredIdentity) {
    apple->ScriptSignIn(AppleIdCredential("apple-user-1", "auth-code-1", true));
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(1));
    // With true the refresh token is dropped and the identity stays; with false, as in the test
    // above, the token stays for a silent sign-in.
    UserManager::ClientLogout(true);

    // After a sign-out only the identity is left, so Login asks the state.
    auto stored = AppleAuthenticationManager::AppleCredentials();
    EXPECT_FALSE(stored->HasRefreshToken());
    EXPECT_TRUE(AppleAuthenticationManager::HasValidCredentials());
    // A revoked state rules out the quick login, so the second login goes through the dialog
    // again.
    apple->ScriptCredentialState(Apple::CredentialState::Revoked);
    // This credential has no e-mail or name, so the values checked below can only come from the
    // first dialog. The code is new and must replace the old one.
    apple->ScriptSignIn(AppleIdCredential("apple-user-1", "auth-code-2", false));
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(2));
    EXPECT_EQ(apple->stateQueries(), std::vector<std::string>{"apple-user-1"});
    EXPECT_EQ(attempts[1].response.Result, Internal::Completed);
    stored = AppleAuthenticationManager::AppleCredentials();
    EXPECT_EQ(stored->Email, "ann@icloud.test");
    EXPECT_EQ(stored->Fullname, "Ann Apple");
    EXPECT_EQ(stored->AuthorizationCode, "auth-code-2");
    EXPECT_NE(server.RequestsTo("POST", "/users/appleid/authorize").at(1).body.find("auth-code-2"),
              std::string::npos);
}

TEST_F(AppleSignInTest, AuthorizedUserTakesTheQuickLogin) {
    // Only a user id is stored, with no refresh token, so the login goes by the credential state.
    auto known = std::make_shared<AppleLoginData>();
    known->UserId = "apple-user-1";
    AppleAuthenticationManager::set_AppleCredentials(known);
    apple->ScriptCredentialState(Apple::CredentialState::Authorized);
    apple->ScriptQuickLogin(AppleIdCredential("apple-user-1", "quick-code", false));
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(apple->quickLoginCalls(), 1);
    EXPECT_TRUE(apple->dialogs().empty());
    EXPECT_EQ(attempts[0].response.Result, Internal::Completed);
}

TEST_F(AppleSignInTest, RefusedRefreshTokenOpensTheDialogInTheSameAttempt) {
    auto known = std::make_shared<AppleLoginData>();
    known->UserId = "apple-user-1";
    AppleAuthenticationManager::set_AppleCredentials(known);
    AppleAuthenticationManager::AppleCredentials()->set_RefreshToken("stale");
    // The refusal sends the login on to the credential state, and NotFound then leads to the
    // dialog.
    server.Script("POST", "/users/appleid/refresh", ServerAnswer::Json(401, "{}"));
    apple->ScriptCredentialState(Apple::CredentialState::NotFound);
    apple->ScriptSignIn(AppleIdCredential("apple-user-1", "auth-code-3", false));
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(1));
    // The refused refresh is not reported by itself: the whole chain yields one attempt, the
    // dialog's success.
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].response.Result, Internal::Completed);
    EXPECT_EQ(apple->dialogs().size(), 1u);
}

// One row of the table: the dialog's error code and the result and message it must lead to. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct DialogFailureCase {
    const char* name;
    Apple::ErrorCode code;
    InternalResponse::InternalResult result;
    const char* message;
};

class DialogFailureTable : public AppleSignInTest,
                           public ::testing::WithParamInterface<DialogFailureCase> {};

TEST_P(DialogFailureTable, FailedDialogEndsTheAttempt) {
    apple->ScriptSignIn(Apple::Error{GetParam().code, "dialog closed"});
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(attempts[0].response.Result, GetParam().result);
    EXPECT_EQ(attempts[0].response.MessageInReadableFormat, GetParam().message);
    // A request sent late would be missed by an immediate count, so time passes before the check
    // that none was made.
    Settle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(log.Contains("Sign in with Apple failed "));
}

// Canceling has its own result and message; the Failed code is reported as a network error with a
// general text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogFailureTable,
    ::testing::Values(DialogFailureCase{"Canceled", Apple::ErrorCode::Canceled,
                                        InternalResponse::InternalResult::Canceled,
                                        "User canceled attempt"},
                      DialogFailureCase{"Failed", Apple::ErrorCode::Failed,
                                        InternalResponse::InternalResult::NetworkError,
                                        "Couldn't login to API using credentials"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppleSignInTest, ErrorMakesStoredCredentialsInvalidUntilADialogSucceeds) {
    auto known = std::make_shared<AppleLoginData>();
    known->UserId = "apple-user-1";
    AppleAuthenticationManager::set_AppleCredentials(known);
    apple->ScriptCredentialState(Apple::CredentialState::Authorized);
    // The quick login fails although the state is Authorized. The error is stored with the
    // credentials, which makes them invalid while the user id is still there.
    apple->ScriptQuickLogin(Apple::Error{Apple::ErrorCode::Failed, "no"});
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(attempts[0].response.Result, Internal::NetworkError);
    EXPECT_FALSE(AppleAuthenticationManager::HasValidCredentials());
    EXPECT_EQ(AppleAuthenticationManager::AppleCredentials()->Error, "Failed");

    // Only a dialog answer is scripted for the second login. Its success makes the stored
    // credentials valid again.
    apple->ScriptSignIn(AppleIdCredential("apple-user-1", "auth-code-4", false));
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(2));
    EXPECT_EQ(attempts[1].response.Result, Internal::Completed);
    EXPECT_TRUE(AppleAuthenticationManager::HasValidCredentials());
}

TEST_F(AppleSignInTest, TransferredAccountEndsTheAttemptAsAFailure) {
    auto known = std::make_shared<AppleLoginData>();
    known->UserId = "apple-user-1";
    AppleAuthenticationManager::set_AppleCredentials(known);
    // A transferred account gets neither the dialog nor the quick login; the attempt ends at the
    // state query.
    apple->ScriptCredentialState(Apple::CredentialState::Transferred);
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(attempts[0].response.Result, Internal::NetworkError);
    EXPECT_TRUE(apple->dialogs().empty());
    EXPECT_EQ(apple->quickLoginCalls(), 0);
}

TEST_F(AppleSignInTest, RevokedNoticeDeletesTheStoredCredentials) {
    apple->ScriptSignIn(AppleIdCredential("apple-user-1", "auth-code-1", true));
    manager->LoginWithApple();
    ASSERT_TRUE(RunUntilAttempts(1));
    UserManager::ClientLogout(false);
    // Shows that the credentials outlive this logout, so their absence below is due to the notice
    // alone.
    EXPECT_TRUE(Store().Exists(AppleAuthenticationManager::APPLE_USER_DATA_KEY));

    ASSERT_TRUE(apple->hasRevokedCallback());
    apple->RevokeCredentials("credentials revoked");
    // Leaves frames for the notice to be handled before the store is read.
    world.RunFrames(2);
    EXPECT_FALSE(Store().Exists(AppleAuthenticationManager::APPLE_USER_DATA_KEY));
    EXPECT_EQ(AppleAuthenticationManager::AppleCredentials(), nullptr);
    // With nothing stored the call returns false, so a caller knows that no silent attempt is
    // under way.
    EXPECT_FALSE(manager->TrySilentAuthentication());
}

TEST_F(AppleSignInTest, UnsupportedServiceAnswersTheAttempt) {
    apple->set_supported(false);
    EXPECT_FALSE(AppleAuthenticationManager::CanUseAppleLogin());
    manager->LoginWithApple();
    // The failure is not reported from inside the call: the list is still empty here and fills in
    // a later frame.
    EXPECT_TRUE(attempts.empty());
    ASSERT_TRUE(RunUntilAttempts(1));
    EXPECT_EQ(attempts[0].response.Result, Internal::NetworkError);
}

}  // namespace
