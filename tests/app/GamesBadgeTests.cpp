// The games badge on the navigation bar counts the games awaiting the
// player's turn; a challenge that comes, or goes through its message popup
// or the games screen, changes it at once, not at home's next dashboard.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "app/AppSceneFixture.h"
#include "data/UserFullData.h"
#include "device/PushMessaging.h"
#include "device/Services.h"
#include "device/SimulatedPushMessaging.h"
#include "engine/GameObject.h"
#include "game/GamesScreen.h"
#include "game/TurnBlock.h"
#include "game/TurnPopup.h"
#include "game/TurnUIItem.h"
#include "match/ChallengeScreen.h"
#include "support/OtherPlayerCalls.h"
#include "support/UiTap.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/Badge.h"
#include "ui/HomeScreen.h"

namespace {

using device::HttpMethod;

constexpr const char* kGeneralKnowledge = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kBar = "UICanvas/NavigationBar/";

class GamesBadgeTest : public AppSceneFixture {
protected:
    // The other player's side, spoken straight to the server.
    nlohmann::json Call(const std::string& token, HttpMethod method, const std::string& path,
                        const nlohmann::json& body = nullptr) {
        return CallAsOtherPlayer(token, method, path, body);
    }

    // A new player challenges `opponentId` and plays the first turn, after
    // which the server sends the opponent the challenge.
    void ChallengeAndPlayFirstTurn(const std::string& email, const std::string& opponentId) {
        const nlohmann::json account = Call("", HttpMethod::Post, "/users/email",
                                            {{"email", email}, {"password", "secret-pw"}});
        const std::string token = account.value("access_token", "");
        const nlohmann::json game =
            Call(token, HttpMethod::Post, "/games",
                 {{"user_id", opponentId}, {"topic_id", kGeneralKnowledge}});
        const auto call = [this, &token](HttpMethod method, const std::string& path,
                                         const nlohmann::json& body) {
            return Call(token, method, path, body);
        };
        testsupport::PlayTurnWithFirstOptions(call, game.value("id", ""));
    }

    // What the server pushed to the player reaches the device.
    void DeliverPushesTo(const std::string& userId) {
        testsupport::DeliverServerPushes(server, userId);
    }

    Badge* BarBadge() {
        auto* home = world.world().FindObjectOfType<HomeScreen>();
        return home != nullptr ? home->navigationGamesBadge.get() : nullptr;
    }
    bool BarBadgeShows(int count) {
        Badge* badge = BarBadge();
        return badge != nullptr && badge->value() == count &&
               badge->label->text() == std::to_string(count) &&
               badge->gameObject()->activeInHierarchy() && badge->view->IsVisible();
    }
    bool BarBadgeHidden() {
        Badge* badge = BarBadge();
        return badge != nullptr && badge->value() == 0 && !badge->view->IsVisible();
    }
};

// Bob is on home with nothing to play when Alice's challenge comes: the
// popup's arrival counts it on the bar, and declining it takes it off
// again, both without home asking for its dashboard.
TEST_F(GamesBadgeTest, AChallengeCountsOnTheBarWhenItComesAndNoLongerOnceDeclined) {
    ASSERT_NO_FATAL_FAILURE(StartAndSignUpPuttingOffTheFirstGame("bob@mail.test"));
    ASSERT_TRUE(BarBadgeHidden());
    const std::string bob = UserManager::PlayerData()->user->id;
    const std::size_t dashboards = RequestsTo("GET", "/dashboard");

    ASSERT_NO_FATAL_FAILURE(ChallengeAndPlayFirstTurn("alice@mail.test", bob));
    ASSERT_NO_FATAL_FAILURE(DeliverPushesTo(bob));
    toolkit::UIPopup* challenged = WaitForPopup("ChallengedPopup");
    ASSERT_NE(challenged, nullptr);
    EXPECT_TRUE(world.RunUntil([&] { return BarBadgeShows(1); }));

    ASSERT_TRUE(testsupport::TapObject(challenged->GetButton("declined")->gameObject()));
    EXPECT_TRUE(world.RunUntil([&] { return BarBadgeHidden(); }));
    world.Settle(1);
    EXPECT_TRUE(BarBadgeHidden());
    EXPECT_TRUE(VisiblePopup("ChallengedPopup") == nullptr);
    EXPECT_TRUE(CurrentIs<HomeScreen>());
    EXPECT_EQ(RequestsTo("GET", "/dashboard"), dashboards) << "no reload of home stood in";
}

// The first shown row of a games list that offers Decline, and that button.
toolkit::UIButton* DeclineOnFirstRow(engine::GameObject* list) {
    for (TurnUIItem* row : list->GetComponentsInChildren<TurnUIItem>()) {
        if (!row->data() || !row->gameObject()->activeInHierarchy())
            continue;
        for (toolkit::UIButton* button :
             row->gameObject()->GetComponentsInChildren<toolkit::UIButton>())
            if (button->gameObject()->name() == "Decline")
                return button;
    }
    return nullptr;
}

// Where on the games screen the player declines a challenge: its row in the
// block of games awaiting the turn, or in the turn popup that block's show
// more opens.
struct DeclinePlace {
    const char* name;
    bool throughTurnPopup;
};

class GamesBadgeDeclineTest : public GamesBadgeTest,
                              public ::testing::WithParamInterface<DeclinePlace> {
protected:
    GamesScreen* Games() { return world.world().FindObjectOfType<GamesScreen>(); }
    TurnBlock* AwaitingBlock() {
        GamesScreen* games = Games();
        if (games == nullptr)
            return nullptr;
        for (const auto& block : games->turnBlocks())
            if (block && block->GamesStatus == GameStatus::UserTurn)
                return block.get();
        return nullptr;
    }
    // The Decline the player taps, once the list that holds it is shown.
    toolkit::UIButton* ReachDecline() {
        TurnBlock* block = AwaitingBlock();
        if (!world.RunUntil([&] {
                block = AwaitingBlock();
                return block != nullptr && block->gameObject()->activeInHierarchy() &&
                       DeclineOnFirstRow(block->gameObject()) != nullptr;
            }))
            return nullptr;
        if (!GetParam().throughTurnPopup)
            return DeclineOnFirstRow(block->gameObject());
        EXPECT_TRUE(TapWhenReachable(block->_showMoreButton->gameObject()->path()));
        TurnPopup* popup = Games()->_turnPopup.get();
        toolkit::UIButton* decline = nullptr;
        world.RunUntil([&] {
            decline = popup->IsVisible() ? DeclineOnFirstRow(popup->gameObject()) : nullptr;
            return decline != nullptr;
        });
        return decline;
    }
};

// Bob has three challenges when he opens his games; declining one there
// takes it off the bar's count at once, without a visit home.
TEST_P(GamesBadgeDeclineTest, DecliningOnTheGamesScreenRecountsTheBarAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartAndSignUpPuttingOffTheFirstGame("bob@mail.test"));
    const std::string bob = UserManager::PlayerData()->user->id;
    for (const char* challenger : {"alice@mail.test", "carol@mail.test", "dave@mail.test"})
        ASSERT_NO_FATAL_FAILURE(ChallengeAndPlayFirstTurn(challenger, bob));
    // Home counts them on its next visit; then to the games.
    ASSERT_TRUE(TapWhenReachable(std::string(kBar) + "Games"));
    ASSERT_TRUE(RunUntilCurrent<GamesScreen>());
    ASSERT_TRUE(TapWhenReachable(std::string(kBar) + "Home"));
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
    ASSERT_TRUE(world.RunUntil([&] { return BarBadgeShows(3); }));
    ASSERT_TRUE(TapWhenReachable(std::string(kBar) + "Games"));
    ASSERT_TRUE(RunUntilCurrent<GamesScreen>());

    toolkit::UIButton* decline = ReachDecline();
    ASSERT_NE(decline, nullptr);
    const std::size_t dashboards = RequestsTo("GET", "/dashboard");
    ASSERT_TRUE(TapWhenReachable(decline->gameObject()->path()));
    EXPECT_TRUE(world.RunUntil([&] { return BarBadgeShows(2); }));
    world.Settle(1);
    EXPECT_TRUE(BarBadgeShows(2));
    EXPECT_TRUE(CurrentIs<GamesScreen>());
    EXPECT_EQ(RequestsTo("GET", "/dashboard"), dashboards) << "no reload of home stood in";
}

// While Bob's games list is open, the server's news about his games comes
// in by push: the list and the bar follow it without Bob leaving the list.
class GamesListPushTest : public GamesBadgeTest {
protected:
    TurnBlock* BlockOf(GameStatus status) {
        auto* games = world.world().FindObjectOfType<GamesScreen>();
        if (games == nullptr)
            return nullptr;
        for (const auto& block : games->turnBlocks())
            if (block && block->GamesStatus == status)
                return block.get();
        return nullptr;
    }
    // The block of that status is up and its first row shows this game.
    bool BlockShows(GameStatus status, const std::string& gameId) {
        TurnBlock* block = BlockOf(status);
        if (block == nullptr || !block->gameObject()->activeInHierarchy())
            return false;
        for (const auto& row : block->items())
            if (row && row->data() && row->data()->id == gameId)
                return true;
        return false;
    }
    void OpenGamesList() {
        ASSERT_TRUE(TapWhenReachable(std::string(kBar) + "Games"));
        ASSERT_TRUE(RunUntilCurrent<GamesScreen>());
    }
};

// Bob's challenge to Alice waits on her turn while Bob looks at his games;
// she plays it: the move's popup opens over the list, the game moves to
// Bob's turn there and the bar counts it.
TEST_F(GamesListPushTest, AMoveOfTheOpponentMovesTheGameToThePlayersTurnAndOntoTheBar) {
    ASSERT_NO_FATAL_FAILURE(StartAndSignUpPuttingOffTheFirstGame("bob@mail.test"));
    const std::string bob = UserManager::PlayerData()->user->id;
    const std::string bobToken = UserManager::PlayerData()->access_token;
    const nlohmann::json alice = Call("", HttpMethod::Post, "/users/email",
                                      {{"email", "alice@mail.test"}, {"password", "secret-pw"}});
    const std::string aliceToken = alice["access_token"];
    const nlohmann::json game =
        Call(bobToken, HttpMethod::Post, "/games",
             {{"user_id", alice["user"]["id"]}, {"topic_id", kGeneralKnowledge}});
    const std::string gameId = game["id"];
    const auto as = [this](const std::string& token) {
        return
            [this, token](HttpMethod method, const std::string& path, const nlohmann::json& body) {
                return Call(token, method, path, body);
            };
    };
    testsupport::PlayTurnWithFirstOptions(as(bobToken), gameId);

    ASSERT_NO_FATAL_FAILURE(OpenGamesList());
    ASSERT_TRUE(world.RunUntil([&] { return BlockShows(GameStatus::OpponentTurn, gameId); }));
    ASSERT_TRUE(BarBadgeHidden());

    Call(aliceToken, HttpMethod::Post, "/games/" + gameId + "/accept");
    testsupport::PlayTurnWithFirstOptions(as(aliceToken), gameId);
    ASSERT_NO_FATAL_FAILURE(DeliverPushesTo(bob));
    EXPECT_NE(WaitForPopup("FightingPopup"), nullptr);
    EXPECT_TRUE(world.RunUntil([&] { return BlockShows(GameStatus::UserTurn, gameId); }));
    EXPECT_TRUE(world.RunUntil([&] { return BarBadgeShows(1); }));
    EXPECT_FALSE(BlockShows(GameStatus::OpponentTurn, gameId));
    EXPECT_TRUE(CurrentIs<GamesScreen>());
}

// A challenge that comes while Bob looks at his games opens its popup over
// the list and counts on the bar; accepted there, it is played at once.
TEST_F(GamesListPushTest, AChallengeThatComesOpensItsPopupOverTheListAndCountsOnTheBar) {
    ASSERT_NO_FATAL_FAILURE(StartAndSignUpPuttingOffTheFirstGame("bob@mail.test"));
    const std::string bob = UserManager::PlayerData()->user->id;
    ASSERT_NO_FATAL_FAILURE(OpenGamesList());

    ASSERT_NO_FATAL_FAILURE(ChallengeAndPlayFirstTurn("alice@mail.test", bob));
    ASSERT_NO_FATAL_FAILURE(DeliverPushesTo(bob));
    toolkit::UIPopup* challenged = WaitForPopup("ChallengedPopup");
    ASSERT_NE(challenged, nullptr);
    EXPECT_TRUE(CurrentIs<GamesScreen>());
    EXPECT_TRUE(world.RunUntil([&] { return BarBadgeShows(1); }));

    ASSERT_TRUE(testsupport::TapObject(challenged->GetButton("accepted")->gameObject()));
    EXPECT_TRUE(RunUntilCurrent<ChallengeScreen>());
}

// Bob looks at his empty games list when Alice's challenge comes; he puts
// it off. The list shows it only on its next load, but no note claims that
// he has no games while the bar counts one.
TEST_F(GamesListPushTest, NoNoteSaysThereAreNoGamesWhileTheBarCountsOne) {
    ASSERT_NO_FATAL_FAILURE(StartAndSignUpPuttingOffTheFirstGame("bob@mail.test"));
    const std::string bob = UserManager::PlayerData()->user->id;
    ASSERT_NO_FATAL_FAILURE(OpenGamesList());
    auto* games = world.world().FindObjectOfType<GamesScreen>();
    ASSERT_TRUE(world.RunUntil([&] { return games->_noGamesNote->activeInHierarchy(); }));

    ASSERT_NO_FATAL_FAILURE(ChallengeAndPlayFirstTurn("alice@mail.test", bob));
    ASSERT_NO_FATAL_FAILURE(DeliverPushesTo(bob));
    toolkit::UIPopup* challenged = WaitForPopup("ChallengedPopup");
    ASSERT_NE(challenged, nullptr);
    ASSERT_TRUE(testsupport::TapObject(challenged->GetButton("play_later")->gameObject()));
    EXPECT_TRUE(world.RunUntil([&] { return BarBadgeShows(1); }));
    world.Settle(1);
    EXPECT_TRUE(CurrentIs<GamesScreen>());
    EXPECT_FALSE(games->_noGamesNote->activeInHierarchy());

    // Home and back: the list loads again and holds the challenge.
    ASSERT_TRUE(TapWhenReachable(std::string(kBar) + "Home"));
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
    ASSERT_NO_FATAL_FAILURE(OpenGamesList());
    EXPECT_TRUE(world.RunUntil([&] {
        TurnBlock* block = BlockOf(GameStatus::UserTurn);
        return block != nullptr && block->gameObject()->activeInHierarchy() && !block->items().empty();
    }));
    EXPECT_FALSE(games->_noGamesNote->activeInHierarchy());
}

// Alice challenges Bob and nudges him at once: both messages reach his home
// together, and their popups come one after the other, never both on screen.
TEST_F(GamesListPushTest, AChallengeAndANudgeThatComeTogetherShowOnePopupAtATime) {
    ASSERT_NO_FATAL_FAILURE(StartAndSignUpPuttingOffTheFirstGame("bob@mail.test"));
    const std::string bob = UserManager::PlayerData()->user->id;
    const nlohmann::json alice = Call("", HttpMethod::Post, "/users/email",
                                      {{"email", "alice@mail.test"}, {"password", "secret-pw"}});
    const std::string aliceToken = alice["access_token"];
    const nlohmann::json game = Call(aliceToken, HttpMethod::Post, "/games",
                                     {{"user_id", bob}, {"topic_id", kGeneralKnowledge}});
    const std::string gameId = game["id"];
    testsupport::PlayTurnWithFirstOptions(
        [this, &aliceToken](HttpMethod method, const std::string& path,
                            const nlohmann::json& body) {
            return Call(aliceToken, method, path, body);
        },
        gameId);
    Call(aliceToken, HttpMethod::Post, "/games/" + gameId + "/nudge");

    std::size_t mostAtOnce = 0;
    std::vector<std::string> seen;
    // Every frame: how many message popups are up, and which have come.
    const auto watching = [&](const std::function<bool()>& until) {
        return world.RunUntilPatiently([&] {
            std::size_t up = 0;
            for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups()) {
                const std::string name = popup->templateName();
                if (name != "ChallengedPopup" && name != "NudgedPopup")
                    continue;
                ++up;
                if (std::find(seen.begin(), seen.end(), name) == seen.end())
                    seen.push_back(name);
            }
            mostAtOnce = std::max(mostAtOnce, up);
            return until();
        });
    };
    ASSERT_NO_FATAL_FAILURE(DeliverPushesTo(bob));
    ASSERT_TRUE(watching([&] { return !seen.empty(); }));
    toolkit::UIPopup* first = WaitForPopup(seen.front());
    ASSERT_NE(first, nullptr);
    // "Later" on each: the challenge's first button, the nudge's second.
    const std::size_t later = seen.front() == "ChallengedPopup" ? 0 : 1;
    toolkit::UIButton* putOff = first->GetButton(later);
    ASSERT_NE(putOff, nullptr) << seen.front();
    ASSERT_TRUE(testsupport::TapObject(putOff->gameObject()));
    EXPECT_TRUE(watching([&] { return seen.size() == 2; })) << "the second popup never came";
    EXPECT_TRUE(watching([&] {
        toolkit::UIPopup* second = VisiblePopup(seen.back());
        return second != nullptr && second->visibility() == toolkit::VisibilityState::Visible;
    }));
    EXPECT_EQ(mostAtOnce, 1u);
}

INSTANTIATE_TEST_SUITE_P(Places, GamesBadgeDeclineTest,
                         ::testing::Values(DeclinePlace{"GamesList", false},
                                           DeclinePlace{"TurnPopup", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
