/*
 * Checks how GlobalUIManager moves between screens: which one is current, which form the current
 * set, what history each keeps, and when the navigation bar, curtain and message popups are
 * allowed. Tests request screens by type and then either settle the world or stop partway through
 * a fade to look at the state in between. The manager's state is read through static calls, while
 * the fixture records the screen changes and analytics events. Later tests follow a tap on a user
 * into the statistics screen and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenManagerFixture.h"
#include "accounts/UserManager.h"
#include "game/GameManager.h"
#include "match/EffectsManager.h"
#include "support/LogRecorder.h"
#include "ui/UserUIItem.h"

namespace {

using Strings = std::vector<std::string>;

TEST_F(ScreenManagerTest, AChangeHidesTheCurrentScreenFirstAndClosingReturnsThroughHistory) {
    // The argument true clears the history, so home starts with nothing to go back to.
    ShowAndSettle<HomeScreen>(true);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), home);
    EXPECT_TRUE(BarVisible());

    // With false the history is kept: home is entered as a previous screen of games, and games as
    // a next screen of home.
    manager->TryShowObject<TestGamesScreen>(false);
    EXPECT_EQ(History(games), Strings{"Home"});
    EXPECT_EQ(home->nextScreens.size(), 1u);
    EXPECT_TRUE(GlobalUIManager::IsInScreenTransition());
    EXPECT_FALSE(home->IsVisible());   // hiding
    EXPECT_FALSE(games->IsVisible());  // waits for the hide
    // Just past one fade: home has finished hiding and games has begun its show. The current set
    // already names games, while CurrentScreen has no value yet.
    world.RunFor(kScreenFade + 0.05);
    EXPECT_EQ(CurrentSet(), Strings{"GamesList"});
    EXPECT_TRUE(games->IsVisible());
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), nullptr);  // until the show finishes
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), games);
    EXPECT_FALSE(GlobalUIManager::IsInScreenTransition());
    EXPECT_TRUE(BarVisible());
    EXPECT_EQ(changes, (Strings{"Home", "GamesList"}));

    // Closing itself: the previous screen is current at once and shows while this one hides.
    games->HideSelf(false);
    // Checked before any time passes. Going back makes the previous screen current immediately,
    // whereas going forward leaves it null until the show has finished.
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), home);
    EXPECT_TRUE(home->IsVisible());
    EXPECT_TRUE(History(games).empty());
    Settle();
    EXPECT_EQ(CurrentSet(), Strings{"Home"});
    EXPECT_FALSE(games->IsVisible());
    // The return to home counts as a new visit, so its event appears twice.
    EXPECT_EQ(DesignEvents(), (Strings{"screen:home", "screen:games_list", "screen:home"}));
    // The finished show raises the change again, without a second analytics event.
    EXPECT_EQ(changes, (Strings{"Home", "GamesList", "Home"}));
}

TEST_F(ScreenManagerTest, BackNavigationShowsTheHistoryOrElseTheHomeScreen) {
    ShowAndSettle<HomeScreen>(true);
    ShowAndSettle<TestGamesScreen>();
    ShowAndSettle<TestShopScreen>();
    // A screen stores only what it was opened from. The shop lists GamesList and not Home, which
    // stays in the history of games.
    EXPECT_EQ(History(shop), Strings{"GamesList"});
    EXPECT_FALSE(BarVisible());  // the shop does not carry it

    // Going back uses up the entry of the screen being left, so the shop's history is empty at
    // once.
    manager->ShowPreviousScreen();
    EXPECT_TRUE(History(shop).empty());
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), games);
    EXPECT_EQ(History(games), Strings{"Home"});  // its own history is untouched
    EXPECT_TRUE(BarVisible());

    // Straight to the shop with the history cleared: back lands on the home screen.
    ShowAndSettle<TestShopScreen>(true);
    EXPECT_TRUE(History(shop).empty());
    EXPECT_FALSE(games->IsVisible());
    // With no history left the manager falls back to the home screen, although games was visited
    // in between.
    manager->ShowPreviousScreen();
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), home);
    EXPECT_EQ(CurrentSet(), Strings{"Home"});
}

TEST_F(ScreenManagerTest, RequestsThatWouldDisturbAChangeAreDropped) {
    ShowAndSettle<HomeScreen>(true);
    // The number of events so far. It must not grow, since a request for a screen that is already
    // shown is no new visit.
    const std::size_t sent = DesignEvents().size();
    manager->TryShowObject<HomeScreen>(false);  // already in the current set
    EXPECT_TRUE(History(home).empty());
    Settle();
    EXPECT_EQ(DesignEvents().size(), sent);

    manager->TryShowObject<TestGamesScreen>(false);
    // Dropped for good and not queued: after settling, games is current and the shop has neither
    // appeared nor gained a history.
    manager->TryShowObject<TestShopScreen>(false);  // a change runs
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), games);
    EXPECT_FALSE(shop->IsVisible());
    EXPECT_TRUE(History(shop).empty());

    // Only screens of exactly the requested type are shown; any other
    // request is a fault of the app.
    world.ExpectMissingScreen();
    // The recorder has to exist before the request, or the message about the missing type would be
    // missed.
    testsupport::LogRecorder log;
    manager->_debugLevel = GlobalUIManager::DebugLevel::Info;
    manager->TryShowObject<ChallengeScreen>(false);
    Settle();
    EXPECT_FALSE(question->IsVisible());
    EXPECT_TRUE(log.Contains("UI Manager :: No registered screen of type ChallengeScreen"))
        << (log.lines().empty() ? std::string("no lines") : log.lines().back().text);
    // The failed request is reported as an error exactly once.
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
}

TEST_F(ScreenManagerTest, ClearingTheHistoryDuringAChangeStillShowsTheNewScreen) {
    ShowAndSettle<HomeScreen>(true);
    manager->TryShowObject<TestGamesScreen>(false);
    world.RunFor(kScreenFade + 0.05);  // games is showing now
    ASSERT_TRUE(GlobalUIManager::IsInScreenTransition());
    // The argument true gets this request through in the middle of a change, where the same
    // request with false would be dropped.
    manager->TryShowObject<TestShopScreen>(true);
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), shop);
    EXPECT_EQ(CurrentSet(), Strings{"Shop"});
    // Neither the screen caught in the middle of its show nor the one before it may stay behind.
    EXPECT_FALSE(games->IsVisible());
    EXPECT_FALSE(home->IsVisible());
}

TEST_F(ScreenManagerTest, AScreenOnTopKeepsTheCurrentSetAndReturnsWithoutAShow) {
    ShowAndSettle<HomeScreen>(true);
    // Chat opens over home. It becomes current and records home as its history, but home stays
    // visible and remains the only member of the current set.
    ShowAndSettle<TestChatScreen>();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), chat);
    EXPECT_EQ(CurrentSet(), Strings{"Home"});  // never joins the set
    EXPECT_TRUE(home->IsVisible());
    EXPECT_EQ(History(chat), Strings{"Home"});
    // The bar, drawn above every screen, makes way for one on top without it.
    EXPECT_FALSE(BarVisible());

    // Drops the entries made by opening the two screens, so that anything found later comes from
    // the return.
    changes.clear();
    chat->HideSelf(false);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), home);
    Settle();
    EXPECT_TRUE(changes.empty());  // home was shown all along
    EXPECT_FALSE(chat->IsVisible());
    EXPECT_TRUE(BarVisible());
}

TEST_F(ScreenManagerTest, AScreenOnTopThatCarriesTheBarLeavesItShown) {
    ShowAndSettle<HomeScreen>(true);
    // Set before the screen is shown. The test above shows that without this flag the bar is
    // hidden.
    chat->IsConcurrentWithNavigationMenu = true;
    ShowAndSettle<TestChatScreen>();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), chat);
    EXPECT_TRUE(BarVisible());
}

TEST_F(ScreenManagerTest, AVisibleScreenJoinsTheSetWithoutAShow) {
    // Shows the view directly, behind the manager's back, so it is visible without being in the
    // current set.
    shop->UIElement()->Show(true);
    // The manager only adds the screen to the set. No show runs, so there is no transition, no
    // event and no current screen.
    manager->TryShowObject<TestShopScreen>(false);
    EXPECT_EQ(CurrentSet(), Strings{"Shop"});
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), nullptr);
    EXPECT_FALSE(GlobalUIManager::IsInScreenTransition());
    EXPECT_TRUE(DesignEvents().empty());
}

TEST_F(ScreenManagerTest, TheQuestionScreenWaitsBehindTheCurtain) {
    ShowAndSettle<HomeScreen>(true);
    // For this screen the request starts the curtain first. Both curtain flags are set at once,
    // and home stays visible behind it.
    manager->TryShowObject<QuestionScreen>(false);
    EXPECT_TRUE(EffectsManager::TransitionScreenInTransition);
    EXPECT_TRUE(GlobalUIManager::IsShowingTransitionScreen());
    EXPECT_TRUE(home->IsVisible());

    world.RunFor(1.0);
    manager->TryShowObject<QuestionScreen>(false);  // dropped
    manager->TryShowObject<TestShopScreen>(false);      // dropped
    // Brings the time since the request to 1.9 s, just short of the 2 s wait. The step of 0.2 s
    // below passes it at 2.1 s.
    world.RunFor(0.9);
    EXPECT_TRUE(home->IsVisible());
    EXPECT_FALSE(shop->IsVisible());

    world.RunFor(0.2);  // the 2 s are over: home hides, then the question shows
    EXPECT_FALSE(home->IsVisible());
    // One fade for home to hide and one for the question to show, with a small margin.
    world.RunFor(2 * kScreenFade + 0.1);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), question);
    EXPECT_EQ(History(question), Strings{"Home"});
    EXPECT_FALSE(BarVisible());
    EXPECT_TRUE(GlobalUIManager::IsShowingTransitionScreen());  // the curtain still plays
    Settle();
    EXPECT_FALSE(GlobalUIManager::IsShowingTransitionScreen());
    EXPECT_FALSE(EffectsManager::TransitionScreenInTransition);
}

// Expectations for one combination of conditions. In the rows below, canShow is true only when
// both accepting flags are true and the curtain is down.
struct GateCase {
    const char* name;
    bool acceptsPopups;
    bool canShowGamePopups;
    bool curtain;
    bool canShow;
};

class NotificationGateTest : public ScreenManagerTest,
                             public ::testing::WithParamInterface<GateCase> {};

TEST_P(NotificationGateTest, MessagePopupsOpenOnlyOverAReadyScreenThatAcceptsThem) {
    const GateCase& gate = GetParam();
    EXPECT_FALSE(GlobalUIManager::CanShowNotificationPopup());  // no current screen
    home->IsConcurrentWithNotificationsPopups = gate.acceptsPopups;
    home->SuitableMessagesPopup = MessageData::MessageType::Challenged;
    ShowAndSettle<HomeScreen>(true);
    home->CanShowGamePopups = gate.canShowGamePopups;
    if (gate.curtain)
        manager->ShowTransitionScreen();
    EXPECT_EQ(GlobalUIManager::CanShowNotificationPopup(), gate.canShow);
    // The curtain has no part in this. In the case behind_the_curtain a challenge message is
    // suitable, yet no popup can be shown at that moment.
    const bool ready = gate.acceptsPopups && gate.canShowGamePopups;
    EXPECT_EQ(GlobalUIManager::IsNotificationPopupSuitable(MessageData::MessageType::Challenged),
              ready);
    // Home is set to suit Challenged only, so another type is refused in each case, even when home
    // is ready.
    EXPECT_FALSE(GlobalUIManager::IsNotificationPopupSuitable(MessageData::MessageType::Nudged));
}

// The name field ends the test name, so it must be unique and contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Gates, NotificationGateTest,
                         ::testing::Values(GateCase{"ready", true, true, false, true},
                                           GateCase{"not_accepting", false, true, false, false},
                                           GateCase{"content_not_ready", true, false, false, false},
                                           GateCase{"behind_the_curtain", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenManagerTest, AMessagePopupWaitsWhileTheScreensChange) {
    // Both screens accept message popups and home is ready, so the refusal at the end comes from
    // the change that has just begun.
    home->IsConcurrentWithNotificationsPopups = true;
    games->IsConcurrentWithNotificationsPopups = true;
    ShowAndSettle<HomeScreen>(true);
    home->CanShowGamePopups = true;
    EXPECT_TRUE(GlobalUIManager::CanShowNotificationPopup());
    manager->TryShowObject<TestGamesScreen>(false);
    EXPECT_FALSE(GlobalUIManager::CanShowNotificationPopup());
}

TEST_F(ScreenManagerTest, TappingAUserOpensTheStatisticsOnTopOnce) {
    ShowAndSettle<HomeScreen>(true);
    auto* item =
        engine::GameObject::Create("User", canvas->gameObject())->AddComponent<UserUIItem>();
    item->Data = UserManager::GetUser("u-7");
    item->SelectProfile();
    // The opponent is set by the tap itself, before the statistics have finished opening.
    EXPECT_EQ(GameManager::Opponent(), item->Data);
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), stats);
    EXPECT_TRUE(home->IsVisible());  // opened on top
    EXPECT_EQ(CurrentSet(), Strings{"Home"});

    // From the statistics screen the same user changes nothing.
    const std::size_t sent = DesignEvents().size();
    // The statistics already show this user, so the tap must not count as another visit.
    item->SelectProfile();
    Settle();
    EXPECT_EQ(DesignEvents().size(), sent);

    // A leaderboard opened from the statistics returns there.
    stats->HideSelf(false);
    Settle();
    GameManager::set_Opponent(nullptr);
    ShowAndSettle<LeaderboardScreen>();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), leaderboard);
    // Enters the statistics by hand as the place the board came from. The tap then goes back
    // there, and the screen is current without any settling.
    leaderboard->previousScreens.emplace_back(stats);
    item->SelectProfile();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), stats);
}

// The statistics open their boards in their own place on top: the list
// beneath stays, the board's back brings the statistics again with the user
// they showed, and a user picked on the board is shown there.
TEST_F(ScreenManagerTest, ABoardOpenedFromTheStatisticsTakesTheirPlaceOnTop) {
    // The board carries the bar and the statistics do not, so the bar shows which of the two is on
    // top.
    leaderboard->IsConcurrentWithNavigationMenu = true;
    ShowAndSettle<TestGamesScreen>(true);
    auto* item =
        engine::GameObject::Create("User", canvas->gameObject())->AddComponent<UserUIItem>();
    item->Data = UserManager::GetUser("u-7");
    item->SelectProfile();
    Settle();
    ASSERT_EQ(GlobalUIManager::CurrentScreen(), stats);
    ASSERT_FALSE(BarVisible());

    // The board takes over the history of the statistics and adds them at the end, so its back
    // leads to UserStats and the one after that to GamesList.
    stats->ShowLeaderboard();
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), leaderboard);
    EXPECT_FALSE(stats->IsVisible());
    EXPECT_TRUE(games->IsVisible());  // never hidden, so it never reset the opponent
    EXPECT_EQ(History(leaderboard), (Strings{"GamesList", "UserStats"}));
    EXPECT_TRUE(BarVisible());

    leaderboard->HideSelf(false);
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), stats);
    EXPECT_TRUE(stats->IsVisible());
    EXPECT_EQ(GameManager::Opponent(), item->Data);
    // The bar, which came with the board a moment before, goes with it.
    EXPECT_FALSE(BarVisible());

    stats->ShowLeaderboard();
    Settle();
    // The same item now stands for another user, as if a different row of the board were tapped.
    item->Data = UserManager::GetUser("u-8");
    item->SelectProfile();
    Settle();
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), stats);
    ASSERT_NE(GameManager::Opponent(), nullptr);
    EXPECT_EQ(GameManager::Opponent()->id, "u-8");
    // All the moves between statistics and board happened on top, so the set beneath has not
    // changed.
    EXPECT_EQ(CurrentSet(), Strings{"GamesList"});
}

}  // namespace

namespace {

TEST_F(ScreenManagerTest, HideAllScreensSparesTheException) {
    ShowAndSettle<HomeScreen>(true);
    ShowAndSettle<TestChatScreen>();
    // Chat is hidden although it is the screen on top, while home is spared because it is passed
    // as the exception.
    manager->HideAllScreens(home);
    Settle();
    EXPECT_FALSE(chat->IsVisible());
    EXPECT_TRUE(home->IsVisible());
    // Without an exception home goes too, and the current set ends up empty.
    manager->HideAllScreens();
    Settle();
    EXPECT_FALSE(home->IsVisible());
    EXPECT_TRUE(CurrentSet().empty());
}

using ScreenManagerSceneTest = ScreenTest;

TEST_F(ScreenManagerSceneTest, DeveloperObjectsStartHiddenAndTurnTheTraceOn) {
    engine::GameObject* developerBar = engine::GameObject::Create("DeveloperBar");
    engine::GameObject* go = engine::GameObject::Create("Screens");
    // The object is inactive while the component is added, so the list of test objects is filled
    // before activation starts the manager and lets it hide them.
    go->SetActive(false);
    auto* manager = go->AddComponent<GlobalUIManager>();
    manager->_testObjects = {developerBar};
    go->SetActive(true);
    EXPECT_FALSE(developerBar->activeSelf());
    EXPECT_EQ(manager->_debugLevel, GlobalUIManager::DebugLevel::Info);
    // Without an argument the state is flipped, from hidden to shown here. With false the objects
    // are hidden.
    manager->ToggleTestObjects();
    EXPECT_TRUE(developerBar->activeSelf());
    manager->ToggleTestObjects(false);
    EXPECT_FALSE(developerBar->activeSelf());
}

}  // namespace

namespace {

// A screen manager whose scene has no statistics screen.
class ScreensWithoutStatisticsTest : public ScreenTest {};

TEST_F(ScreensWithoutStatisticsTest, AProfileTapKeepsTheOpponentWhenNoStatisticsScreenIsThere) {
    engine::GameObject* screens =
        toolkit::RectTransform::Create("Screens", canvas->gameObject())->gameObject();
    // Kept inactive until the screen and the manager are both in place, so the manager starts with
    // the screen present.
    screens->SetActive(false);
    auto* dashboard = AddScreen<RecordingScreen>("Dashboard", screens);
    dashboard->IsConcurrentWithScreens = false;
    auto* manager = screens->AddComponent<GlobalUIManager>();
    screens->SetActive(true);
    manager->TryShowObject<RecordingScreen>(true);
    world.RunFor(1);
    const std::shared_ptr<BaseUserData> chosen = UserManager::GetUser("u-chosen");
    // The tap on another user must leave this opponent in place. Otherwise the game would point at
    // a user whose profile never opened.
    GameManager::set_Opponent(chosen);
    auto* item =
        engine::GameObject::Create("User", canvas->gameObject())->AddComponent<UserUIItem>();
    item->Data = UserManager::GetUser("u-other");
    testsupport::LogRecorder log;

    item->SelectProfile();
    world.RunFor(1);
    EXPECT_EQ(GameManager::Opponent(), chosen);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), dashboard);
    // The failed tap is not silent: the log tells why nothing opened.
    EXPECT_TRUE(log.Contains("No user statistics screen to open a profile in"));
}

}  // namespace
