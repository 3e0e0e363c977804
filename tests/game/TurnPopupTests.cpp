/*
 * Drives a TurnPopup in a simulated world against the local game server, covering paging by
 * scrolling, an empty result and failed requests. The fixture starts 25 games and builds the
 * popup's objects by hand, then each test passes a group to SetData and runs frames until the
 * awaited state appears, because pages arrive asynchronously. What the popup asked for is read
 * back from the server's request log, and the dialogs it raised from the popup recorder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiRootScene.h"
#include "UiSceneData.h"
#include "core/ObjectPool.h"
#include "game/GameManager.h"
#include "game/GamesScrollAdapter.h"
#include "game/TurnPopup.h"
#include "game/UserTurnUIItem.h"
#include "localserver/GameServerFixture.h"
#include "support/LogRecorder.h"
#include "support/PopupRecorder.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/Badge.h"

namespace {

using Result = InternalResponse::InternalResult;
using toolkit::RectTransform;

constexpr const char* kTopic = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kBot = "b0710003-0000-4000-8000-000000000003";

// The turn popup inside the UI root, paging the player's games on the local
// game server over HTTPS.
class TurnPopupTest : public GameServerFixture {
protected:
    // The order matters: the base fixture comes first, and the UI root must exist before
    // BuildPopup looks up UICanvas. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        GameServerFixture::SetUp();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        BuildUiRoot(world.world());
        world.world().CreateObject("Pool")->AddComponent<ObjectPool>();
        SignUp("pager@quiz.example");
        // With ten games to a page, 25 games make pages of 10, 10 and 5, so the last page is only
        // partly filled.
        for (int i = 0; i < 25; ++i)
            Ok([](ApiManager::Callback done) { ApiManager::RequestStartGame(kBot, kTopic, done); });
        BuildPopup();
        world.RunFrames(2);
    }

    void BuildPopup() {
        engine::GameObject* canvas = world.world().Find("UICanvas");
        RectTransform* rect = RectTransform::Create("TurnPopup", canvas);
        rect->set_sizeDelta({400, 600});
        engine::GameObject* go = rect->gameObject();
        auto* view = go->AddComponent<toolkit::UIView>();
        view->set_viewName("TurnPopup");
        // Starting hidden means that a later IsVisible() can only be true because the popup showed
        // itself.
        view->SetHiddenWithoutNotify();
        badge = RectTransform::Create("Badge", go)->gameObject()->AddComponent<Badge>();
        RectTransform* viewport = RectTransform::Create("List", go);
        viewport->set_sizeDelta({400, 500});
        list = viewport->gameObject()->AddComponent<GamesScrollAdapter>();
        // At 100 a row, five rows fit in the list's height of 500, so half of a ten-game page lies
        // out of view until a test scrolls.
        list->params.defaultItemSize = 100;
        list->_params._yourTurnTemplate = [](engine::GameObject* parent) {
            return RectTransform::Create("Row", parent)
                ->gameObject()
                ->AddComponent<UserTurnUIItem>()
                ->gameObject();
        };
        popup = go->AddComponent<TurnPopup>();
        popup->_uiView = view;
        popup->_scrollAdapter = list;
        popup->_counterLabel =
            RectTransform::Create("Counter", go)->gameObject()->AddComponent<toolkit::Text>();
        popup->_titleLabel =
            RectTransform::Create("Title", go)->gameObject()->AddComponent<toolkit::Text>();
        // A marker text: statuses with a title of their own replace it, and the pending-match test
        // checks that it is left alone.
        popup->_titleLabel->set_text("As designed");
    }

    // The query is the filter sent to /games, to which later pages append "&page=N". The total is
    // the caller's claim and is not compared with the server here.
    std::shared_ptr<OverviewData::OverviewGroup> Group(GameStatus status, const char* query,
                                                       int total) {
        auto group = std::make_shared<OverviewData::OverviewGroup>();
        group->Status = status;
        group->query = query;
        group->total_items = total;
        return group;
    }

    // Returns the queries in logged order. Tests clear the log beforehand so that earlier requests
    // don't count.
    std::vector<std::string> PageQueries() {
        std::vector<std::string> queries;
        for (const auto& request : server.log().Matching("GET", "/games"))
            queries.push_back(request.query);
        return queries;
    }

    // Returns false when the limit of 30 runs out first, so callers wrap it in ASSERT_TRUE.
    bool Settle(const std::function<bool()>& condition) { return world.RunUntil(condition, 30); }

    // Plain pointers to components living in the world; BuildPopup fills them and the fixture
    // never deletes them.
    TurnPopup* popup = nullptr;
    GamesScrollAdapter* list = nullptr;
    Badge* badge = nullptr;
    // Being a member, it exists before SetUp runs, so dialogs raised during set-up would be
    // recorded too.
    testsupport::PopupRecorder popups;
};

TEST_F(TurnPopupTest, ScrollingToTheEndPagesThroughTheWholeGroup) {
    server.log().Clear();
    popup->SetData(Group(GameStatus::UserTurn, "status=users_turn", 25));
    EXPECT_FALSE(popup->IsVisible());  // not before the first page
    ASSERT_TRUE(Settle([&] { return popup->IsVisible() && list->Data.Count() == 10; }));
    EXPECT_EQ(popup->_titleLabel->text(), "My turn");
    EXPECT_EQ(popup->_counterLabel->text(), "25");
    EXPECT_EQ(badge->value(), 25);
    EXPECT_FALSE(list->loadedAll());

    // The first pass scrolls to row 9 and waits for 20 games, the second scrolls to row 19 and
    // waits for 25.
    for (int loaded : {20, 25}) {
        list->ScrollTo(list->Data.Count() - 1);
        ASSERT_TRUE(Settle([&] { return list->Data.Count() == loaded; })) << loaded;
    }
    // The extra time gives an unwanted fourth request the chance to reach the log before the exact
    // comparison below.
    world.RunFor(0.5);
    EXPECT_TRUE(list->loadedAll());
    EXPECT_EQ(popup->page()->page, 3);
    // The first request carries no page number; numbering appears from page 2 on.
    EXPECT_EQ(PageQueries(),
              (std::vector<std::string>{"status=users_turn", "status=users_turn&page=2",
                                        "status=users_turn&page=3"}));
    // Each listed game is the registry's own record.
    for (const auto& game : list->Data.List())
        EXPECT_EQ(GameManager::FindGame(game->id), game);

    // A declined game leaves the list and the total.
    popup->RemoveGameFromList(list->Data[3]);
    EXPECT_EQ(list->Data.Count(), 24);
    EXPECT_EQ(badge->value(), 24);

    // Hidden, the popup lets go of its games.
    popup->Hide();
    world.RunFor(1.0);
    EXPECT_FALSE(popup->page());
    EXPECT_EQ(list->Data.Count(), 0);
}

// An empty page counts as a success: the popup still opens and its progress ends as Completed.
TEST_F(TurnPopupTest, AnEmptyFirstPageShowsAnEmptyListUnderTheDesignedTitle) {
    popup->SetData(Group(GameStatus::PendingMatch, "status=pending_match", 0));
    ASSERT_TRUE(Settle([&] { return popup->IsVisible(); }));
    EXPECT_EQ(list->Data.Count(), 0);
    EXPECT_EQ(popup->_titleLabel->text(), "As designed");
    EXPECT_EQ(badge->value(), 0);
    EXPECT_EQ(popup->progressState(), TurnPopup::ProgressStatus::Completed);
}

TEST_F(TurnPopupTest, FailuresOfTheFirstPageShowAnErrorAndOfALaterOneEndThePaging) {
    // A later page: logged only, and no further page is asked for.
    popup->SetData(Group(GameStatus::UserTurn, "status=users_turn", 25));
    ASSERT_TRUE(Settle([&] { return list->Data.Count() == 10; }));
    // Added only once page 1 is in, so page 2 is the first to fail. The route stays in place and
    // also fails the first page in the second half of the test.
    server.router().Add("GET", "/games", [](const localserver::ReceivedRequest&) {
        return localserver::ServerAnswer::Json(500, R"({"error":"boom","message":"Down."})");
    });
    testsupport::LogRecorder log;
    server.log().Clear();
    list->ScrollTo(9);
    ASSERT_TRUE(Settle([&] { return popup->progressState() == TurnPopup::ProgressStatus::Error; }));
    world.RunFor(1.0);
    EXPECT_TRUE(log.Contains("Couldn't load the next games page: 2, internal response result:"));
    EXPECT_EQ(PageQueries(), std::vector<std::string>{"status=users_turn&page=2"});
    // The list still counts as fetching after the failure, and the log above holds just the one
    // request for page 2.
    EXPECT_TRUE(list->fetching());
    // This also proves that the dialog awaited further down comes from the first-page failure and
    // not from this one.
    EXPECT_TRUE(popups.Of(toolkit::UIPopup::Action::ShowStarted).empty());
    // Hiding here makes the final IsVisible() check meaningful, as the popup was open from the
    // first half.
    popup->Hide();
    world.RunFor(1.0);

    // The first page: the internal-error popup, the popup stays hidden.
    popup->SetData(Group(GameStatus::UserTurn, "status=users_turn", 25));
    ASSERT_TRUE(Settle([&] { return !popups.Of(toolkit::UIPopup::Action::ShowStarted).empty(); }));
    EXPECT_EQ(popups.Of(toolkit::UIPopup::Action::ShowStarted)[0].labels[0], "Whoops!");
    EXPECT_FALSE(popup->IsVisible());
}

TEST_F(TurnPopupTest, ABrokenConnectionOnTheFirstPageOffersToTryAgain) {
    server.Stop();
    popup->SetData(Group(GameStatus::History, "status=history", 3));
    // Waits up to 120 instead of Settle's 30, leaving room for a connection failure that is slow
    // to be reported.
    ASSERT_TRUE(world.RunUntil(
        [&] { return !popups.Of(toolkit::UIPopup::Action::ShowStarted).empty(); }, 120));
    const auto shown = popups.Of(toolkit::UIPopup::Action::ShowStarted);
    EXPECT_EQ(shown[0].labels[0], "Connection issue");
    // No page ever arrived, so the title follows from the group's status alone.
    EXPECT_EQ(popup->_titleLabel->text(), "Recent Fights");
    EXPECT_FALSE(popup->IsVisible());
}

}  // namespace
