/*
 * Checks that credentials in log text are replaced by a fixed word, first on the masking function
 * alone and then along the whole way from a logged line to the calls that the analytics services
 * receive. The second part relies on recorders that keep each forwarded call as JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/PermissionManager.h"
#include "core/AnalyticsFixture.h"
#include "core/LogSecrets.h"
#include "engine/Debug.h"

namespace {

TEST(LogSecrets, CredentialsReadSecuredData) {
    struct Case {
        std::string input, expected;
    };
    // The rows also fix where a value ends. An escaped quote inside it does not end it, a missing
    // closing quote masks up to the end of the text, and a bearer token stops at the line break. A
    // null value and the token_type key stay as they are.
    const std::vector<Case> cases = {
        {R"({"email":"a@b.c","password":"hunter2"})",
         R"({"email":"a@b.c","password":"secured_data"})"},
        {R"({"access_token" : "abc.def", "refresh_token":"r1"})",
         R"({"access_token" : "secured_data", "refresh_token":"secured_data"})"},
        {R"({"facebook_access_token":"fb","authorization_code":"ac","name":"Ann"})",
         R"({"facebook_access_token":"secured_data","authorization_code":"secured_data","name":"Ann"})"},
        {R"({"registration_token":"push","token":"t"})",
         R"({"registration_token":"secured_data","token":"secured_data"})"},
        {R"(body: {\"password\":\"p\\\"w\"})", R"(body: {\"password\":\"secured_data\"})"},
        {R"({"password":"p\"w","x":1})", R"({"password":"secured_data","x":1})"},
        {R"({"password":null,"token_type":"bearer"})",
         R"({"password":null,"token_type":"bearer"})"},
        {"Authorization: Bearer eyJhbGci.x-y_z\nNext", "Authorization: Bearer secured_data\nNext"},
        {R"({"password":"cut off)", R"({"password":"secured_data)"},
        {"plain line", "plain line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogSecrets::Mask(c.input), c.expected) << c.input;
}

class ForwardedSecretsTest : public AnalyticsSceneTest {};

TEST_F(ForwardedSecretsTest, NoForwarderPassesACredentialOn) {
    PermissionManager::OnGeneralConsentChange(true);
    // Three routes are used, the engine's error log, a crash report line and a crash report
    // exception, and each carries its own secret, so a failed check points to its route.
    engine::Debug::LogError(R"(Sign-in failed: {"password":"hunter2","access_token":"tok"})");
    AnalyticsManager::CrashReports::Log(R"(request {"refresh_token":"r-secret"})");
    AnalyticsManager::CrashReports::LogException("Authorization: Bearer b-secret");

    for (const auto* recorder :
         {sent.gameplayAnalytics.get(), sent.remoteLog.get(), sent.backEnd.get()}) {
        for (const auto& call : recorder->calls()) {
            const std::string text = call.dump();
            EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
            EXPECT_EQ(text.find("tok\""), std::string::npos) << text;
            EXPECT_EQ(text.find("r-secret"), std::string::npos) << text;
            EXPECT_EQ(text.find("b-secret"), std::string::npos) << text;
        }
    }
    // Comparing the full masked text also proves that the line was forwarded; a search for secrets
    // alone would pass if nothing had been sent.
    EXPECT_EQ(sent.remoteLog->Named("issue").at(0)["markdown"],
              R"(Sign-in failed: {"password":"secured_data","access_token":"secured_data"})");
    EXPECT_EQ(sent.gameplayAnalytics->Named("error").at(0)["message"],
              R"(Sign-in failed: {"password":"secured_data","access_token":"secured_data"})");
}

}  // namespace
