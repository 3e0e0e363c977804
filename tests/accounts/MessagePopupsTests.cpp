/*
 * Delivers push messages to the signed-in app and follows them from NotificationManager's pool to
 * the popup each kind opens and to what its buttons do. One message is processed at a time: the
 * others wait in the pool, and the newest suitable one is taken up when the current one is
 * finished. A test typically scripts the server's answers, shows the home screen, delivers a
 * payload, taps a button on the popup and then reads the pool, the current screen, the requests
 * and the analytics. Two things recur at the end, a message that has left the pool and
 * IsProcessingMessage being false, since a message left unfinished would block those behind it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ChallengeScreenScene.h"
#include "EndOfTurnScreensScene.h"
#include "CharactersScene.h"
#include "FightScreenScene.h"
#include "FriendGamesScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/AccountsFixture.h"
#include "accounts/CloudServicesManager.h"
#include "accounts/NewConnectionRewardedPopup.h"
#include "accounts/NotificationManager.h"
#include "core/AppManager.h"
#include "core/ObjectPool.h"
#include "data/CurrenciesData.h"
#include "data/UserFullData.h"
#include "device/ConsentStore.h"
#include "device/Services.h"
#include "device/SimulatedPushMessaging.h"
#include "economy/CurrencyPopup.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/ChallengePopup.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "game/TopicUIItem.h"
#include "game/TopicsManager.h"
#include "match/ChallengeResultScreen.h"
#include "match/ChallengeScreen.h"
#include "match/FightScreen.h"
#include "social/TournamentRewardPopup.h"
#include "support/JsonTrees.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/UserUIItem.h"

namespace {

using MessageType = MessageData::MessageType;

// A game as the server sends it, between the player ("me-1") and "op-1".
Json GameJson(const std::string& id, const std::string& challengerState,
              const std::string& challengeeState, bool playerIsChallenger = false) {
    // The flag swaps the two ids but not the states: the first state always belongs to the
    // challenger. By default the player is challenged, so GameJson("g1", "waiting", "challenged")
    // means that "op-1" waits and "me-1" has been challenged.
    return {{"id", id},
            {"topic_id", "topic-1"},
            {"challenger", playerIsChallenger ? "me-1" : "op-1"},
            {"challenger_state", challengerState},
            {"challengee", playerIsChallenger ? "op-1" : "me-1"},
            {"challengee_state", challengeeState}};
}

// The opponent's name and the topic title are the same in all these messages, which is where "Bo"
// and "Space" in the expected popup texts come from.
std::string GameMessage(const char* type, const Json& game) {
    return Json{{"type", type}, {"game", game}, {"opponent_name", "Bo"}, {"topic_title", "Space"}}
        .dump();
}

// The message travels as JSON text in the single data entry "extra", so the payload may be broken
// or odd without the notification itself being so.
device::PushNotification Pushed(const std::string& extra) {
    device::PushNotification notification;
    notification.data = {{"extra", extra}};
    return notification;
}

// The signed-in player on the home screen of the app's own UI root, with the
// push manager, the push simulator and the screens the message popups open;
// the API client talks to a loopback HTTPS server.
class MessagePopupsTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        // The simulator takes the place of the messaging service before NotificationManager is
        // created, so the manager meets it from its first frame. Cloud services and push consent
        // are likewise set beforehand.
        push = &device::Services::Use<device::PushMessaging, device::SimulatedPushMessaging>("tok");
        CloudServicesManager::IsCloudServicesInitialized = true;
        device::Services::Get<device::ConsentStore>().GrantPushConsent();
        engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>()->_debug =
            true;
        engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        // The screens are added while the UI root is being built, so that accepting, fighting,
        // playing and showing a result find their target screens.
        BuildUiRoot(world.world(), [](engine::GameObject* screens) {
            BuildChallengeScreen(screens);
            BuildFightScreen(screens);
            BuildFriendGamesScreen(screens);
            BuildChallengeResultScreen(screens, CLIENT_ASSETS_DIR);
        });
        // Two frames let the newly added components start before a test signs in or delivers a
        // message.
        world.RunFrames(2);
    }

    // Signs in and shows the home screen, which takes up pooled messages.
    void ShowHome() {
        // Scripted before the home screen opens, because the screen asks for the dashboard and
        // admits game popups only after the answer.
        server.Script("GET", "/dashboard", ServerAnswer::Json(200, R"({"score": {
            "games_finished": 4, "wins": 2, "losses": 2, "ties": 0},
            "games_overview": {"users_turn": 0}})"));
        // A fatal failure inside a helper returns from that helper alone; the macro stops this
        // function as well. The tests wrap ShowHome in it for the same reason.
        ASSERT_NO_FATAL_FAILURE(SignInByEmail("me-1"));
        GlobalUIManager::Instance()->TryShowObject<HomeScreen>(true);
        ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
        // Gives the dashboard's answer time to arrive, so that a message delivered next can open
        // its popup straight away.
        Settle(1);
    }


    void Deliver(const std::string& extra) { push->Deliver(Pushed(extra)); }

    // The visible popup made from the template, once it has shown.
    static bool IsShown(const std::string& templateName) {
        // Goes by the template's name, so two popups of one template cannot be told apart here.
        // Tests with two friend messages look at the opponent's id instead.
        for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
            if (popup->templateName() == templateName)
                return true;
        return false;
    }
    // For buttons addressed by position. A literal 0 also ends up here, since converting an
    // integer ranks before building a string from a null pointer.
    bool Tap(toolkit::UIPopup* popup, std::size_t button) {
        return testsupport::TapObject(popup->GetButton(button)->gameObject());
    }
    bool Tap(toolkit::UIPopup* popup, const std::string& button) {
        return testsupport::TapObject(popup->GetButton(button)->gameObject());
    }
    // The kinds in the pool's own order, with the message being processed included until it is
    // finished.
    static std::vector<MessageType> Kinds() {
        std::vector<MessageType> kinds;
        for (const auto& message : NotificationManager::MessagePool())
            kinds.push_back(message->Type);
        return kinds;
    }
    std::size_t Requests(const char* method, const std::string& path) const {
        return server.RequestsTo(method, path).size();
    }
    // The analytics records of currency gains, which the reward tests count and read field by
    // field.
    std::vector<nlohmann::json> Resources() const {
        return recorders.gameplayAnalytics->Named("resource");
    }

    // A challenge of "op-1" that the server still holds as it was sent.
    void ScriptChallenge(const std::string& id) {
        server.Script("GET", "/games/" + id,
                      ServerAnswer::Json(200, GameJson(id, "waiting", "challenged").dump()));
    }

    // The simulator registered by SetUp, borrowed here and not owned.
    device::SimulatedPushMessaging* push = nullptr;
};

// ---- Game messages ----

TEST_F(MessagePopupsTest, ChallengedPlayLaterHidesTheItemAndTakesUpTheNextMessage) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    ScriptChallenge("g1");
    Deliver(GameMessage("challenged", GameJson("g1", "waiting", "challenged")));
    toolkit::UIPopup* popup = WaitForPopup("ChallengedPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->analyticsName(), "home_screen:challenged_popup");
    auto* script = popup->gameObject()->GetComponentInChildren<ChallengePopup>(true);
    EXPECT_EQ(script->_messageTMP->text(), "Bo challenged you in Space!");
    EXPECT_EQ(script->_opponentUiItem->Data->id, "op-1");
    EXPECT_EQ(script->_playerUiItem->Data->id, "me-1");
    EXPECT_EQ(script->_topicUiItem->topic()->id, "topic-1");
    // Showing the popup does not finish the message: it stays in the pool as Pending until a
    // button ends it.
    EXPECT_EQ(NotificationManager::MessagePool().front()->Status(),
              MessageData::MessageStatus::Pending);
    // The push also leads the app to ask for the games overview. At least one request is expected,
    // not an exact number.
    EXPECT_TRUE(world.WaitUntil([&] { return Requests("GET", "/games/overview") >= 1; }));

    // Meanwhile a friend signs up: it waits for the challenge to end.
    Deliver(R"({"type": "friend_signup", "name": "Cy", "user_id": "u-7"})");
    Settle(0.5);
    EXPECT_FALSE(IsShown("FriendSignedUpPopup"));

    ASSERT_TRUE(Tap(popup, "play_later"));
    // The list holds the events of the whole test, the sign-in's included, so the tap's event is
    // counted instead of being compared with the last entry.
    const auto events = DesignEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "home_screen:challenged_popup:play_later"),
              1);
    // No new push is needed: finishing the challenge takes up the friend's message that was
    // already waiting.
    EXPECT_NE(WaitForPopup("FriendSignedUpPopup"), nullptr);
    EXPECT_FALSE(IsShown("ChallengedPopup"));
    // The challenge has left the pool. The friend's message is still in it, because its popup is
    // open and unanswered.
    EXPECT_EQ(Kinds(), std::vector<MessageType>{MessageType::FriendSignup});
}

// The buttons finish a message; the back key closing its popup would leave it
// unfinished and hold back every message after it.
TEST_F(MessagePopupsTest, TheBackKeyLeavesAMessagesPopupUpAndTheMessagesAfterItStillCome) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    ScriptChallenge("g1");
    const Json fight = GameJson("g2", "fighting", "fighting");
    server.Script("GET", "/games/g2", ServerAnswer::Json(200, fight.dump()));
    Deliver(GameMessage("challenged", GameJson("g1", "waiting", "challenged")));
    ASSERT_NE(WaitForPopup("ChallengedPopup"), nullptr);
    // These wait behind the challenge, the newest first.
    Deliver(GameMessage("fighting", fight));
    Deliver(R"({"type": "friend_signup", "name": "Cy", "user_id": "u-7"})");
    struct Step {
        // The template of the popup expected at this step.
        const char* templateName;
        // The name of the button that puts the message off, or an empty string for the popup whose
        // button is tapped by position.
        const char* later;
    };
    // The challenge is on screen first. Of the two waiting behind it the friend's message came
    // last and so is taken up before the fight.
    for (const Step& step : {Step{"ChallengedPopup", "play_later"}, Step{"FriendSignedUpPopup", ""},
                             Step{"FightingPopup", "fight_later"}}) {
        SCOPED_TRACE(step.templateName);
        toolkit::UIPopup* popup = WaitForPopup(step.templateName);
        ASSERT_NE(popup, nullptr);
        toolkit::EventSystem::PressBack();
        Settle(1);
        // Checked after a pause, so a popup that fades out slowly after the back key would be
        // noticed as well.
        ASSERT_TRUE(IsShown(step.templateName));
        if (*step.later != '\0')
            ASSERT_TRUE(Tap(popup, step.later));
        else
            ASSERT_TRUE(Tap(popup, 1));  // later
        ASSERT_TRUE(world.RunUntil([&] { return !IsShown(step.templateName); }, 5));
    }
    // An empty pool proves that all three messages were finished by their buttons, not merely
    // hidden.
    EXPECT_TRUE(world.RunUntil([] { return NotificationManager::MessagePool().empty(); }, 5));
}

TEST_F(MessagePopupsTest, ChallengedAcceptOpensTheQuestionScreenWithoutTakingUpAnother) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    // The accepted game comes back with the player's state moved from "challenged" to "guessing",
    // which is what the question screen is opened with.
    server.Script("POST", "/games/g1/accept",
                  ServerAnswer::Json(200, GameJson("g1", "waiting", "guessing").dump()));
    ScriptChallenge("g1");
    Deliver(GameMessage("challenged", GameJson("g1", "waiting", "challenged")));
    toolkit::UIPopup* popup = WaitForPopup("ChallengedPopup");
    ASSERT_NE(popup, nullptr);
    Deliver(R"({"type": "friend_signup", "name": "Cy", "user_id": "u-7"})");

    ASSERT_TRUE(Tap(popup, "accepted"));
    EXPECT_TRUE(IsShown("ChallengedPopup"));  // it stays until the server has answered
    ASSERT_TRUE(RunUntilCurrent<ChallengeScreen>(15));
    EXPECT_FALSE(IsShown("ChallengedPopup"));
    // The friend's message is suitable for the home screen, yet it must not pop up over the
    // questions. It stays in the pool, as the check of the kinds below shows.
    EXPECT_FALSE(IsShown("FriendSignedUpPopup"));
    ASSERT_TRUE(GameManager::Game());
    EXPECT_EQ(GameManager::Game()->id, "g1");
    EXPECT_EQ(Kinds(), std::vector<MessageType>{MessageType::FriendSignup});
    // Opening the screen has to end the processing too, or the waiting message could never be
    // taken up later.
    EXPECT_FALSE(NotificationManager::IsProcessingMessage());
}

TEST_F(MessagePopupsTest, ChallengedDeclineWithoutConnectionOffersToSendItAgain) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    ServerAnswer dropped = ServerAnswer::Json(200, "{}");
    dropped.dropConnection = true;
    server.Script("POST", "/games/g1/cancel", dropped);
    ScriptChallenge("g1");
    Deliver(GameMessage("challenged", GameJson("g1", "waiting", "challenged")));
    toolkit::UIPopup* popup = WaitForPopup("ChallengedPopup");
    ASSERT_NE(popup, nullptr);

    ASSERT_TRUE(Tap(popup, "declined"));
    // The long limit covers the time the client needs to give up on the dropped connection.
    toolkit::UIPopup* connection = WaitForPopup("TwoOptionsRedButtonPopup", 40);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->labelsTexts().front(), "Connection issue");
    // While the choice to retry is open the message is neither removed nor released, so no other
    // message can slip in between.
    EXPECT_EQ(NotificationManager::MessagePool().size(), 1u);
    EXPECT_TRUE(NotificationManager::IsProcessingMessage());

    // The route now answers normally, so the retry succeeds. It is scripted before the tap that
    // sends the request again.
    server.Script("POST", "/games/g1/cancel", ServerAnswer::Json(200, "{}"));
    ASSERT_TRUE(Tap(connection, "retry"));
    ASSERT_TRUE(world.RunUntil([] { return NotificationManager::MessagePool().empty(); }, 20));
    // The dropped request counts as well: one that failed and one from the retry.
    EXPECT_EQ(Requests("POST", "/games/g1/cancel"), 2u);
    Settle(1);
    EXPECT_FALSE(IsShown("ChallengedPopup"));
    EXPECT_FALSE(NotificationManager::IsProcessingMessage());
}

TEST_F(MessagePopupsTest, FightNowWithAnInternalErrorGoesBackAndTakesUpTheNext) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    const Json game = GameJson("g2", "fighting", "fighting");
    server.Script("GET", "/games/g2", ServerAnswer::Json(200, game.dump()));
    // Status 200 with a body that is not JSON makes this an internal error and not a connection
    // error, hence the title "Whoops!" instead of "Connection issue".
    server.Script("GET", "/games/g2/outcomes", ServerAnswer::Json(200, "not json"));
    Deliver(R"({"type": "friend_signup", "name": "Cy", "user_id": "u-7"})");
    // The friend's popup is taken up first; the fight waits behind it.
    toolkit::UIPopup* friendPopup = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(friendPopup, nullptr);
    Deliver(GameMessage("fighting", game));
    ASSERT_TRUE(Tap(friendPopup, 1));  // later
    toolkit::UIPopup* popup = WaitForPopup("FightingPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(
        popup->gameObject()->GetComponentInChildren<ChallengePopup>(true)->_messageTMP->text(),
        "Bo has played their turn.\nWatch the fight!");
    // Arrives while the fight is being processed and waits; it shows below that going back frees
    // the way for the next message.
    Deliver(R"({"type": "friend_signup", "name": "Di", "user_id": "u-8"})");

    ASSERT_TRUE(Tap(popup, "fight_now"));
    toolkit::UIPopup* error = WaitForPopup("TwoOptionsRedButtonPopup");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->labelsTexts().front(), "Whoops!");
    EXPECT_FALSE(CurrentIs<FightScreen>());
    ASSERT_TRUE(Tap(error, "back"));
    toolkit::UIPopup* next = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(next, nullptr);
    // Both friend messages use the same template, so the id "u-8" is what proves that this popup
    // belongs to the second one.
    EXPECT_EQ(
        next->gameObject()->GetComponentInChildren<ChallengePopup>(true)->_opponentUiItem->Data->id,
        "u-8");
    EXPECT_EQ(Kinds(), std::vector<MessageType>{MessageType::FriendSignup});
}

TEST_F(MessagePopupsTest, FightNowOpensTheFightWithTheLoadedOutcomes) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    const Json game = GameJson("g2", "fighting", "fighting");
    server.Script("GET", "/games/g2", ServerAnswer::Json(200, game.dump()));
    server.Script("GET", "/games/g2/outcomes",
                  ServerAnswer::Json(200, R"([{"question_id": "q1"}, {"question_id": "q2"}])"));
    Deliver(GameMessage("fighting", game));
    toolkit::UIPopup* popup = WaitForPopup("FightingPopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(popup, "fight_now"));
    ASSERT_TRUE(RunUntilCurrent<FightScreen>());
    ASSERT_TRUE(GameManager::Game());
    EXPECT_EQ(GameManager::Game()->id, "g2");
    // The outcomes are loaded before the fight screen opens and hang on the current game, one for
    // each of the two questions scripted.
    EXPECT_EQ(GameManager::Game()->Outcomes.size(), 2u);
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
}

// A message that came while the player was away waits in the pool for the
// home screen; however late the dashboard answers (home lets game popups
// show only after it), the message is taken up then, not at the next push.
TEST_F(MessagePopupsTest, AMessagePooledBeforeHomeShowsOnceTheDashboardHasAnswered) {
    // The answer is held at a gate until Open is called, which lets the test look at the home
    // screen in the state before its dashboard has arrived.
    std::shared_ptr<testsupport::AnswerGate> dashboard = server.ScriptHeld(
        "GET", "/dashboard", ServerAnswer::Json(200, R"({"score": {
            "games_finished": 4, "wins": 2, "losses": 2, "ties": 0},
            "games_overview": {"users_turn": 0}})"));
    // Signs in directly, because ShowHome would script a dashboard that answers at once.
    ASSERT_NO_FATAL_FAILURE(SignInByEmail("me-1"));
    const Json game = GameJson("g2", "fighting", "fighting");
    server.Script("GET", "/games/g2", ServerAnswer::Json(200, game.dump()));
    Deliver(GameMessage("fighting", game));
    // No screen that takes messages is open yet, so the message just sits in the pool.
    ASSERT_EQ(Kinds(), std::vector<MessageType>{MessageType::Fighting});

    GlobalUIManager::Instance()->TryShowObject<HomeScreen>(true);
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
    // Makes sure the request has reached the server and is being held. Without this the check
    // below could pass simply because home had not asked yet.
    ASSERT_TRUE(world.WaitUntil([&] { return dashboard->waiting() == 1; }));
    Settle(1);
    EXPECT_FALSE(IsShown("FightingPopup")) << "home is not ready for game popups yet";

    dashboard->Open();
    toolkit::UIPopup* popup = WaitForPopup("FightingPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(NotificationManager::MessagePool().front()->Status(),
              MessageData::MessageStatus::Pending);
}

// Play on a nudge goes by the player's state in the game as the registry holds it.
struct NudgeCase {
    const char* name;
    // Goes to "op-1", as GameJson makes the opponent the challenger by default.
    const char* challengerState;
    // The player's own state, the one that decides what the play button does.
    const char* challengeeState;
    // Whether play first has to accept the challenge on the server.
    bool accepts;
    // Whether play ends on the question screen.
    bool opensQuestions;
};

class NudgedPlayTest : public MessagePopupsTest, public testing::WithParamInterface<NudgeCase> {};

TEST_P(NudgedPlayTest, PlayFollowsThePlayersState) {
    const NudgeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    const Json game = GameJson("g3", c.challengerState, c.challengeeState);
    server.Script("GET", "/games/g3", ServerAnswer::Json(200, game.dump()));
    // Scripted for all cases, so an accept request that should not be sent would succeed and be
    // seen in the count.
    server.Script("POST", "/games/g3/accept",
                  ServerAnswer::Json(200, GameJson("g3", "waiting", "guessing").dump()));
    Deliver(GameMessage("nudged", game));
    toolkit::UIPopup* popup = WaitForPopup("NudgedPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(
        popup->gameObject()->GetComponentInChildren<ChallengePopup>(true)->_messageTMP->text(),
        "Bo is waiting for you in Space!");

    ASSERT_TRUE(Tap(popup, 0));  // play
    // A fixed wait instead of a condition, since in the case where it is not the player's turn
    // nothing happens that could be waited for.
    Settle(4);
    EXPECT_EQ(Requests("POST", "/games/g3/accept"), c.accepts ? 1u : 0u);
    EXPECT_EQ(CurrentIs<ChallengeScreen>(), c.opensQuestions);
    // The message is finished in all three cases, including the one where play leads nowhere.
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
    EXPECT_FALSE(NotificationManager::IsProcessingMessage());
}

// A challenge still open is accepted first and then played; one already accepted goes straight to
// the questions without a request. When the player is the one waiting, neither happens.
INSTANTIATE_TEST_SUITE_P(
    States, NudgedPlayTest,
    testing::Values(NudgeCase{"StillChallenged", "waiting", "challenged", true, true},
                    NudgeCase{"Guessing", "waiting", "guessing", false, true},
                    NudgeCase{"NoLongerTheirTurn", "guessing", "waiting", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagePopupsTest, ForfeitedShowsOpponentAndTopicAndClosingRemovesTheMessage) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    // The opponent carries "forfeited" and the player "opponent_forfeited", so the popup is about
    // the other side's decision.
    Deliver(GameMessage("forfeited", GameJson("g4", "forfeited", "opponent_forfeited")));
    toolkit::UIPopup* popup = WaitForPopup("OpponentForfeitedPopup");
    ASSERT_NE(popup, nullptr);
    auto* script = popup->gameObject()->GetComponentInChildren<ChallengePopup>(true);
    EXPECT_EQ(script->_opponentUiItem->Data->id, "op-1");
    // Asserted before the id is read, since an item without a topic would be dereferenced on the
    // next line.
    ASSERT_TRUE(script->_topicUiItem->topic());
    EXPECT_EQ(script->_topicUiItem->topic()->id, "topic-1");
    EXPECT_EQ(script->_messageTMP->text(), "Bo forfeited the game in Space.");
    EXPECT_FALSE(GameManager::FindGame("g4"));  // a forfeited game is not filed
    EXPECT_EQ(NotificationManager::MessagePool().size(), 1u);

    ASSERT_TRUE(Tap(popup, 0));
    ASSERT_TRUE(world.RunUntil([] { return NotificationManager::MessagePool().empty(); }, 5));
    EXPECT_FALSE(NotificationManager::IsProcessingMessage());
}

TEST_F(MessagePopupsTest, AGameMessageWithoutAGameIsRemovedWithoutPopup) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    // Two forms of the same gap: here the game is left out, and in the next message it is present
    // but null. Both must be dropped without stopping the pool.
    Deliver(R"({"type": "declined", "opponent_name": "Bo"})");
    Deliver(R"({"type": "forfeited", "opponent_name": "Bo", "game": null})");
    Settle(1);
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
    EXPECT_TRUE(toolkit::UIPopup::VisiblePopups().empty());
    EXPECT_FALSE(NotificationManager::IsProcessingMessage());
}

// ---- Rewards and friends ----

TEST_F(MessagePopupsTest, RewardedShowsOnlyTheCoinsAndReportsThem) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    // Read before the push, because the coins are credited as soon as the message is delivered and
    // not when the popup is closed.
    const int coinsBefore = UserManager::PlayerData()->Currencies()->coins;
    Deliver(R"({"type": "rewarded", "rewards": [{"type": "coins", "amount": 50}]})");
    EXPECT_EQ(UserManager::PlayerData()->Currencies()->coins, coinsBefore + 50);
    toolkit::UIPopup* popup = WaitForPopup("CurrenciesUpdatePopup");
    ASSERT_NE(popup, nullptr);
    auto* script = popup->gameObject()->GetComponentInChildren<CurrencyPopup>(true);
    EXPECT_TRUE(script->coinsPopupContent->activeSelf());
    EXPECT_EQ(script->coinsPopupText->text(), "50");
    EXPECT_FALSE(script->fiftyFiftiesPopupContent->activeSelf());
    EXPECT_FALSE(script->timeExtensionsPopupContent->activeSelf());
    const auto resources = Resources();
    // One reward gives one record, even though the message passes through both delivery and popup.
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0]["flow"], "Source");
    EXPECT_EQ(resources[0]["currency"], "Coins");
    EXPECT_EQ(resources[0]["amount"], 50);
    EXPECT_EQ(resources[0]["item_type"], "Reward");
    EXPECT_EQ(resources[0]["item_id"], "coins");

    ASSERT_TRUE(Tap(popup, 0));
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
    // Closing the popup must not credit the coins a second time.
    EXPECT_EQ(UserManager::PlayerData()->Currencies()->coins, coinsBefore + 50);
}

// The goods a reward popup shows stand as one group in the middle of the
// popup, however many of the three it names.
TEST_F(MessagePopupsTest, TheGoodsOfARewardStandInTheMiddleOfItsPopup) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    const auto centreX = [](engine::GameObject* object) {
        // Corners 0 and 2 lie diagonally opposite, so the mean of their x values is the middle:
        // edges at 100 and 160 give 130.
        const auto corners = toolkit::RectTransform::Of(object)->GetWorldCorners();
        return (corners[0].x + corners[2].x) / 2;
    };
    const struct {
        const char* rewards;
        // Names of the blocks from left to right as they stand in the popup, which differs from
        // the order of a reward list where that puts them otherwise.
        std::vector<const char*> shown;
    } cases[] = {
        {R"([{"type": "coins", "amount": 50}])", {"Coins"}},
        {R"([{"type": "fifty_fifties", "amount": 1}, {"type": "coins", "amount": 5}])",
         {"FiftyFifties", "Coins"}},
        {R"([{"type": "fifty_fifties", "amount": 1}, {"type": "time_extensions", "amount": 2},
             {"type": "coins", "amount": 5}])",
         {"FiftyFifties", "TimeExtensions", "Coins"}},
    };
    for (const auto& reward : cases) {
        SCOPED_TRACE(reward.rewards);
        Deliver(std::string(R"({"type": "rewarded", "rewards": )") + reward.rewards + "}");
        toolkit::UIPopup* popup = WaitForPopup("CurrenciesUpdatePopup");
        ASSERT_NE(popup, nullptr);
        engine::GameObject* goods = popup->containerRect()->gameObject()->Find("Goods");
        ASSERT_NE(goods, nullptr);
        std::vector<float> shown;
        for (const char* name : reward.shown) {
            engine::GameObject* block = goods->Find(name);
            ASSERT_NE(block, nullptr) << name;
            EXPECT_TRUE(block->activeInHierarchy()) << name;
            shown.push_back(centreX(block));
        }
        // Takes the middle between the outermost blocks: centres at 200, 400 and 600 give 400,
        // which must match the popup's centre within 1. With a single good, front and back are the
        // same block, so that block itself has to be centred.
        EXPECT_NEAR((shown.front() + shown.back()) / 2, centreX(popup->containerRect()->gameObject()),
                    1.0f);
        // Requires rising positions as well as distance: a block in the wrong order gives a
        // negative difference and fails too.
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_GT(shown[i] - shown[i - 1], 180.0f) << "side by side, apart";
        ASSERT_TRUE(Tap(popup, 0));
        // The next case opens the same template, so the old popup has to be gone or it could be
        // found in place of the new one.
        ASSERT_TRUE(world.RunUntil([] { return toolkit::UIPopup::VisiblePopups().empty(); }));
    }
}

// A reward that came before the result screen had finished showing is taken
// up when the show is over, not at the next push.
TEST_F(MessagePopupsTest, ARewardPooledBeforeTheResultShowsOpensWhenItsShowIsOver) {
    ASSERT_NO_FATAL_FAILURE(SignInByEmail("me-1"));
    // The player is the challenger here, so the challenger's "win" and the score of 120 are the
    // player's.
    Json game = GameJson("g5", "fighting", "fighting", true);
    game["challenger_result"] = "win";
    game["challengee_result"] = "loss";
    game["challenger_score"] = 120;
    game["challengee_score"] = 80;
    // Files the game and makes it the current one before the result screen opens, because no push
    // or tap supplies it in this test.
    GameManager::set_Game(GameManager::RegisterNewOrUpdateExistingGame(
        testsupport::Document(game).Root()));
    // The amounts arrive as text here, unlike the numbers in the pushed reward below.
    server.Script("POST", "/games/g5/redeem_prize",
                  ServerAnswer::Json(200, R"({"coins_reward": "10", "league_points_reward": "5"})"));
    Deliver(R"({"type": "rewarded", "rewards": [{"type": "coins", "amount": 50}]})");
    // Delivered with no suitable screen open, the reward is still in the pool when the result
    // screen appears. Nothing is delivered after this point, so the popup can only come from the
    // pool.
    ASSERT_EQ(Kinds(), std::vector<MessageType>{MessageType::Rewarded});

    GlobalUIManager::Instance()->TryShowObject<ChallengeResultScreen>(false);
    ASSERT_TRUE(RunUntilCurrent<ChallengeResultScreen>());
    toolkit::UIPopup* popup = WaitForPopup("CurrenciesUpdatePopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(popup, 0));
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
}

TEST_F(MessagePopupsTest, DailyChallengeShowsTheWinsAndTheLargestPrize) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    Deliver(R"({"type": "daily_challenge_completed", "wins": 3, "rewards": [
        {"type": "coins", "amount": 100}, {"type": "fifty_fifties", "amount": 2}]})");
    toolkit::UIPopup* popup = WaitForPopup("DailyChallengeCompletedPopup");
    ASSERT_NE(popup, nullptr);
    // Two prizes were sent, but the popup has room for one: 100 coins beat 2 fifty-fifties, which
    // gives "x100".
    EXPECT_EQ(popup->labelsTexts(),
              (std::vector<std::string>{"You have won 3 fights during\na single day so you win:",
                                        "x100"}));
    std::vector<std::string> currencies;
    for (const auto& event : Resources())
        currencies.push_back(event["currency"].get<std::string>() + " " +
                             std::to_string(event["amount"].get<int>()));
    // Both prizes are reported, though the popup names just the larger, so the analytics do not
    // follow what is displayed.
    EXPECT_EQ(currencies, (std::vector<std::string>{"Coins 100", "FiftyFifties 2"}));
    EXPECT_EQ(NotificationManager::MessagePool().size(), 1u);

    ASSERT_TRUE(Tap(popup, 0));
    ASSERT_TRUE(world.RunUntil([] { return NotificationManager::MessagePool().empty(); }, 5));
}

TEST_F(MessagePopupsTest, TournamentRewardLeavesThePoolBeforeItsPopupShows) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    Deliver(R"({"type": "friend_signup", "name": "Cy", "user_id": "u-7"})");
    toolkit::UIPopup* friendPopup = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(friendPopup, nullptr);
    // Both wait behind the friend's popup; the tournament is the newest.
    Deliver(R"({"type": "friend_signup", "name": "Di", "user_id": "u-8"})");
    Deliver(R"({"type": "tournament_rewarded", "rank": 3, "rewards": [
        {"type": "coins", "amount": 1500}], "topic": {"id": "topic-9", "title": "Rivers"}})");
    std::vector<std::size_t> poolWhenShown;
    // Registered before the tap that brings up the tournament popup, as the pool has to be read at
    // the moment that popup starts to show.
    toolkit::UIPopup::OnPopupAction +=
        [&](toolkit::UIPopup* popup, toolkit::UIPopup::Action action) {
            if (popup->templateName() == "TournamentRewardPopup" &&
                action == toolkit::UIPopup::Action::ShowStarted)
                poolWhenShown.push_back(NotificationManager::MessagePool().size());
        };
    ASSERT_TRUE(Tap(friendPopup, 1));  // later

    toolkit::UIPopup* popup = WaitForPopup("TournamentRewardPopup");
    ASSERT_NE(popup, nullptr);
    auto* script = popup->gameObject()->GetComponentInChildren<TournamentRewardPopup>(true);
    EXPECT_EQ(script->_rankText->text(), "You finished in place #3");
    // Amounts of a thousand or more are shown with a separating comma.
    EXPECT_EQ(script->_rewardText->text(), "+1,500 coins");
    EXPECT_EQ(script->_topicUiItem->topic()->id, "topic-9");
    // The topic came with the message and is now filed among the general topics, exactly once.
    EXPECT_EQ(TopicsManager::GeneralTopics().count("topic-9"), 1u);
    ASSERT_FALSE(poolWhenShown.empty());
    // The second friend's message was taken up, the tournament's had gone.
    EXPECT_EQ(poolWhenShown.front(), 1u);
    toolkit::UIPopup* next = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(
        next->gameObject()->GetComponentInChildren<ChallengePopup>(true)->_opponentUiItem->Data->id,
        "u-8");
    // Since the tournament's message is finished before its popup shows, the next message is not
    // held back and both popups stand on screen together.
    EXPECT_TRUE(IsShown("TournamentRewardPopup"));
}

TEST_F(MessagePopupsTest, NewConnectionPlayOpensTheFriendScreenAndNoOtherPopup) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    Deliver(R"({"type": "friend_signup", "name": "Cy", "user_id": "u-7"})");
    toolkit::UIPopup* friendPopup = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(friendPopup, nullptr);
    Deliver(R"({"type": "new_connection_rewarded", "user": {"id": "u-9", "name": "Ed"},
        "rewards": [{"type": "coins", "amount": 500}, {"type": "fifty_fifties", "amount": 1}]})");
    Deliver(R"({"type": "friend_signup", "name": "Fe", "user_id": "u-10"})");
    // Fe's message arrived after the new connection's, so it comes first and has to be put off
    // before the popup under test can appear.
    ASSERT_TRUE(Tap(friendPopup, 1));  // later: the newest suitable message comes next
    toolkit::UIPopup* popup = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(popup, 1));
    popup = WaitForPopup("NewConnectionRewardedPopup");
    ASSERT_NE(popup, nullptr);
    auto* script = popup->gameObject()->GetComponentInChildren<NewConnectionRewardedPopup>(true);
    EXPECT_EQ(script->_rewardedText->text(),
              "A new friend joined thanks to you.\nYou earned 500 coins!");
    EXPECT_EQ(script->_opponentUiItem->Data->id, "u-9");
    // The popup shows both sides: the new friend taken from the message and the signed-in player.
    EXPECT_EQ(script->_playerUiItem->Data->id, "me-1");
    // Only the coins of a new connection are reported.
    ASSERT_EQ(Resources().size(), 1u);
    EXPECT_EQ(Resources()[0]["currency"], "Coins");

    // Arrives while the popup is open and would be next in line; play must leave it in the pool
    // because the friend screen opens instead.
    Deliver(R"({"type": "friend_signup", "name": "Gi", "user_id": "u-11"})");
    ASSERT_TRUE(Tap(popup, 1));  // play
    ASSERT_TRUE(RunUntilCurrent<FriendGamesScreen>());
    Settle(1);
    // Asserted before its id is read. The opponent set for the friend screen is the user from the
    // message.
    ASSERT_TRUE(GameManager::Opponent());
    EXPECT_EQ(GameManager::Opponent()->id, "u-9");
    EXPECT_TRUE(toolkit::UIPopup::VisiblePopups().empty());
    EXPECT_EQ(Kinds(), std::vector<MessageType>{MessageType::FriendSignup});
    EXPECT_FALSE(NotificationManager::IsProcessingMessage());
}

TEST_F(MessagePopupsTest, FriendSignupFillsInWhenTheDirectoryHasLoadedTheUser) {
    // The server knows a longer name than the push carries, which makes it visible when the
    // directory's answer has replaced the first text.
    server.Script(
        "GET", "/users/u-7",
        ServerAnswer::Json(200, R"({"id": "u-7", "name": "Cy Young", "username": "cy"})"));
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    Deliver(R"({"type": "friend_signup", "name": "Cy", "user_id": "u-7"})");
    toolkit::UIPopup* popup = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(popup, nullptr);
    auto* script = popup->gameObject()->GetComponentInChildren<ChallengePopup>(true);
    // The sentence is built from the name in the push, so the popup can show before the user has
    // been loaded.
    EXPECT_EQ(script->_messageTMP->text(), "Cy has just joined.\nChallenge them now!");
    EXPECT_EQ(script->_opponentUiItem->Data->id, "u-7");
    // The item is filled in while the popup stays open: its label moves to the name from the
    // server, and a single request is enough for that.
    ASSERT_TRUE(world.RunUntil(
        [&] { return script->_opponentUiItem->nameLabel->text() == "Cy Young"; }, 5));
    EXPECT_EQ(Requests("GET", "/users/u-7"), 1u);

    ASSERT_TRUE(Tap(popup, 0));  // play
    ASSERT_TRUE(RunUntilCurrent<FriendGamesScreen>());
    EXPECT_EQ(GameManager::Opponent()->id, "u-7");
    EXPECT_TRUE(NotificationManager::MessagePool().empty());
}

TEST_F(MessagePopupsTest, AMessageWhosePayloadDoesNotReadIsRemovedAndTheNextTakenUp) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    Deliver(R"({"type": "friend_signup", "name": "Cy", "user_id": "u-7"})");
    toolkit::UIPopup* first = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(first, nullptr);
    Deliver(R"({"type": "friend_signup", "name": "Di", "user_id": "u-8"})");
    // "user" is a string where a record is needed. Being the newest, this message is taken up
    // first after the tap, fails, is logged and removed, and Di's message follows without another
    // push.
    Deliver(R"({"type": "new_connection_rewarded", "user": "not a record",
        "rewards": [{"type": "coins", "amount": 500}]})");
    ASSERT_TRUE(Tap(first, 1));  // later
    toolkit::UIPopup* next = WaitForPopup("FriendSignedUpPopup");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(
        next->gameObject()->GetComponentInChildren<ChallengePopup>(true)->_opponentUiItem->Data->id,
        "u-8");
    EXPECT_FALSE(IsShown("NewConnectionRewardedPopup"));
    EXPECT_TRUE(log.Contains("Couldn't process message"));
    // What remains is Di's message, whose popup is still open.
    EXPECT_EQ(Kinds(), std::vector<MessageType>{MessageType::FriendSignup});
}

// A count no counter holds (wins, a rank) finishes its message unshown
// instead of turning into a number nobody sent.
TEST_F(MessagePopupsTest, ACountBeyondAnyCounterFinishesItsMessageUnshown) {
    ASSERT_NO_FATAL_FAILURE(ShowHome());
    // The values miss a counter in different ways: 1e300 is larger than any integer type,
    // -3000000000 lies below the 32-bit minimum of -2147483648, and 18446744073709551615 is the
    // largest unsigned 64-bit number.
    const std::string kinds[] = {
        R"({"type": "daily_challenge_completed", "wins": 1e300, "rewards": [
            {"type": "coins", "amount": 100}]})",
        R"({"type": "daily_challenge_completed", "wins": -3000000000, "rewards": [
            {"type": "coins", "amount": 100}]})",
        R"({"type": "tournament_rewarded", "rank": 18446744073709551615, "rewards": [
            {"type": "coins", "amount": 10}], "topic": {"id": "topic-9", "title": "Rivers"}})",
    };
    for (const std::string& payload : kinds) {
        SCOPED_TRACE(payload);
        Deliver(payload);
        // The pool empties without a tap, so the message was finished by the failed reading
        // itself.
        ASSERT_TRUE(world.RunUntil([] { return NotificationManager::MessagePool().empty(); }, 5));
        EXPECT_FALSE(IsShown("DailyChallengeCompletedPopup"));
        EXPECT_FALSE(IsShown("TournamentRewardPopup"));
    }
    // Counted over the whole test: one entry per payload, so none was dropped silently and none
    // was reported twice.
    EXPECT_EQ(log.Count("out of range"), 3);
}

}  // namespace
