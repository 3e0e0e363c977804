/*
 * Checks how ApiManager turns server answers into callbacks, events, repeats and log entries.
 * Tests script a loopback server, send a request with Collect() and run the world until answers
 * has grown. A signed-in 401 raises an event instead of calling back, and requests that need no
 * network answer inside the call. Repeats are counted in one counter shared by all requests. The
 * ApiSettings tests do without the fixture and build their own worlds, because they check the
 * static settings themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <utility>
#include <string>
#include <vector>

#include "api/ApiFixture.h"
#include "api/ApiManager.h"
#include "engine/Time.h"

namespace {

using Result = ServerResponse::ServerResult;
using testsupport::ServerAnswer;

class ApiRequestTest : public ApiFixture {
protected:
    // Returns the counters in the order they were logged, so a test can compare the whole course
    // of the repeats. A line "Retry counter: 3." yields 3, other lines are skipped, and a log
    // without repeats gives an empty vector.
    std::vector<int> RetryCountersLogged() const {
        std::vector<int> counters;
        const std::regex pattern("Retry counter: (\\d+)\\.");
        for (const auto& line : log.lines()) {
            std::smatch match;
            if (std::regex_search(line.text, match, pattern))
                counters.push_back(std::stoi(match[1]));
        }
        return counters;
    }
};

TEST_F(ApiRequestTest, MaintenanceIsRepeatedFourTimesThenReachesTheCaller) {
    SignIn();
    server.Script("GET", "/games/g1", ServerAnswer::Json(503, R"({"error": "maintenance"})"));
    ApiManager::RequestGame("g1", Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    Settle();
    // One first send plus four repeats. The caller hears of none of the repeats and gets a single
    // answer, the fifth.
    EXPECT_EQ(server.RequestsTo("GET", "/games/g1").size(), 5u);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Result, Result::NetworkError);
    EXPECT_EQ(answers[0].ResponseApiData.Code, 503);
    // The title belongs to the status code, the message is the HTTP status line, and the error
    // field is read from the JSON body.
    EXPECT_EQ(answers[0].ResponseApiData.Title, "Down for Maintenance");
    EXPECT_EQ(answers[0].Message, "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(answers[0].ResponseApiData.ApiResponseException.error, "maintenance");
    // The counter is shared, so it has to be back at 0 or the next failing request would get fewer
    // repeats.
    EXPECT_EQ(ApiManager::retryCounter(), 0);
}

TEST_F(ApiRequestTest, InternalServerErrorIsNeverRepeated) {
    SignIn();
    server.Script("GET", "/dashboard", ServerAnswer::Json(500, "{}"));
    ApiManager::RequestDashboard(Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    // Gives a repeat the time to reach the server. Unlike 502, 503 and 504, a 500 must leave the
    // count at one.
    Settle();
    EXPECT_EQ(server.RequestsTo("GET", "/dashboard").size(), 1u);
    EXPECT_EQ(answers[0].Result, Result::NetworkError);
    EXPECT_EQ(answers[0].ResponseApiData.Code, 500);
}

TEST_F(ApiRequestTest, RequestsShareOneRetryCounter) {
    SignIn();
    EnableDebugLog();
    server.Script("GET", "/store", ServerAnswer::Json(502, "{}"));
    server.Script("GET", "/bots", ServerAnswer::Json(502, "{}"));
    ApiManager::RequestShopItems(Collect());
    ApiManager::RequestBots(Collect());
    ASSERT_TRUE(RunUntilAnswers(2));
    Settle();
    // Four repeats in a row anywhere; the answer that is not repeated sets
    // the counter back, and the request still on the wire starts again at 0.
    EXPECT_EQ(RetryCountersLogged(), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    // Two first sends and eight repeats. If the answers alternate, the store takes counters 0 and
    // 2 and the bots 1 and 3. The store then gives up and resets the counter, and the bots go
    // through 0 to 3 again. That makes 3 and 7 sends: the sum is fixed, the split is not.
    EXPECT_EQ(server.requestCount(), 10u);
    for (const auto& answer : answers) {
        EXPECT_EQ(answer.Result, Result::NetworkError);
        EXPECT_EQ(answer.ResponseApiData.Code, 502);
    }
}

TEST_F(ApiRequestTest, RepeatedSignInCarriesNoBearerToken) {
    SignIn();
    // Two answers that are repeated, then a success, so the sign-in is sent three times and the
    // caller sees only the last answer.
    server.ScriptSequence("POST", "/users/email/login",
                          {ServerAnswer::Json(504, "{}"), ServerAnswer::Json(503, "{}"),
                           ServerAnswer::Json(200, R"({"access_token": "new"})")});
    ApiManager::RequestEmailLogin("a@b.example", "secret-pw", Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    auto sent = server.RequestsTo("POST", "/users/email/login");
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& request : sent) {
        EXPECT_FALSE(request.HasHeader("Authorization"));
        // Each repeat must carry the full body again, not an empty one left over from the first
        // send.
        EXPECT_EQ(request.body, sent[0].body);
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
    }
    EXPECT_EQ(answers[0].Result, Result::Completed);
    EXPECT_EQ(answers[0].ResponseApiData.Code, 200);
}

// With a player signed in, a 401 means the session is no longer accepted. The event takes the
// place of the callback, so code that waits for its callback alone would wait for good.
TEST_F(ApiRequestTest, UnauthorizedRaisesTheEventOnceAndNeverCallsBack) {
    SignIn();
    int raised = 0;
    ApiManager::OnAuthorizationError += [&] { ++raised; };
    server.Script("GET", "/games/g1", ServerAnswer::Json(401, R"({"error": "expired"})"));
    ApiManager::RequestGame("g1", Collect());
    // Waits for the event, since no answer will come to wait for.
    ASSERT_TRUE(world.RunUntil([&] { return raised > 0; }));
    // Time for a second event or a late callback, either of which would break the checks below.
    Settle();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(CrashLogTexts().empty());
}

// A 401 to a sign-in speaks about the credentials just typed, not about the session. It goes to
// the caller even while another token is held, and the event stays silent.
TEST_F(ApiRequestTest, UnauthorizedSignInReachesTheCaller) {
    SignIn();
    int raised = 0;
    ApiManager::OnAuthorizationError += [&] { ++raised; };
    server.Script("POST", "/users/email/login", ServerAnswer::Json(401, R"({"error": "bad"})"));
    ApiManager::RequestEmailLogin("a@b.example", "wrong", Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(answers[0].Result, Result::NetworkError);
    EXPECT_EQ(answers[0].ResponseApiData.Code, 401);
    EXPECT_EQ(answers[0].ResponseApiData.NetworkFormat, "Unauthorized");
}

TEST_F(ApiRequestTest, UnauthorizedWhileNobodyIsSignedInReachesTheCaller) {
    // A password reset has nobody to sign out: the waiting screen must hear back.
    int raised = 0;
    // There is no SignIn() in this test. That alone sends the 401 to the caller here, where a
    // signed-in request would raise the event.
    ApiManager::OnAuthorizationError += [&] { ++raised; };
    server.Script("POST", "/users/recover", ServerAnswer::Json(401, "{}"));
    ApiManager::RequestPasswordReset("a@b.example", Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(answers[0].Result, Result::NetworkError);
    EXPECT_EQ(answers[0].ResponseApiData.Code, 401);
}

TEST_F(ApiRequestTest, ServerThatNeverAnswersEndsAsTimedOut) {
    SignIn();
    EnableDebugLog();
    ServerAnswer never = ServerAnswer::Json(200, "{}");
    never.gate = std::make_shared<testsupport::AnswerGate>();  // never let through
    server.Script("GET", "/games/overview", never);
    ApiManager::RequestGamesOverview(Collect());
    const double started = engine::Time::realtimeSinceStartup();
    // The limit is twice the expected 15 seconds, so a wrong time-out shows up as a wrong duration
    // below and not just as a missing answer.
    ASSERT_TRUE(RunUntilAnswers(1, 30));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - started, 15.0, 0.1);

    EXPECT_EQ(answers[0].Result, Result::TimedOut);
    EXPECT_EQ(answers[0].Message, "Request timeout");
    // No status ever arrived, so the code stays 0 and the title is the one for an unknown code.
    EXPECT_EQ(answers[0].ResponseApiData.Code, 0);
    EXPECT_EQ(answers[0].ResponseApiData.Title, "Undefined");

    auto errors = recorders.gameplayAnalytics->Named("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].at("severity"), "Error");
    EXPECT_EQ(errors[0].at("message"),
              "request_timeout\nOriginal method: <RequestGamesOverview>)"
              "\nURL: <" +
                  server.baseUrl() + "/games/overview>");
    // A time-out also starts the connection diagnostics, and one time-out starts them once.
    EXPECT_EQ(log.Count("API Manager :: Start ping"), 1);
    ASSERT_EQ(CrashLogTexts().size(), 1u);
    EXPECT_NE(CrashLogTexts()[0].find("Result: <TimedOut>"), std::string::npos);
}

// A 404 is an ordinary answer for the caller and leaves no error log or crash report. The 403 that
// follows is the contrast: it is reported in both places.
TEST_F(ApiRequestTest, NotFoundReachesOnlyTheCaller) {
    SignIn();
    server.Script("GET", "/users/u9", ServerAnswer::Json(404, R"({"error": "no_user"})"));
    server.Script("GET", "/topics/t1", ServerAnswer::Json(403, "{}"));
    ApiManager::RequestUserData("u9", Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    EXPECT_EQ(answers[0].Result, Result::NetworkError);
    EXPECT_EQ(answers[0].ResponseApiData.Code, 404);
    EXPECT_EQ(answers[0].ResponseApiData.ApiResponseException.error, "no_user");
    EXPECT_TRUE(CrashLogTexts().empty());
    EXPECT_EQ(log.Count("API Manager ERROR :: "), 0);

    ApiManager::RequestTopic("t1", Collect());
    ASSERT_TRUE(RunUntilAnswers(2));
    // Still one report in total, so the 404 has not added its own in the meantime.
    ASSERT_EQ(CrashLogTexts().size(), 1u);
    const std::string report = CrashLogTexts()[0];
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // The expected text stops right before the time stamp, which differs from run to run.
    EXPECT_EQ(report.rfind(
                  "WebRequest Error.\nOriginal method: <RequestTopic>\nURL: <" + server.baseUrl() +
                      "/topics/t1>\nError: <HTTP/1.1 403 Forbidden>\nResult: "
                      "<NetworkError>\nRequest body: <>\nResponse body: <{}>\nTimeStamp: <",
                  0),
              0u);
    EXPECT_EQ(log.Count("API Manager ERROR :: WebRequest Error."), 1);
}

TEST_F(ApiRequestTest, AnswersWithoutATableRowOrWithABrokenBody) {
    SignIn();
    server.Script("POST", "/games/g1/nudge", ServerAnswer::Json(204, ""));
    server.Script("POST", "/characters/select",
                  ServerAnswer::Json(400, R"({"error": "invalid_state", "message": "Not now"})"));
    server.Script("GET", "/bots", ServerAnswer::Json(200, "[{\"id\": "));
    server.Script("GET", "/store", ServerAnswer::Json(500, "{\"error\": <html>}"));
    // The four requests go out one after another, each after the previous answer. That ties the
    // index in answers to the request, which sending them together would not.
    ApiManager::RequestNudge("g1", Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    ApiManager::RequestSelectCharacter("ninja", Collect());
    ASSERT_TRUE(RunUntilAnswers(2));
    ApiManager::RequestBots(Collect());
    ASSERT_TRUE(RunUntilAnswers(3));
    ApiManager::RequestShopItems(Collect());
    ASSERT_TRUE(RunUntilAnswers(4));

    EXPECT_EQ(answers[0].Result, Result::Completed);
    // A 204 completes with code 0 and no message, although a sign-in answered with 200 reports
    // code 200. Success is to be read from Result, not from the code.
    EXPECT_EQ(answers[0].ResponseApiData.Code, 0);
    EXPECT_FALSE(answers[0].Message.has_value());
    // The empty body arrives as an empty string, not as missing data.
    EXPECT_EQ(answers[0].Data, "");

    EXPECT_EQ(answers[1].Result, Result::NetworkError);
    EXPECT_EQ(answers[1].ResponseApiData.ApiResponseException.error, "invalid_state");
    EXPECT_EQ(answers[1].ResponseApiData.ApiResponseException.message, "Not now");

    // Reading records is the caller's business: the text arrives as it is.
    EXPECT_EQ(answers[2].Result, Result::Completed);
    EXPECT_EQ(answers[2].Data, "[{\"id\": ");

    EXPECT_EQ(answers[3].Result, Result::NetworkError);
    // An error body that cannot be parsed leaves the error empty, and the caller still gets its
    // NetworkError.
    EXPECT_EQ(answers[3].ResponseApiData.ApiResponseException.error, "");
    // One complaint for two broken bodies: the body of the failed request is parsed for its error,
    // while the one that came with a 200 is passed on unread.
    EXPECT_EQ(log.Count("Bad string format!"), 1);
}

TEST_F(ApiRequestTest, CredentialsNeverReachALog) {
    SignIn("access-123");
    EnableDebugLog();
    // The answer carries a token of its own, so hiding the request body alone would not be enough
    // to pass.
    server.Script("POST", "/users/email/login",
                  ServerAnswer::Json(400, R"({"error": "bad", "access_token": "leak-1"})"));
    server.Script("POST", "/notifications/register", ServerAnswer::Json(500, "{}"));
    ApiManager::RequestEmailLogin("a@b.example", "secret-pw", Collect());
    ApiManager::RequestRegisterNotifications("push-token-9", Collect());
    ASSERT_TRUE(RunUntilAnswers(2));
    // The password from the request, the token from the answer, the push token and the bearer
    // token of the session. Each is looked for in the log and in every crash report.
    for (std::string secret : {"secret-pw", "leak-1", "push-token-9", "access-123"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(log.Count(secret), 0);
        for (const auto& text : CrashLogTexts())
            EXPECT_EQ(text.find(secret), std::string::npos);
    }
    EXPECT_EQ(log.Count("Request body: <secured_data>\nResponse body: <secured_data>"), 1);
    // The log may tell whether there was a push token, but not which.
    EXPECT_TRUE(log.Contains("RequestRegisterNotifications. Token: present"));
    // The caller still gets the answer as sent.
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(ApiRequestTest, StorageAddressesAreShortenedInTheLog) {
    SignIn();
    EnableDebugLog();
    ApiManager::SetAwsGeneralUrl("https://bucket.storage.example");
    server.Script("GET", "/categories",
                  ServerAnswer::Json(200, R"({"a": "https://bucket.storage.example/x.png?sig=1",)"
                                          R"( "b": "https://bucket.storage.example/y.png"})"));
    ApiManager::RequestCategories(Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    EXPECT_TRUE(log.Contains("WebRequest Completed.\nOriginal method: <RequestCategories>"));
    // The whole address goes, path and query included, up to the closing quote. Both addresses are
    // replaced one by one, and the JSON around them stays readable.
    EXPECT_TRUE(log.Contains(R"(Message: {"a": "long_url", "b": "long_url"}>)"));
    EXPECT_EQ(log.Count("sig=1"), 0);
    // The shortening applies to the log only. The caller needs the signed address to load the
    // picture.
    EXPECT_NE(answers[0].Data->find("sig=1"), std::string::npos);
}

TEST_F(ApiRequestTest, DeveloperSwitches) {
    SignIn();
    int raised = 0;
    ApiManager::OnAuthorizationError += [&] { ++raised; };

    ApiManager::_setNextRequestConflict = true;
    ApiManager::RequestDashboard(Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    EXPECT_EQ(answers[0].Result, Result::NetworkError);
    EXPECT_EQ(answers[0].ResponseApiData.Code, 409);
    // The conflict switch is put back by hand, or it could still act on the next request. The
    // unauthorized switch below is found cleared without that.
    ApiManager::_setNextRequestConflict = false;

    ApiManager::_setNextRequestUnauthorized = true;
    ApiManager::RequestDashboard(Collect());
    // This request ends in the event and adds no answer. That is why the maintenance request
    // further down waits for the second answer, not the third.
    ASSERT_TRUE(world.RunUntil([&] { return raised == 1; }));
    EXPECT_FALSE(ApiManager::_setNextRequestUnauthorized);

    server.ClearRequests();
    ApiManager::_setNextRequestDownForMaintenance = true;
    ApiManager::RequestDashboard(Collect());
    ASSERT_TRUE(RunUntilAnswers(2));
    // The pretended maintenance uses up the four repeats. The fifth answer is passed on as the
    // server gave it, so the request completes.
    EXPECT_EQ(server.requestCount(), 5u);
    EXPECT_EQ(answers[1].Result, Result::Completed);
}

TEST_F(ApiRequestTest, LogoutAnswersAtOnceWithoutTheNetwork) {
    ApiManager::RequestLogout("token", Collect());
    // The callback has run before RequestLogout returns, with no frame of the world in between. A
    // caller must have its state ready before the call.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Message, "Success");
    EXPECT_EQ(answers[0].Result, Result::Completed);
    EXPECT_FALSE(answers[0].Data.has_value());
    EXPECT_EQ(answers[0].ResponseApiData.Code, 0);
    EXPECT_EQ(answers[0].ResponseApiData.Title, "");
    // Five seconds in which a request sent late would still be noticed.
    Settle(5);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ApiRequestTest, RequestsForAUserPathWithoutAUserIdAnswerWithoutSending) {
    using Send = std::function<void(ApiManager::Callback)>;
    // The account change takes no user id and relies on the signed-in player, of whom there is
    // none. The other three are handed an empty id. All four must refuse rather than send a path
    // with a gap in it.
    const std::pair<const char*, Send> requests[] = {
        {"account change", [](auto cb) { ApiManager::RequestAccountModification({{"name", "X"}}, cb); }},
        {"wallet", [](auto cb) { ApiManager::RequestUserCurrencies("", cb); }},
        {"statistics", [](auto cb) { ApiManager::RequestUserStats("", 1, cb); }},
        {"meanest friends", [](auto cb) { ApiManager::RequestMeanestFriends("", cb); }}};
    // Nobody is signed in: the account change has no player id for its path.
    for (const auto& [name, send] : requests) {
        SCOPED_TRACE(name);
        answers.clear();
        send(Collect());
        // Checked without running the world, so the refusal has to come from inside the call.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].Result, Result::NetworkError);
        EXPECT_EQ(answers[0].Message, ApiManager::ERROR_NO_USER_ID);
    }
    // A request sent afterwards arrives first and alone.
    answers.clear();
    ApiManager::RequestBots(Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    // The count covers the whole test, so it also shows that none of the four refused requests was
    // sent late.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/bots");
}

TEST(ApiSettings, OnlyHttpsAddressesMayBeUsed) {
    struct Case {
        const char* api;
        const char* storage;
        const char* error;  // a part of the error, or empty when there is none
    };
    // The scheme is compared without regard to case, and an address with no scheme at all is
    // refused like a plain http one. Each failing case has one bad address, so the error must name
    // the right setting.
    const Case cases[] = {
        {"https://api.example", "https://bucket.example", ""},
        {"HTTPS://api.example", "https://bucket.example", ""},
        {"http://api.example", "https://bucket.example",
         "The API address (CLIENT_API_URL) \"http://api.example\" is not an https:// address"},
        {"api.example", "https://bucket.example", "API address"},
        {"https://api.example", "http://bucket.example",
         "The storage address (CLIENT_AWS_GENERAL_URL) \"http://bucket.example\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.api) + " " + c.storage);
        // A world of its own for each case, so that no address carries over from the case before.
        testsupport::TestWorld world;
        ApiManager::SetApiUrl(c.api);
        ApiManager::SetAwsGeneralUrl(c.storage);
        const std::string error = ApiManager::AddressSettingsError();
        // An empty text is found in every string, so without this branch the valid cases would
        // pass with any error at all.
        if (*c.error == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The compiled-in defaults are HTTPS.
    testsupport::TestWorld world;
    EXPECT_EQ(ApiManager::AddressSettingsError(), "");
}

TEST(ApiSettings, ANewWorldStartsFromTheDefaultSettings) {
    {
        // The settings are static and would outlive this block. The first world has to be gone
        // before the next is built, since it is the change of worlds that brings the defaults
        // back.
        testsupport::TestWorld first;
        ApiManager::LocaleValue = "de";
        ApiManager::SetApiUrl("https://elsewhere.example");
    }
    testsupport::TestWorld next;
    EXPECT_EQ(ApiManager::LocaleValue, "en");
    EXPECT_NE(ApiManager::API_URL(), "https://elsewhere.example");
}

}  // namespace
