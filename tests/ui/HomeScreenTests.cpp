/*
 * Runs the home screen against a loopback server and checks what it shows from the signed-in
 * player and the dashboard answer. A test scripts the answers for /dashboard, signs a player in,
 * and shows the home screen, which sends the request and fills card, tiles and badge from the
 * reply. Since a request for a screen already shown is ignored, a test moves to another screen
 * before showing home again. The answer must be scripted before the show that asks for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HomeScreenScene.h"
#include "ScreenFixture.h"
#include "UiSceneData.h"
#include "accounts/SettingsScreen.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/UpdateManager.h"
#include "data/UserFullData.h"
#include "economy/MissionsScreen.h"
#include "economy/ShopScreen.h"
#include "engine/GameObject.h"
#include "social/ChatScreen.h"
#include "support/LoopbackServer.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "ui/Badge.h"
#include "ui/DetailedUserUIItem.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/HomeScreenButton.h"
#include "ui/HomeScreenButtonsController.h"
#include "ui/TopicHomeScreenButton.h"
#include "ui/FormatLabel.h"

namespace {

using testsupport::ServerAnswer;

// Builds a dashboard answer in which only the tested numbers vary. The wins argument is that of
// the daily challenge, while the score always has 12 wins. DashboardBody(3, 2, 3) means 3 missions
// left, 2 daily wins and 3 games awaiting a turn.
std::string DashboardBody(int missionsLeft, int wins, int usersTurn, int finished = 4) {
    return R"({"score": {"games_finished": )" + std::to_string(finished) +
           R"(, "wins": 12, "losses": 7, "ties": 1},
               "games_overview": {"users_turn": )" + std::to_string(usersTurn) + R"(},
               "daily_challenge": {"wins": )" + std::to_string(wins) + R"(},
               "missions": {"missions": 5, "redeemed": 1, "missions_left": )" +
           std::to_string(missionsLeft) + "}}";
}

// The home screen as the scene lays it out, with the screens it opens, under
// the screen manager; the API client talks to a loopback HTTPS server.
class HomeScreenTest : public ScreenTest {
protected:
    // The client is pointed at the loopback server, and the roster answer scripted, before any
    // screen exists that could send a request.
    void SetUp() override {
        server.TrustInClient();
        ApiManager::SetApiUrl(server.baseUrl());
        // A new player's arrival asks for the roster; this one is empty.
        server.Script("GET", "/characters", ServerAnswer::Json(200, "[]"));
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // half-built scene.
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        engine::GameObject* screens = toolkit::RectTransform::Create("Screens", canvas->gameObject())
                                          ->gameObject();
        // Everything under this object is built while it is inactive. The manager is added last
        // and starts only with SetActive(true), when all screens are there and their flags are
        // set.
        screens->SetActive(false);
        home = BuildHomeScreen(screens);
        chat = AddScreen<ChatScreen>("Chat", screens);
        settings = AddScreen<SettingsScreen>("Settings", screens);
        missions = AddScreen<MissionsScreen>("Missions", screens);
        shop = AddScreen<ShopScreen>("Shop", screens);
        // Each replaces the home screen, as the real ones do.
        for (UIScreen* screen : std::initializer_list<UIScreen*>{chat, settings, missions, shop})
            screen->IsConcurrentWithScreens = false;
        manager = screens->AddComponent<GlobalUIManager>();
        screens->SetActive(true);
        world.RunFrames(2);
    }

    // Builds a new player on each call, so nothing from an earlier sign-in carries over. The
    // player is complete and stored in UserManager before the event tells the listeners.
    void SignIn(int coins = 2500, bool isNew = false, const std::string& facebookId = "") {
        player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me-1";
        player->user->name = "Ann";
        player->user->username = "ann";
        player->user->IsPlayer = true;
        player->user->facebook_id = facebookId;
        player->IsNewUser = isNew;
        auto wallet = std::make_shared<CurrenciesData>();
        wallet->coins = coins;
        wallet->league_points = 1234;
        player->set_Currencies(wallet);
        UserManager::set_PlayerData(player);
        UserManager::OnUserAuthChange.Invoke(player, true);
    }

    // Shows the home screen and waits for its dashboard answer.
    void ShowHome() {
        // Counting first makes the wait demand a new request, so one left from an earlier show
        // cannot satisfy it. If home is already showing, no request comes and the wait fails after
        // its limit.
        const std::size_t before = server.RequestsTo("GET", "/dashboard").size();
        manager->TryShowObject<HomeScreen>(false);
        ASSERT_TRUE(world.RunUntil(
            [&] { return server.RequestsTo("GET", "/dashboard").size() > before; }, 10));
        world.Settle(1.0);  // the dashboard's answer, then the screen's second
    }

    // A missing object gives a visible marker, so a wrong path is not mistaken for an empty label.
    std::string Text(const char* path) {
        engine::GameObject* go = world.world().Find(path);
        return go ? go->GetComponent<toolkit::Text>()->text() : "<missing>";
    }

    static constexpr const char* kRoot = "Canvas/Screens/HomeScreen";
    testsupport::LoopbackServer server;
    std::shared_ptr<UserFullData> player;
    HomeScreen* home = nullptr;
    ChatScreen* chat = nullptr;
    SettingsScreen* settings = nullptr;
    MissionsScreen* missions = nullptr;
    ShopScreen* shop = nullptr;
    GlobalUIManager* manager = nullptr;
};

TEST_F(HomeScreenTest, AShowFillsTheCardScoreTilesAndBadgesFromThePlayerAndTheDashboard) {
    // The numbers return below as 3 left on the missions tile, 2 wins on the daily challenge and 3
    // on the games badge.
    server.Script("GET", "/dashboard", ServerAnswer::Json(200, DashboardBody(3, 2, 3)));
    SignIn(2500000);
    ShowHome();

    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/PlayerCard/Name"), "Ann");
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/PlayerCard/Username"), "@ann");
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/PlayerCard/Coins"), "2,500,000");
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/Stats/Wins"), "12");
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/Stats/Losses"), "7");
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/Stats/LeaguePoints"), "1,234");
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/TilesArea/Tiles/Missions/Value"), "3 left");
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/TilesArea/Tiles/DailyChallenge/Value"), "2 wins");
    // The scripted answer holds nothing about a tournament, and its tile is hidden.
    EXPECT_FALSE(home->tilesController->tournamentTile->gameObject()->activeSelf());
    EXPECT_EQ(home->homeGamesBadge->value(), 3);
    ASSERT_NE(player->Dashboard(), nullptr);
    EXPECT_EQ(player->Score(), player->Dashboard()->score);
    EXPECT_TRUE(AppManager::UserSessionIsRunning);
    EXPECT_TRUE(home->CanShowGamePopups);
}

// The answers are an HTTP error, broken JSON, valid JSON without a score, a number too large for a
// double, and extreme nesting. The third and fourth carry missions_left 2, yet the tile stays
// empty: an answer is taken as a whole or not at all.
TEST_F(HomeScreenTest, AFailedOrUnreadableDashboardLeavesTheTilesEmptyAndTheStoredRecord) {
    for (const ServerAnswer& answer :
         {ServerAnswer::Json(404, R"({"error": "gone"})"), ServerAnswer::Json(200, "{not json"),
          ServerAnswer::Json(200, R"({"missions": {"missions_left": 2}})"),
          // A number out of range and a document nested too deep are unreadable too.
          ServerAnswer::Json(200, R"({"score": {"wins": 1e400}, "missions": {"missions_left": 2}})"),
          ServerAnswer::Json(200, R"({"score": {"wins": 1}, "x": )" + std::string(100000, '[') +
                                      std::string(100000, ']') + "}")}) {
        // Cut short because the nested body is over 200,000 characters long.
        SCOPED_TRACE(answer.body.substr(0, 80));
        server.Script("GET", "/dashboard", answer);
        SignIn();
        ShowHome();
        // The text is the tile's template with nothing in the place of the number.
        EXPECT_EQ(Text("Canvas/Screens/HomeScreen/TilesArea/Tiles/Missions/Value"), " left");
        EXPECT_FALSE(home->tilesController->missionsTile->infoLabelObject->activeSelf());
        EXPECT_EQ(player->Dashboard(), nullptr);
        EXPECT_FALSE(home->CanShowGamePopups);
        // Leaves the home screen, since the next pass needs a full show to trigger a new request.
        manager->TryShowObject<MissionsScreen>(false);
        world.RunFor(1.0);
    }
}

TEST_F(HomeScreenTest, TwoGuardedButtonsWithinASecondOpenOnlyTheFirstScreen) {
    server.Script("GET", "/dashboard", ServerAnswer::Json(200, DashboardBody(1, 1, 1)));
    SignIn();
    ShowHome();
    // The tap on Chat starts the change and also the guard that the press from code runs into.
    ASSERT_TRUE(testsupport::TapPath("Canvas/Screens/HomeScreen/Buttons/Chat"));
    // The hiding screen takes no more taps, so the second press comes from code.
    world.world()
        .Find("Canvas/Screens/HomeScreen/Buttons/Settings")
        ->GetComponent<toolkit::UIButton>()
        ->ExecuteClick();
    world.RunFor(1.0);
    // The second press is dropped and not delayed: a second later chat is current and the settings
    // have not appeared.
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), chat);
    EXPECT_FALSE(settings->IsVisible());

    // The guard ends with the home screen's next completed show.
    ShowHome();
    // Passing the guard again takes a finished show of home, which ShowHome has just waited for.
    ASSERT_TRUE(testsupport::TapPath("Canvas/Screens/HomeScreen/PlayerCard/CoinsShop"));
    world.RunFor(1.0);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), shop);
    // The coins button also selects which goods the shop is to present.
    EXPECT_EQ(ShopScreen::PredefinedIAPType, VirtualGoodsManager::IAPType::coins);
}

TEST_F(HomeScreenTest, TheDailyChallengeTileCountsOneWinInTheSingular) {
    // The answers are used up one per show: the first has 1 daily win, the second has 2.
    server.ScriptSequence("GET", "/dashboard",
                          {ServerAnswer::Json(200, DashboardBody(1, 1, 0)),
                           ServerAnswer::Json(200, DashboardBody(1, 2, 0))});
    SignIn();
    ShowHome();
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/TilesArea/Tiles/DailyChallenge/Value"), "1 win");
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/TilesArea/Tiles/Missions/Value"), "1 left");

    // The plural template survives the singular text shown in between.
    manager->TryShowObject<MissionsScreen>(false);
    world.RunFor(1.0);
    ShowHome();
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/TilesArea/Tiles/DailyChallenge/Value"), "2 wins");
}

TEST_F(HomeScreenTest, GamesAwaitingATurnSetTheBadgeAndNoneHidesIt) {
    // Three games await a turn on the first show and none on the second.
    server.ScriptSequence("GET", "/dashboard",
                          {ServerAnswer::Json(200, DashboardBody(0, 0, 3)),
                           ServerAnswer::Json(200, DashboardBody(0, 0, 0))});
    SignIn();
    ShowHome();
    EXPECT_EQ(home->homeGamesBadge->value(), 3);
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/Buttons/GamesBadge/Count"), "3");

    manager->TryShowObject<MissionsScreen>(false);
    world.RunFor(1.0);
    ShowHome();
    EXPECT_EQ(home->homeGamesBadge->value(), 0);
    // At zero the badge is hidden altogether and does not display a 0.
    EXPECT_FALSE(home->homeGamesBadge->view->IsVisible());
}

TEST_F(HomeScreenTest, ANewFacebookPlayerWithMoreThan300CoinsGetsTheFriendRewardOnALaterArrival) {
    struct Case {
        int coins;
        bool rewardScheduled;
    };
    // The two cases sit on either side of the limit: 300 coins earn no reward, 301 do.
    for (const Case& c : {Case{300, false}, Case{301, true}}) {
        SCOPED_TRACE(c.coins);
        // The flag is static and outlives a pass, so it is reset before each case.
        HomeScreen::set_MustShowConnectionsRewardPopup(false);
        server.Script("GET", "/dashboard", ServerAnswer::Json(200, DashboardBody(0, 0, 1)));
        // Created anew in each pass, so it holds only the popups of the current case.
        testsupport::PopupRecorder popups;
        SignIn(c.coins, true, "fb-77");
        ShowHome();
        // The first arrival ends the new-player state and at most schedules the reward. The popup
        // itself waits for a later show.
        EXPECT_FALSE(player->IsNewUser);
        EXPECT_EQ(HomeScreen::MustShowConnectionsRewardPopup(), c.rewardScheduled);

        manager->TryShowObject<MissionsScreen>(false);
        world.RunFor(1.0);
        ShowHome();
        const auto shown = popups.Of(toolkit::UIPopup::Action::ShowStarted);
        // Fatal on purpose, because the checks below read shown[0].
        ASSERT_EQ(shown.size(), c.rewardScheduled ? 1u : 0u);
        if (c.rewardScheduled) {
            EXPECT_EQ(shown[0].templateName, "FreeCoinsHighPopup");
            EXPECT_EQ(shown[0].labels.at(0), "Friend reward");
            EXPECT_EQ(shown[0].analyticsName, "home_screen:free_coins_high_popup");
            // Showing the popup uses up the flag, so the reward is offered once.
            EXPECT_FALSE(HomeScreen::MustShowConnectionsRewardPopup());
        }
        // Any popup still open is closed at once, so it cannot lie over the screens of the next
        // case.
        for (toolkit::UIPopup* popup : testsupport::PopupRecorder::Visible())
            popup->Hide(true);
        manager->TryShowObject<MissionsScreen>(false);
        world.RunFor(1.0);
    }
}

TEST_F(HomeScreenTest, SigningOutClearsTheCardAndDropsThePlayersHandlers) {
    server.Script("GET", "/dashboard", ServerAnswer::Json(200, DashboardBody(0, 0, 2)));
    SignIn();
    ShowHome();
    // One handler is attached, which gives the count of 0 after signing out its meaning.
    EXPECT_EQ(player->OnScoreUpdate.Count(), 1u);
    // The event carries the same player with false. The screen must detach from that object, or
    // later updates to it would still reach the card.
    UserManager::OnUserAuthChange.Invoke(player, false);
    EXPECT_EQ(player->OnScoreUpdate.Count(), 0u);
    EXPECT_EQ(player->OnCurrenciesUpdate.Count(), 0u);
    EXPECT_EQ(Text("Canvas/Screens/HomeScreen/PlayerCard/Name"), "");
    // The dashboard had set the badge to 2, so signing out has to reset it.
    EXPECT_EQ(home->homeGamesBadge->value(), 0);
}

}  // namespace
