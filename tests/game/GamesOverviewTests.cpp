/*
 * Checks how GameManager loads, stores and shares the games overview and its pages, using real
 * requests to the local server. Each test starts with a new account and three games started
 * straight through ApiManager, so GameManager has to learn of them from the server. The tests then
 * follow one answer through its callback, the stored overview and the game lookup, and swap in
 * failing routes to see what survives. The server's log shows which calls really sent a request.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameManagerServerFixture.h"
#include "data/DashboardData.h"
#include "data/GamePage.h"
#include "game/GameManager.h"

namespace {

using Result = InternalResponse::InternalResult;

constexpr const char* kTopic = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kBot = "b0710002-0000-4000-8000-000000000002";

// The games overview and its pages from the local game server over HTTPS.
class GamesOverviewTest : public GameManagerServerFixture {
protected:
    // The base SetUp goes first, since the sign-up and the game starts need its server. The three
    // starts are the source of the counts of 3 expected in the tests.
    void SetUp() override {
        GameManagerServerFixture::SetUp();
        SignUp("lister@quiz.example");
        // Games the client has not seen yet: started on the server only.
        for (int i = 0; i < 3; ++i)
            Ok([](ApiManager::Callback done) { ApiManager::RequestStartGame(kBot, kTopic, done); });
    }
};

TEST_F(GamesOverviewTest, AnOverviewFilesItsGamesAndIsStored) {
    std::vector<std::string> order;
    GameManager::OnGamesOverviewLoaded += [&order](InternalResponse) { order.push_back("event"); };
    // The inner callback records itself before it calls `done`, so both entries are in `order`
    // once Run returns. Listeners of the event are told before the caller.
    InternalResponse loaded = Run([&order](auto done) {
        GameManager::GetGamesOverview(false, [&order, done](InternalResponse response) {
            order.push_back("callback");
            done(std::move(response));
        });
    });
    ASSERT_EQ(loaded.Result, Result::Completed) << loaded.ToString();
    EXPECT_EQ(order, (std::vector<std::string>{"event", "callback"}));
    auto overview = std::any_cast<std::shared_ptr<OverviewData>>(loaded.Data);
    ASSERT_EQ(overview, GameManager::GamesOverviewData);
    ASSERT_EQ(overview->users_turn->total_items, 3);
    EXPECT_EQ(overview->users_turn->Status, GameStatus::UserTurn);
    // Compares instances, not ids: a lookup by id must return the very object the overview lists.
    for (const auto& game : overview->users_turn->items)
        EXPECT_EQ(GameManager::FindGame(game->id), game);
    EXPECT_EQ(GameManager::GamesWithStatus(GameStatus::UserTurn).size(), 3u);

    // Stored: answered inside the call, without a request.
    const std::size_t requests = server.log().Count();
    // No frames are run after the call, so this is filled only if the callback runs before
    // GetGamesOverview returns.
    std::optional<InternalResponse> cached;
    GameManager::GetGamesOverview(false, [&cached](InternalResponse r) { cached = std::move(r); });
    ASSERT_TRUE(cached);
    EXPECT_EQ(std::any_cast<std::shared_ptr<OverviewData>>(cached->Data), overview);
    EXPECT_EQ(server.log().Count(), requests);

    // A page of the group holds the very instances the overview holds.
    InternalResponse page =
        Run([&](auto done) { GameManager::GetGamesByQuery(overview->users_turn->query, 1, done); });
    ASSERT_EQ(page.Result, Result::Completed) << page.ToString();
    auto games = std::any_cast<std::shared_ptr<GamePage>>(page.Data);
    ASSERT_EQ(games->items.size(), 3u);
    for (const auto& game : games->items)
        EXPECT_NE(
            std::find(overview->users_turn->items.begin(), overview->users_turn->items.end(), game),
            overview->users_turn->items.end());

    // A forced load that fails keeps the stored overview.
    server.router().Add("GET", "/games/overview", [](const localserver::ReceivedRequest&) {
        return localserver::ServerAnswer::Json(200, "[not an overview");
    });
    InternalResponse broken = Run([](auto done) { GameManager::GetGamesOverview(true, done); });
    EXPECT_EQ(broken.Result, Result::InternalError);
    EXPECT_EQ(GameManager::GamesOverviewData, overview);
    EXPECT_EQ(overview->users_turn->items.size(), 3u);
    server.router().Add("GET", "/games/overview", [](const localserver::ReceivedRequest&) {
        return localserver::ServerAnswer::Json(502, "{}");
    });
    InternalResponse failed = Run([](auto done) { GameManager::GetGamesOverview(true, done); });
    EXPECT_EQ(failed.Result, Result::NetworkError);
    EXPECT_EQ(failed.MessageInReadableFormat.value_or(""), "Couldn't get games datas from API.");
    EXPECT_EQ(GameManager::GamesOverviewData, overview);
    // Still the two entries of the first load. The stored answer, the page and both failed loads
    // raised no further overview event.
    EXPECT_EQ(order.size(), 2u);
}

// Pages 0 and 1 both mean the first page and leave the query as given; page 2 appends "&page=2".
TEST_F(GamesOverviewTest, PageNumbersGoIntoTheQueryOnlyAboveOne) {
    const struct {
        int page;
        const char* query;
    } cases[] = {{0, "status=history"}, {1, "status=history"}, {2, "status=history&page=2"}};
    for (const auto& c : cases) {
        // Emptied on each pass so that exactly one request is expected and requests[0] belongs to
        // this page.
        server.log().Clear();
        InternalResponse answer =
            Run([&](auto done) { GameManager::GetGamesByQuery("status=history", c.page, done); });
        EXPECT_EQ(answer.Result, Result::Completed);
        const auto requests = server.log().Matching("GET", "/games");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].query, c.query);
    }
    // The error body has a message of its own, "y", but the readable text must be the client's
    // fixed one.
    server.router().Add("GET", "/games", [](const localserver::ReceivedRequest&) {
        return localserver::ServerAnswer::Json(404, R"({"error":"x","message":"y"})");
    });
    InternalResponse missing =
        Run([](auto done) { GameManager::GetGamesByQuery("status=history", 1, done); });
    EXPECT_EQ(missing.Result, Result::NetworkError);
    EXPECT_EQ(missing.MessageInReadableFormat.value_or(""), "Some network issue...");
}

TEST_F(GamesOverviewTest, TheAwaitingCountOnlyUpdatesTheDashboard) {
    auto dashboard = std::make_shared<DashboardData>();
    // The dashboard must be attached before the call, because the count is written into it.
    // GetAwaitingGames takes no callback, so the dashboard's update event is the sign that the
    // answer came.
    UserManager::PlayerData()->set_Dashboard(dashboard);
    int updates = 0;
    dashboard->OnDataUpdate += [&updates](DashboardData*) { ++updates; };
    GameManager::GetAwaitingGames();
    ASSERT_TRUE(world.WaitUntil([&] { return updates > 0; }));
    EXPECT_EQ(dashboard->games_overview.users_turn, 3);
    EXPECT_EQ(updates, 1);
    // The count must not pass for a loaded overview: nothing is stored and no game is filed under
    // a status, so a later GetGamesOverview has no stored answer to give.
    EXPECT_FALSE(GameManager::GamesOverviewData);
    EXPECT_TRUE(GameManager::GamesWithStatus(GameStatus::UserTurn).empty());
}

}  // namespace
