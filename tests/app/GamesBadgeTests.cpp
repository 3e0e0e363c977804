// The games badge on the navigation bar counts the games awaiting the
// player's turn; a challenge that comes, or goes through its message popup
// or the games screen, changes it at once, not at home's next dashboard.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "app/AppSceneFixture.h"
#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "device/PushMessaging.h"
#include "device/Services.h"
#include "device/SimulatedPushMessaging.h"
#include "engine/GameObject.h"
#include "game/FirstGamePopup.h"
#include "game/GamesScreen.h"
#include "game/TurnBlock.h"
#include "game/TurnPopup.h"
#include "game/TurnUIItem.h"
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
        const auto wait = [this](const std::string& what, const std::function<bool()>& condition) {
            EXPECT_TRUE(world.WaitUntil(condition)) << what;
        };
        return testsupport::CallAsOtherPlayer(server.baseUrl(), token, method, path, body, wait);
    }

    // Bob signs up through the screens and puts off the first-game popup, so
    // home is his with nothing on it.
    void SignUpBobAndPutOffHisFirstGame() {
        StartApp();
        SignUpThroughScreens("bob@mail.test");
        toolkit::UIPopup* firstGame = WaitForPopup(FirstGamePopup::TEMPLATE_NAME);
        ASSERT_NE(firstGame, nullptr);
        ASSERT_TRUE(testsupport::TapObject(firstGame->GetButton("later")->gameObject()));
        world.Settle(1);
    }

    // A new player challenges `opponentId` and plays the first turn, after
    // which the server sends the opponent the challenge.
    void ChallengeAndPlayFirstTurn(const std::string& email, const std::string& opponentId) {
        const nlohmann::json account = Call("", HttpMethod::Post, "/users/email",
                                            {{"email", email}, {"password", "secret-pw"}});
        const std::string token = account.value("access_token", "");
        const nlohmann::json game = Call(token, HttpMethod::Post, "/games",
                                         {{"user_id", opponentId}, {"topic_id", kGeneralKnowledge}});
        const auto call = [this, &token](HttpMethod method, const std::string& path,
                                         const nlohmann::json& body) {
            return Call(token, method, path, body);
        };
        testsupport::PlayTurnWithFirstOptions(call, game.value("id", ""));
    }

    // What the server pushed to the player reaches the device.
    void DeliverPushesTo(const std::string& userId) {
        auto* push = dynamic_cast<device::SimulatedPushMessaging*>(
            &device::Services::Get<device::PushMessaging>());
        ASSERT_NE(push, nullptr);
        for (const nlohmann::ordered_json& extra : server.TakePushes(userId)) {
            device::PushNotification notification;
            notification.data = {{"extra", extra.dump()}};
            push->Deliver(notification);
        }
    }

    Badge* BarBadge() {
        auto* home = world.world().FindObjectOfType<HomeScreen>();
        return home != nullptr ? home->navigationGamesBadge.get() : nullptr;
    }
    bool BarBadgeShows(int count) {
        Badge* badge = BarBadge();
        return badge != nullptr && badge->value() == count && badge->label->text() ==
               std::to_string(count) && badge->gameObject()->activeInHierarchy() &&
               badge->view->IsVisible();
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
    ASSERT_NO_FATAL_FAILURE(SignUpBobAndPutOffHisFirstGame());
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
    ASSERT_NO_FATAL_FAILURE(SignUpBobAndPutOffHisFirstGame());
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

INSTANTIATE_TEST_SUITE_P(Places, GamesBadgeDeclineTest,
                         ::testing::Values(DeclinePlace{"GamesList", false},
                                           DeclinePlace{"TurnPopup", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
