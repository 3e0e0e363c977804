// The first-game popup's ways of starting and failing, on the app's scene
// against the game server, with single answers scripted in front of its routes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppSceneFixture.h"
#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "device/PushMessaging.h"
#include "device/Services.h"
#include "device/SimulatedPushMessaging.h"
#include "engine/World.h"
#include "game/FirstGamePopup.h"
#include "game/GameManager.h"
#include "localserver/AnswerGate.h"
#include "localserver/JsonAnswer.h"
#include "match/ChallengeScreen.h"
#include "support/UiTap.h"
#include "support/LayoutCheck.h"
#include "toolkit/Image.h"
#include "toolkit/PopupQueue.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIButton.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "toolkit/Text.h"
#include "ui/HomeScreen.h"

namespace {

using localserver::ServerAnswer;

class FirstGamePopupTest : public AppSceneFixture {
protected:
    void SetUp() override {
        AppSceneFixture::SetUp();
        StartApp();
    }

    toolkit::UIPopup* SignUpToThePopup(const std::string& email) {
        SignUpThroughScreens(email);
        return WaitForPopup(FirstGamePopup::TEMPLATE_NAME);
    }

    static engine::GameObject* CharacterButton(toolkit::UIPopup* popup, int number) {
        return popup->containerRect()->gameObject()->Find("Characters/Character" +
                                                          std::to_string(number));
    }
    static bool TapButton(toolkit::UIPopup* popup, const std::string& name) {
        return testsupport::TapObject(popup->GetButton(name)->gameObject());
    }
    // A push granting 50 coins reaches the device.
    static void DeliverCoinsReward() {
        auto* push = dynamic_cast<device::SimulatedPushMessaging*>(
            &device::Services::Get<device::PushMessaging>());
        ASSERT_NE(push, nullptr);
        device::PushNotification reward;
        reward.data = {
            {"extra", R"({"type": "rewarded", "rewards": [{"type": "coins", "amount": 50}]})"}};
        push->Deliver(reward);
    }

    // The posts the client made to the character and game start routes, in order.
    std::vector<std::string> StartingSteps() const {
        std::vector<std::string> steps;
        for (const localserver::ReceivedRequest& request :
             const_cast<localserver::GameServer&>(server).log().All())
            if (request.method == "POST" && (request.path.rfind("/characters/", 0) == 0 ||
                                             request.path == "/games/introduction"))
                steps.push_back(request.path);
        return steps;
    }

    // Every answer of this verb and path is this one until removed; the same
    // pattern as a standing route replaces it for good.
    void Script(const std::string& method, const std::string& path, ServerAnswer answer) {
        server.router().Add(method, path, [answer](const localserver::ReceivedRequest&) {
            return answer;
        });
    }
    // The answers in turn, the last one repeated.
    void ScriptSequence(const std::string& method, const std::string& path,
                        std::vector<ServerAnswer> answers) {
        auto next = std::make_shared<std::size_t>(0);
        server.router().Add(method, path, [answers, next](const localserver::ReceivedRequest&) {
            const std::size_t index = std::min(*next, answers.size() - 1);
            ++*next;
            return answers[index];
        });
    }
};

enum class Locked { InTheRoster, RefusedOnSelection };

struct LockedCase {
    const char* name;
    Locked how;
    std::vector<std::string> steps;
};

class FirstGameLockedCharacterTest : public FirstGamePopupTest,
                                     public ::testing::WithParamInterface<LockedCase> {
protected:
    // The server treats the scientist as locked in one of two ways; the
    // unlock then goes through.
    void ScriptLocked(Locked how) {
        Script("POST", "/characters/unlock", localserver::JsonAnswer::Ok(nlohmann::json::object()));
        if (how == Locked::RefusedOnSelection) {
            ScriptSequence("POST", "/characters/select",
                           {localserver::JsonAnswer::Error(400, "not_unlocked", "Unlock it."),
                            localserver::JsonAnswer::Ok(nlohmann::json::object())});
            return;
        }
        nlohmann::json roster = nlohmann::json::array();
        for (const std::string slug :
             {"classic-professor", "girl-professor", "girl-scientist", "boy-scientist"})
            roster.push_back({{"name", slug},
                              {"slug", slug},
                              {"price_coins", 0},
                              {"unlocked", slug != "girl-scientist"},
                              {"selected", slug == "classic-professor"}});
        Script("GET", "/characters", localserver::JsonAnswer::Ok(roster));
    }
};

TEST_P(FirstGameLockedCharacterTest, ALockedPickIsUnlockedThenSelectedThenPlayed) {
    ScriptLocked(GetParam().how);
    toolkit::UIPopup* popup = SignUpToThePopup("locked@mail.test");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(testsupport::TapObject(CharacterButton(popup, 3)));
    ASSERT_TRUE(TapButton(popup, "play"));
    ASSERT_TRUE(RunUntilCurrent<ChallengeScreen>(30));
    EXPECT_EQ(StartingSteps(), GetParam().steps);
    EXPECT_EQ(UserManager::PlayerData()->user->character, "girl-scientist");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FirstGameLockedCharacterTest,
    ::testing::Values(
        LockedCase{"InTheRoster", Locked::InTheRoster,
                   {"/characters/unlock", "/characters/select", "/games/introduction"}},
        LockedCase{"RefusedOnSelection", Locked::RefusedOnSelection,
                   {"/characters/select", "/characters/unlock", "/characters/select",
                    "/games/introduction"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounding box of an object on the screen, in pixels.
engine::Rect ScreenBox(engine::GameObject* object) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const engine::Vector3& corner : toolkit::RectTransform::Of(object)->GetWorldCorners()) {
        minX = std::min(minX, corner.x), maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y), maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The message asking for a pick is read whole, between the title and the
// character buttons, none of them over it.
TEST_F(FirstGamePopupTest, TheMessageStandsClearOfTheCharacterButtons) {
    toolkit::UIPopup* popup = SignUpToThePopup("message@mail.test");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(world.RunUntil(
        [&] { return popup->container()->visibility() == toolkit::VisibilityState::Visible; }, 10));
    auto* message = popup->GetLabel(1)->GetComponent<toolkit::Text>();
    ASSERT_EQ(message->text(), "Pick the character you want to fight with");
    const std::vector<engine::Rect> lines = testsupport::DrawnLineBoxes(*message);
    ASSERT_FALSE(lines.empty());
    const engine::Rect title = testsupport::DrawnLineBoxes(*popup->GetLabelText(0)).back();
    for (int number = 1; number <= 4; ++number) {
        const engine::Rect button = ScreenBox(CharacterButton(popup, number));
        for (const engine::Rect& line : lines) {
            EXPECT_FALSE(Overlap(line, button)) << "character " << number;
            EXPECT_GT(line.y, button.yMax()) << "the message stands above the buttons";
            EXPECT_LT(line.yMax(), title.y) << "and below the title";
        }
    }
}

TEST_F(FirstGamePopupTest, APlayerWhoPlayedBeforeIsToldAndOkClosesThePopup) {
    Script("POST", "/games/introduction",
           localserver::JsonAnswer::Error(400, "introduction_played", "Played already."));
    toolkit::UIPopup* popup = SignUpToThePopup("again@mail.test");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(TapButton(popup, "play"));
    toolkit::UIPopup* notice = WaitForPopup("OneOptionNoSubtitleShortPopup");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->labelsTexts().at(0), "Can't play this game");
    EXPECT_EQ(GameManager::Opponent(), nullptr);
    EXPECT_NE(VisiblePopup(FirstGamePopup::TEMPLATE_NAME), nullptr);

    ASSERT_TRUE(testsupport::TapObject(notice->GetButton(0)->gameObject()));
    ASSERT_TRUE(world.RunUntil([] { return toolkit::UIPopup::VisiblePopups().empty(); }));
    EXPECT_TRUE(CurrentIs<HomeScreen>());
}

TEST_F(FirstGamePopupTest, AStartThatTimesOutIsTriedAgainFromTheConnectionPopup) {
    ServerAnswer held = localserver::JsonAnswer::Ok(nlohmann::json::object());
    // Longer than the client waits; the server's stop ends the wait.
    held.delaySeconds = 120;
    // A pattern of its own stands in front of the standing route, which
    // answers again once it is removed.
    Script("POST", "/games/{kind}", held);
    toolkit::UIPopup* popup = SignUpToThePopup("slow@mail.test");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(TapButton(popup, "play"));
    toolkit::UIPopup* connection = WaitForPopup("TwoOptionsRedButtonPopup", 60);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->labelsTexts().at(0), "Connection issue");

    server.router().Remove("POST", "/games/{kind}");
    ASSERT_TRUE(TapButton(connection, "retry"));
    ASSERT_TRUE(RunUntilCurrent<ChallengeScreen>(30));
    EXPECT_EQ(StartingSteps(),
              (std::vector<std::string>{"/games/introduction", "/games/introduction"}));
}

// A reward that came before the new player's home had its dashboard is taken
// up on the same arrival as the first-game popup: one shows at a time, the
// first-game popup once the reward's has closed.
TEST_F(FirstGamePopupTest, ARewardTakenUpOnTheFirstArrivalShowsAloneAndThePopupFollows) {
    const std::shared_ptr<localserver::AnswerGate> dashboard = server.Hold("GET", "/dashboard");
    SignUpThroughScreens("rewarded@mail.test");
    ASSERT_TRUE(world.RunUntil([&] { return dashboard->waiting() == 1; }));
    ASSERT_NO_FATAL_FAILURE(DeliverCoinsReward());
    world.Settle(1);
    EXPECT_TRUE(toolkit::UIPopup::VisiblePopups().empty()) << "home waits for its dashboard";

    dashboard->Open();
    toolkit::UIPopup* coins = WaitForPopup("CurrenciesUpdatePopup");
    ASSERT_NE(coins, nullptr);
    // The first-game popup has its characters and waits its turn.
    ASSERT_TRUE(world.RunUntil([] { return toolkit::PopupQueue::Instance().waiting() == 1; }));
    world.Settle(1);
    EXPECT_EQ(toolkit::UIPopup::VisiblePopups(), std::vector<toolkit::UIPopup*>{coins});

    ASSERT_TRUE(testsupport::TapObject(coins->GetButton(0)->gameObject()));
    toolkit::UIPopup* popup = WaitForPopup(FirstGamePopup::TEMPLATE_NAME);
    ASSERT_NE(popup, nullptr);
    world.Settle(1);
    EXPECT_EQ(toolkit::UIPopup::VisiblePopups(), std::vector<toolkit::UIPopup*>{popup});
}

// A message that comes while the first-game popup shows waits for it, and
// shows once the player has put it off, with home left as it is.
TEST_F(FirstGamePopupTest, AMessageThatCameWhileItShowedFollowsWhenThePlayerPutsItOff) {
    toolkit::UIPopup* popup = SignUpToThePopup("later@mail.test");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(world.RunUntil(
        [&] { return popup->container()->visibility() == toolkit::VisibilityState::Visible; }, 10));
    ASSERT_NO_FATAL_FAILURE(DeliverCoinsReward());
    world.Settle(1);
    EXPECT_EQ(toolkit::UIPopup::VisiblePopups(), std::vector<toolkit::UIPopup*>{popup});

    ASSERT_TRUE(TapButton(popup, "later"));
    toolkit::UIPopup* coins = WaitForPopup("CurrenciesUpdatePopup");
    ASSERT_NE(coins, nullptr);
    world.Settle(1);
    EXPECT_EQ(toolkit::UIPopup::VisiblePopups(), std::vector<toolkit::UIPopup*>{coins});
    EXPECT_TRUE(CurrentIs<HomeScreen>());
}

TEST_F(FirstGamePopupTest, TheButtonsGlowInTurnAndPauseAfterTheLast) {
    toolkit::UIPopup* popup = SignUpToThePopup("glow@mail.test");
    ASSERT_NE(popup, nullptr);
    auto* script = popup->gameObject()->GetComponentInChildren<FirstGamePopup>(true);
    const auto glowing = [&](int number) {
        return CharacterButton(popup, number)->Find("Highlight")->GetComponent<toolkit::Image>()->color().a >
               0.01f;
    };
    // Start the routine afresh, every glow put out, so that its steps line up
    // with the clock here.
    for (int number = 1; number <= 4; ++number) {
        auto* highlight = CharacterButton(popup, number)->Find("Highlight")->GetComponent<toolkit::Image>();
        toolkit::Tweens::Kill(highlight);
        highlight->set_color({1, 1, 1, 0});
    }
    script->SetData({}, nullptr, nullptr);
    world.RunFor(0.25);
    EXPECT_TRUE(glowing(1));
    EXPECT_FALSE(glowing(2));
    world.RunFor(0.5);  // 0.75 s
    EXPECT_TRUE(glowing(2));
    EXPECT_FALSE(glowing(3));
    world.RunFor(1.0);  // 1.75 s: the last one has begun
    EXPECT_TRUE(glowing(4));
    world.RunFor(2.0);  // 3.75 s: every glow is over, the pause runs
    for (int number = 1; number <= 4; ++number)
        EXPECT_FALSE(glowing(number)) << number;
    world.RunFor(0.5);  // 4.25 s: the first again
    EXPECT_TRUE(glowing(1));
    EXPECT_FALSE(glowing(2));
}

}  // namespace
