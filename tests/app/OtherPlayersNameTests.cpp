// The name another player gives themselves reaches this player: in the
// message of their challenge and in the games list, also when they change it
// while this player's app already shows them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "accounts/UserManager.h"
#include "app/AppSceneFixture.h"
#include "data/UserFullData.h"
#include "device/PushMessaging.h"
#include "device/Services.h"
#include "device/SimulatedPushMessaging.h"
#include "engine/GameObject.h"
#include "game/ChallengePopup.h"
#include "game/GamesScreen.h"
#include "game/TopicUIItem.h"
#include "game/TurnUIItem.h"
#include "support/LayoutCheck.h"
#include "support/OtherPlayerCalls.h"
#include "support/UiTap.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/UserUIItem.h"

namespace {

using device::HttpMethod;

constexpr const char* kGeneralKnowledge = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kBar = "UICanvas/NavigationBar/";

class OtherPlayersNameTest : public AppSceneFixture {
protected:
    nlohmann::json Call(HttpMethod method, const std::string& path,
                        const nlohmann::json& body = nullptr) {
        return CallAsOtherPlayer(aliceToken, method, path, body);
    }

    // Alice, on her own phone: an account with a display name of her own.
    void AliceSignsUpAs(const std::string& name) {
        const nlohmann::json account =
            Call(HttpMethod::Post, "/users/email",
                 {{"email", "alice@mail.test"}, {"password", "secret-pw"}});
        aliceToken = account.value("access_token", "");
        aliceId = account.value("user", nlohmann::json::object()).value("id", "");
        ASSERT_FALSE(aliceId.empty());
        Call(HttpMethod::Patch, "/users/" + aliceId, {{"name", name}});
    }

    void AliceChallenges(const std::string& opponentId) {
        const nlohmann::json game = Call(
            HttpMethod::Post, "/games", {{"user_id", opponentId}, {"topic_id", kGeneralKnowledge}});
        const auto call = [this](HttpMethod method, const std::string& path,
                                 const nlohmann::json& body) { return Call(method, path, body); };
        testsupport::PlayTurnWithFirstOptions(call, game.value("id", ""));
    }

    // What the server pushed to the player reaches the device.
    void DeliverPushesTo(const std::string& userId) {
        testsupport::DeliverServerPushes(server, userId);
    }

    // The name shown on the games list's row of Alice's game; empty while
    // no such row is shown.
    std::string NameOnAlicesRow() {
        auto* games = world.world().FindObjectOfType<GamesScreen>();
        if (games == nullptr)
            return {};
        for (TurnUIItem* row : games->gameObject()->GetComponentsInChildren<TurnUIItem>()) {
            if (!row->data() || !row->gameObject()->activeInHierarchy() || !row->_userUiItem)
                continue;
            const auto& shown = row->_userUiItem->Data;
            if (shown && shown->id == aliceId && row->_userUiItem->nameLabel)
                return row->_userUiItem->nameLabel->text();
        }
        return {};
    }

    std::string aliceToken;
    std::string aliceId;
};

TEST_F(OtherPlayersNameTest, AChallengersDisplayNameShowsInTheMessageAndFollowsARename) {
    ASSERT_NO_FATAL_FAILURE(StartAndSignUpPuttingOffTheFirstGame("bob@mail.test"));
    const std::string bob = UserManager::PlayerData()->user->id;

    ASSERT_NO_FATAL_FAILURE(AliceSignsUpAs("Alice Moon"));
    ASSERT_NO_FATAL_FAILURE(AliceChallenges(bob));
    ASSERT_NO_FATAL_FAILURE(DeliverPushesTo(bob));
    toolkit::UIPopup* challenged = WaitForPopup("ChallengedPopup");
    ASSERT_NE(challenged, nullptr);
    auto* script = challenged->gameObject()->GetComponentInChildren<ChallengePopup>(true);
    ASSERT_NE(script, nullptr);
    EXPECT_NE(script->_messageTMP->text().find("Alice Moon"), std::string::npos)
        << script->_messageTMP->text();
    ASSERT_TRUE(testsupport::TapObject(challenged->GetButton("play_later")->gameObject()));
    world.Settle(1);

    ASSERT_TRUE(TapWhenReachable(std::string(kBar) + "Games"));
    ASSERT_TRUE(RunUntilCurrent<GamesScreen>());
    ASSERT_TRUE(world.RunUntil([&] { return NameOnAlicesRow() == "Alice Moon"; }))
        << NameOnAlicesRow();

    // Alice renames herself while Bob looks at her game.
    Call(HttpMethod::Patch, "/users/" + aliceId, {{"name", "Alice Star"}});
    ASSERT_NO_FATAL_FAILURE(DeliverPushesTo(bob));
    EXPECT_TRUE(world.RunUntil([&] { return NameOnAlicesRow() == "Alice Star"; }))
        << NameOnAlicesRow();
}

// The topic under a challenge reads whole however long its title: "General
// Knowledge", the first game's topic, takes two lines under its picture
// instead of ending in an ellipsis, and nothing of the popup is drawn wrong.
TEST_F(OtherPlayersNameTest, AChallengesTopicReadsWholeUnderItsPicture) {
    ASSERT_NO_FATAL_FAILURE(StartAndSignUpPuttingOffTheFirstGame("bob@mail.test"));
    ASSERT_NO_FATAL_FAILURE(AliceSignsUpAs("Alice Moon"));
    ASSERT_NO_FATAL_FAILURE(AliceChallenges(UserManager::PlayerData()->user->id));
    ASSERT_NO_FATAL_FAILURE(DeliverPushesTo(UserManager::PlayerData()->user->id));
    toolkit::UIPopup* challenged = WaitForPopup("ChallengedPopup");
    ASSERT_NE(challenged, nullptr);
    auto* script = challenged->gameObject()->GetComponentInChildren<ChallengePopup>(true);
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->_topicUiItem && script->_topicUiItem->_titleLabel);
    toolkit::Text& title = *script->_topicUiItem->_titleLabel;
    ASSERT_TRUE(world.RunUntil([&] { return title.text() == "General Knowledge"; })) << title.text();
    world.RunFrames(1);
    EXPECT_EQ(testsupport::DrawnLineBoxes(title).size(), 2u);
    for (const testsupport::LayoutViolation& fault : testsupport::CheckLayout(challenged->gameObject()))
        ADD_FAILURE() << fault.path << " | " << fault.kind << " | " << fault.detail;
}

}  // namespace
