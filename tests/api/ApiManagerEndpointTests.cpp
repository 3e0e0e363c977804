/*
 * Checks the exact request that each listed ApiManager operation puts on the wire. A table pairs a
 * call with the verb, path, query, token use and body expected of it, and one loop sends each row
 * and compares it with what the loopback server received. Two further tests cover what the table
 * holds constant: the shared headers when the token, language or system changes, and a request
 * sent with nobody signed in. Requests and answers pile up in the fixture, so both are cleared
 * before each round. A new operation or variant needs only a new row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/ApiFixture.h"

namespace {

using Callback = ApiManager::Callback;

struct Endpoint {
    // Used only to label failures; the parentheses tell apart rows that call the same operation
    // with different arguments.
    const char* name;
    // Takes the callback as a parameter because the table is static and outlives any one test,
    // while the collector belongs to the fixture of the running test.
    std::function<void(Callback)> send;
    const char* verb;
    // Some operations choose the route from an argument. RequestEligibleConnections asks for
    // /topics/t1/connections when its flag is true and /topics/t1/eligible_connections when it is
    // false. The leaderboards drop the topic part for an empty topic: "" gives /leaderboard/local,
    // while "t1" gives /leaderboard/topics/t1/local.
    const char* path;  // as received: percent-encoding kept
    // Without the question mark. Page 1 is left out rather than sent, so RequestMissions gives ""
    // for page 1 and "page=2" for page 2. RequestGamesByQuery appends to the query it was given:
    // "status=user_turn" stays as it is for page 1 and becomes "status=user_turn&page=3" for page
    // 3.
    const char* query;
    bool bearer;
    // Whether a member is present matters as much as its value. RequestGuessQuestion with a time
    // of 0 sends "time_taken_to_guess": 0, while -1 leaves the member out, so 0 must not be
    // treated as "no time". Many POST operations, such as RequestAcceptGame, send no body at all,
    // and RequestBlockUser sends a fixed one that does not depend on its argument.
    const char* body;  // exact text; empty: none sent
};

// Named so that the column can be read in the rows below. Registration, password reset and the
// logins go without the token; RequestFacebookConnect sends the same body as RequestFacebookLogin
// but does carry it.
constexpr bool kBearer = true;
constexpr bool kNoBearer = false;

// Indented as sent: two spaces, one member per line, keys in order.
const std::vector<Endpoint>& Endpoints() {
    // Built once, on the first call. Several arguments are awkward on purpose, to show that a
    // value placed in the path stays a single segment: "u/1" must arrive as u%2F1 and "../g1" as
    // ..%2Fg1, since a bare slash would lead to another route. In "a b?c#d%/e" the question mark
    // and the hash would otherwise start a query or a fragment, and the percent sign must itself
    // become %25, giving a%20b%3Fc%23d%25%2Fe.
    static const std::vector<Endpoint> all = {
        // Accounts and users.
        {"RequestEmailRegistration",
         [](Callback cb) { ApiManager::RequestEmailRegistration("a@b.example", "pw-1", cb); },
         "POST", "/users/email", "", kNoBearer,
         "{\n  \"email\": \"a@b.example\",\n  \"password\": \"pw-1\"\n}"},
        {"RequestEmailLogin",
         [](Callback cb) { ApiManager::RequestEmailLogin("a@b.example", "pw-1", cb); }, "POST",
         "/users/email/login", "", kNoBearer,
         "{\n  \"email\": \"a@b.example\",\n  \"password\": \"pw-1\"\n}"},
        {"RequestPasswordReset",
         [](Callback cb) { ApiManager::RequestPasswordReset("a@b.example", cb); }, "POST",
         "/users/recover", "", kNoBearer, "{\n  \"email\": \"a@b.example\"\n}"},
        {"RequestFacebookLogin", [](Callback cb) { ApiManager::RequestFacebookLogin("fb-1", cb); },
         "POST", "/users/facebook", "", kNoBearer, "{\n  \"facebook_access_token\": \"fb-1\"\n}"},
        {"RequestFacebookConnect",
         [](Callback cb) { ApiManager::RequestFacebookConnect("fb-1", cb); }, "POST",
         "/users/facebook/connect", "", kBearer, "{\n  \"facebook_access_token\": \"fb-1\"\n}"},
        {"RequestAppleLoginUsingCredentials",
         [](Callback cb) { ApiManager::RequestAppleLoginUsingCredentials("code-1", "Ann", cb); },
         "POST", "/users/appleid/authorize", "", kNoBearer,
         "{\n  \"authorization_code\": \"code-1\",\n  \"name\": \"Ann\"\n}"},
        {"RequestAppleLoginUsingRefreshToken",
         [](Callback cb) { ApiManager::RequestAppleLoginUsingRefreshToken("rt-1", cb); }, "POST",
         "/users/appleid/refresh", "", kNoBearer, "{\n  \"refresh_token\": \"rt-1\"\n}"},
        {"RequestUserData", [](Callback cb) { ApiManager::RequestUserData("u/1", cb); }, "GET",
         "/users/u%2F1", "", kBearer, ""},
        {"RequestPlayerScore", [](Callback cb) { ApiManager::RequestPlayerScore(cb); }, "GET",
         "/score", "", kBearer, ""},
        {"RequestAccountModification",
         [](Callback cb) {
             // The user id in the expected path, me-42, is not passed here; it comes from the
             // signed-in player, so this row depends on the SignIn call in the test. The members
             // must go out in the order given, with username before email_consent, which a JSON
             // object sorted by key would reverse. The boolean is written as true, without quotes.
             ApiManager::RequestAccountModification({{"username", "neo"}, {"email_consent", true}},
                                                    cb);
         },
         "PATCH", "/users/me-42", "", kBearer,
         "{\n  \"username\": \"neo\",\n  \"email_consent\": true\n}"},
        {"RequestAccountDelete", [](Callback cb) { ApiManager::RequestAccountDelete(cb); },
         "DELETE", "/users", "", kBearer, ""},
        {"RequestSearchByUsername",
         [](Callback cb) { ApiManager::RequestSearchByUsername("a b?c#d%/e", cb); }, "GET",
         "/users/by_username/a%20b%3Fc%23d%25%2Fe", "", kBearer, ""},
        {"RequestConnections", [](Callback cb) { ApiManager::RequestConnections(cb); }, "GET",
         "/connections", "", kBearer, ""},
        {"RequestEligibleConnections (full list)",
         [](Callback cb) { ApiManager::RequestEligibleConnections("t1", true, cb); }, "GET",
         "/topics/t1/connections", "", kBearer, ""},
        {"RequestEligibleConnections",
         [](Callback cb) { ApiManager::RequestEligibleConnections("t1", false, cb); }, "GET",
         "/topics/t1/eligible_connections", "", kBearer, ""},
        {"RequestBlockUser", [](Callback cb) { ApiManager::RequestBlockUser("c1", cb); }, "PUT",
         "/users/c1/block", "", kBearer, "{\n  \"data\": \"sample\"\n}"},
        {"RequestBots", [](Callback cb) { ApiManager::RequestBots(cb); }, "GET", "/bots", "",
         kBearer, ""},
        {"RequestRegisterNotifications",
         [](Callback cb) { ApiManager::RequestRegisterNotifications("push-1", cb); }, "POST",
         "/notifications/register", "", kBearer, "{\n  \"registration_token\": \"push-1\"\n}"},
        {"RequestUnregisterNotifications",
         [](Callback cb) { ApiManager::RequestUnregisterNotifications("push-1", cb); }, "POST",
         "/notifications/unregister", "", kBearer, "{\n  \"registration_token\": \"push-1\"\n}"},
        // Games, topics and characters.
        {"RequestCategories", [](Callback cb) { ApiManager::RequestCategories(cb); }, "GET",
         "/categories", "", kBearer, ""},
        {"RequestTopics", [](Callback cb) { ApiManager::RequestTopics("c1", cb); }, "GET",
         "/categories/c1/topics", "", kBearer, ""},
        {"RequestTopic", [](Callback cb) { ApiManager::RequestTopic("t1", cb); }, "GET",
         "/topics/t1", "", kBearer, ""},
        {"RequestEligibleTopicsInCategory",
         [](Callback cb) { ApiManager::RequestEligibleTopicsInCategory("o1", "c1", cb); }, "GET",
         "/users/o1/categories/c1/topics", "", kBearer, ""},
        {"RequestCharacters", [](Callback cb) { ApiManager::RequestCharacters(cb); }, "GET",
         "/characters", "", kBearer, ""},
        {"RequestSelectCharacter",
         [](Callback cb) { ApiManager::RequestSelectCharacter("ninja", cb); }, "POST",
         "/characters/select", "", kBearer, "{\n  \"slug\": \"ninja\"\n}"},
        {"RequestUnlockCharacter",
         [](Callback cb) { ApiManager::RequestUnlockCharacter("witch", cb); }, "POST",
         "/characters/unlock", "", kBearer, "{\n  \"slug\": \"witch\"\n}"},
        {"RequestIntroductoryGame", [](Callback cb) { ApiManager::RequestIntroductoryGame(cb); },
         "POST", "/games/introduction", "", kBearer, ""},
        {"RequestStartGame", [](Callback cb) { ApiManager::RequestStartGame("o1", "t1", cb); },
         "POST", "/games", "", kBearer, "{\n  \"user_id\": \"o1\",\n  \"topic_id\": \"t1\"\n}"},
        {"RequestStartGameWithRandomOpponent",
         [](Callback cb) { ApiManager::RequestStartGameWithRandomOpponent("t1", cb); }, "POST",
         "/games/random_player", "", kBearer, "{\n  \"topic_id\": \"t1\"\n}"},
        {"RequestStartTournamentGame",
         [](Callback cb) { ApiManager::RequestStartTournamentGame("b1", cb); }, "POST",
         "/games/tournament", "", kBearer, "{\n  \"user_id\": \"b1\"\n}"},
        {"RequestGamesOverview", [](Callback cb) { ApiManager::RequestGamesOverview(cb); }, "GET",
         "/games/overview", "", kBearer, ""},
        {"RequestGamesByQuery (page 1)",
         [](Callback cb) { ApiManager::RequestGamesByQuery("status=user_turn", 1, cb); }, "GET",
         "/games", "status=user_turn", kBearer, ""},
        {"RequestGamesByQuery (page 3)",
         [](Callback cb) { ApiManager::RequestGamesByQuery("status=user_turn", 3, cb); }, "GET",
         "/games", "status=user_turn&page=3", kBearer, ""},
        {"RequestGames", [](Callback cb) { ApiManager::RequestGames(cb); }, "GET", "/games", "",
         kBearer, ""},
        {"RequestGame", [](Callback cb) { ApiManager::RequestGame("g1", cb); }, "GET", "/games/g1",
         "", kBearer, ""},
        {"RequestFetchQuestion", [](Callback cb) { ApiManager::RequestFetchQuestion("../g1", cb); },
         "GET", "/games/..%2Fg1/question", "", kBearer, ""},
        {"RequestGuessQuestion",
         [](Callback cb) { ApiManager::RequestGuessQuestion("g1", "q1", 0, "o2", cb); }, "POST",
         "/games/g1/guess", "", kBearer,
         "{\n  \"question_id\": \"q1\",\n  \"option_id\": \"o2\",\n  \"time_taken_to_guess\": "
         "0\n}"},
        {"RequestGuessQuestion (no time)",
         [](Callback cb) { ApiManager::RequestGuessQuestion("g1", "q1", -1, "o2", cb); }, "POST",
         "/games/g1/guess", "", kBearer,
         "{\n  \"question_id\": \"q1\",\n  \"option_id\": \"o2\"\n}"},
        {"RequestAcceptGame", [](Callback cb) { ApiManager::RequestAcceptGame("g1", cb); }, "POST",
         "/games/g1/accept", "", kBearer, ""},
        {"RequestCancelGame", [](Callback cb) { ApiManager::RequestCancelGame("g1", cb); }, "POST",
         "/games/g1/cancel", "", kBearer, ""},
        {"RequestForfeitGame", [](Callback cb) { ApiManager::RequestForfeitGame("g1", cb); },
         "POST", "/games/g1/forfeit", "", kBearer, ""},
        {"RequestGameOutcome", [](Callback cb) { ApiManager::RequestGameOutcome("g1", cb); }, "GET",
         "/games/g1/outcomes", "", kBearer, ""},
        {"RequestFinishGame", [](Callback cb) { ApiManager::RequestFinishGame("g1", cb); }, "POST",
         "/games/g1/finish_fight", "", kBearer, ""},
        {"RequestRedeemGamePrize",
         [](Callback cb) { ApiManager::RequestRedeemGamePrize("g1", cb); }, "POST",
         "/games/g1/redeem_prize", "", kBearer, ""},
        {"RequestUsePowerUp",
         [](Callback cb) { ApiManager::RequestUsePowerUp("g1", "q1", "time_extension", cb); },
         "POST", "/games/g1/powerup/time_extension", "", kBearer,
         "{\n  \"question_id\": \"q1\"\n}"},
        {"RequestNudge", [](Callback cb) { ApiManager::RequestNudge("g1", cb); }, "POST",
         "/games/g1/nudge", "", kBearer, ""},
        {"RequestPlayedCategoriesWithOpponent",
         [](Callback cb) { ApiManager::RequestPlayedCategoriesWithOpponent("o1", cb); }, "GET",
         "/users/o1/categories_scores", "", kBearer, ""},
        {"RequestFinishedGamesWithOpponentByCategory",
         [](Callback cb) {
             // The two ids differ so that swapped arguments would show: the opponent o1 comes
             // first in the path and the category c1 after it. Other rows with several ids, such
             // as RequestStartGame and RequestUsePowerUp, use distinct values in the same way.
             ApiManager::RequestFinishedGamesWithOpponentByCategory("o1", "c1", cb);
         },
         "GET", "/users/o1/categories_scores/c1/finished_games", "", kBearer, ""},
        // Wallet, store, missions, dashboard, chat, statistics, leaderboards, tournaments.
        {"RequestUserCurrencies",
         [](Callback cb) { ApiManager::RequestUserCurrencies("me-42", cb); }, "GET",
         "/users/me-42/state", "", kBearer, ""},
        {"RequestShopItems", [](Callback cb) { ApiManager::RequestShopItems(cb); }, "GET", "/store",
         "", kBearer, ""},
        {"RequestStoreExchange",
         [](Callback cb) {
             // The caller supplies the whole object and it is sent as given: the amounts stay
             // numbers, and id stays last instead of moving ahead of time_extensions as it would
             // in sorted order.
             ApiManager::RequestStoreExchange(
                 {{"fifty_fifties", 2}, {"time_extensions", 1}, {"id", "offer-1"}}, cb);
         },
         "POST", "/store/exchange/coins", "", kBearer,
         "{\n  \"fifty_fifties\": 2,\n  \"time_extensions\": 1,\n  \"id\": \"offer-1\"\n}"},
        {"RequestMissions (page 1)", [](Callback cb) { ApiManager::RequestMissions(1, cb); }, "GET",
         "/missions", "", kBearer, ""},
        {"RequestMissions (page 2)", [](Callback cb) { ApiManager::RequestMissions(2, cb); }, "GET",
         "/missions", "page=2", kBearer, ""},
        {"RequestDailyMissions", [](Callback cb) { ApiManager::RequestDailyMissions(cb); }, "GET",
         "/missions/daily", "", kBearer, ""},
        {"RequestRedeemMission", [](Callback cb) { ApiManager::RequestRedeemMission("m1", cb); },
         "POST", "/missions/m1/redeem", "", kBearer, ""},
        {"RequestDashboard", [](Callback cb) { ApiManager::RequestDashboard(cb); }, "GET",
         "/dashboard", "", kBearer, ""},
        {"RequestGetConversations", [](Callback cb) { ApiManager::RequestGetConversations(cb); },
         "GET", "/chat/conversations", "", kBearer, ""},
        {"RequestReadChat", [](Callback cb) { ApiManager::RequestReadChat("u1", cb); }, "GET",
         "/chat/u1", "", kBearer, ""},
        {"RequestMarkChatRead",
         [](Callback cb) {
             ApiManager::RequestMarkChatRead("u1", {"m1", "m2"}, cb);
         },
         "POST", "/chat/u1/mark_read", "", kBearer, "[\"m1\",\"m2\"]"},
        {"RequestMarkChatRead (none)",
         [](Callback cb) { ApiManager::RequestMarkChatRead("u1", {}, cb); }, "POST",
         "/chat/u1/mark_read", "", kBearer, "[]"},
        {"RequestSendChatMessage",
         [](Callback cb) { ApiManager::RequestSendChatMessage("u1", "Hi \"you\" é", cb); }, "POST",
         "/chat", "", kBearer, "{\n  \"to\": \"u1\",\n  \"message\": \"Hi \\\"you\\\" é\"\n}"},
        {"RequestDeleteConversations",
         [](Callback cb) { ApiManager::RequestDeleteConversations(cb); }, "DELETE", "/chat", "",
         kBearer, ""},
        {"RequestUserStats (page 1)",
         [](Callback cb) { ApiManager::RequestUserStats("u1", 1, cb); }, "GET", "/users/u1/stats",
         "", kBearer, ""},
        {"RequestUserStats (page 2)",
         [](Callback cb) { ApiManager::RequestUserStats("u1", 2, cb); }, "GET", "/users/u1/stats",
         "page=2", kBearer, ""},
        {"RequestMeanestFriends", [](Callback cb) { ApiManager::RequestMeanestFriends("u1", cb); },
         "GET", "/users/u1/meanest_friends", "", kBearer, ""},
        {"RequestGlobalLeaderboard",
         [](Callback cb) { ApiManager::RequestGlobalLeaderboard("", cb); }, "GET", "/leaderboard",
         "", kBearer, ""},
        {"RequestGlobalLeaderboard (topic)",
         [](Callback cb) { ApiManager::RequestGlobalLeaderboard("t1", cb); }, "GET",
         "/leaderboard/topics/t1", "", kBearer, ""},
        {"RequestLocalLeaderboard",
         [](Callback cb) { ApiManager::RequestLocalLeaderboard("", cb); }, "GET",
         "/leaderboard/local", "", kBearer, ""},
        {"RequestLocalLeaderboard (topic)",
         [](Callback cb) { ApiManager::RequestLocalLeaderboard("t1", cb); }, "GET",
         "/leaderboard/topics/t1/local", "", kBearer, ""},
        {"RequestNetworkLeaderboard",
         [](Callback cb) { ApiManager::RequestNetworkLeaderboard("", cb); }, "GET",
         "/leaderboard/network", "", kBearer, ""},
        {"RequestNetworkLeaderboard (topic)",
         [](Callback cb) { ApiManager::RequestNetworkLeaderboard("t1", cb); }, "GET",
         "/leaderboard/topics/t1/network", "", kBearer, ""},
        {"RequestTournament", [](Callback cb) { ApiManager::RequestTournament(cb); }, "GET",
         "/tournaments/current", "", kBearer, ""},
        {"RequestTournamentLeaderboard (page 1)",
         [](Callback cb) { ApiManager::RequestTournamentLeaderboard("tr1", 1, cb); }, "GET",
         "/tournaments/tr1/leaderboard", "", kBearer, ""},
        {"RequestTournamentLeaderboard (page 2)",
         [](Callback cb) { ApiManager::RequestTournamentLeaderboard("tr1", 2, cb); }, "GET",
         "/tournaments/tr1/leaderboard", "page=2", kBearer, ""},
        {"RequestFinishTournament",
         [](Callback cb) { ApiManager::RequestFinishTournament("tr1", cb); }, "POST",
         "/tournaments/tr1/finish", "", kBearer, ""},
    };
    // The reference stays valid after the return because the table is static.
    return all;
}

// Adds nothing to ApiFixture; it gives the tests below a suite name of their own.
class ApiEndpointTest : public ApiFixture {};

// Signs in once, before the loop, so the rows marked kNoBearer also run with a token at hand. A
// missing Authorization header therefore shows that the operation leaves the token out, not that
// there was none to send.
TEST_F(ApiEndpointTest, EveryOperationSendsItsVerbPathHeadersAndBody) {
    SignIn("access-123", "me-42");
    for (const Endpoint& endpoint : Endpoints()) {
        SCOPED_TRACE(endpoint.name);
        // Both lists must be emptied for each row. With an old answer still in the list, the wait
        // below would end at once, before the new request had been served, and the checks would
        // look at the previous row.
        server.ClearRequests();
        answers.clear();
        endpoint.send(Collect());
        // Ends the whole test on a time-out, since the next line reads answers[0].
        ASSERT_TRUE(RunUntilAnswers(1));
        // No reply is set up for any route in this test, so this relies on the loopback server's
        // default answer being a success.
        EXPECT_EQ(answers[0].Result, ServerResponse::ServerResult::Completed);

        // Copied into a local, so that the reference taken below stays valid while the checks run.
        auto received = server.requests();
        // Exactly one request for one call; an operation sent twice would fail here even if both
        // copies were right.
        ASSERT_EQ(received.size(), 1u);
        const auto& request = received[0];
        EXPECT_EQ(request.method, endpoint.verb);
        EXPECT_EQ(request.path, endpoint.path);
        EXPECT_EQ(request.query, endpoint.query);
        // A comparison of text, not of parsed JSON, so a change in indentation, spacing or key
        // order fails as well.
        EXPECT_EQ(request.body, endpoint.body);
        EXPECT_EQ(request.Header("Accept-Language"), "en");
        EXPECT_EQ(request.Header("X-App-Version"), "2.4.1");
        EXPECT_EQ(request.Header("X-App-OS"), "Linux 6.1 x86_64");
        // Expected on every row, including GET requests and others that have no body.
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        if (endpoint.bearer)
            EXPECT_EQ(request.Header("Authorization"), "Bearer access-123");
        else
            EXPECT_FALSE(request.HasHeader("Authorization"));
    }
}

// The headers every request shares follow what they are made of: a new
// token, language or system goes out with the next request.
TEST_F(ApiEndpointTest, TheSharedHeadersFollowTheTokenLanguageAndSystem) {
    // The three inputs of the shared headers. Each step changes at most one of them from the step
    // before, so the trace of a failing step points to the input that was not picked up.
    struct Step {
        const char* token;
        const char* locale;
        const char* system;
    };
    // The second step repeats the first, to show that the headers stay right when nothing has
    // changed. After that the token changes, then the language, then the system, and each keeps
    // its new value for the remaining steps.
    const std::vector<Step> steps = {{"access-1", "en", "Linux 6.1 x86_64"},
                                     {"access-1", "en", "Linux 6.1 x86_64"},
                                     {"access-2", "en", "Linux 6.1 x86_64"},
                                     {"access-2", "de", "Linux 6.1 x86_64"},
                                     {"access-2", "de", "Linux 6.2 aarch64"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.token) + " " + step.locale + " " + step.system);
        // Only the token is passed; the user id keeps its default, and neither request below uses
        // it.
        SignIn(step.token);
        ApiManager::LocaleValue = step.locale;
        engine::SystemInfo::set_operatingSystem(step.system);
        server.ClearRequests();
        answers.clear();
        // Both requests are started before the world runs, one that carries the token and one that
        // does not. The shared headers must be right on both, and the token must not spill over
        // from the first to the second.
        ApiManager::RequestDashboard(Collect());
        ApiManager::RequestEmailLogin("a@b.example", "secret-pw", Collect());
        ASSERT_TRUE(RunUntilAnswers(2));
        ASSERT_EQ(server.requests().size(), 2u);
        // Checks only what the two requests have in common, so the order in which they arrive does
        // not matter. The checks that differ pick each request by its verb and path instead.
        for (const auto& request : server.requests()) {
            EXPECT_EQ(request.Header("Accept-Language"), step.locale);
            EXPECT_EQ(request.Header("X-App-OS"), step.system);
            EXPECT_EQ(request.Header("Content-Type"), "application/json");
        }
        const auto dashboard = server.RequestsTo("GET", "/dashboard");
        ASSERT_EQ(dashboard.size(), 1u);
        EXPECT_EQ(dashboard[0].Header("Authorization"), std::string("Bearer ") + step.token);
        // The player is signed in at this point, so the login request must leave the token out by
        // itself. Using at(0) makes a missing request fail the test with an exception instead of
        // reading past the end.
        EXPECT_FALSE(server.RequestsTo("POST", "/users/email/login").at(0).HasHeader(
            "Authorization"));
    }
}

// There is no SignIn here, so no player data is set by the test. The missing token is reported in
// the log but does not hold the request back: it still reaches the server and its answer still
// reaches the callback.
TEST_F(ApiEndpointTest, WithoutAnAccessTokenTheRequestGoesOutWithoutOne) {
    ApiManager::RequestDashboard(Collect());
    ASSERT_TRUE(RunUntilAnswers(1));
    // The text is matched as it is logged, which speaks of authorizationCode although the value
    // concerned is the access token.
    EXPECT_TRUE(log.Contains("Authentication API authorizationCode is empty!"));
    EXPECT_FALSE(server.requests().at(0).HasHeader("Authorization"));
}

}  // namespace
