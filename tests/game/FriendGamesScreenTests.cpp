/*
 * Drives the friend-games screen through the real UI hierarchy while a local server gives scripted
 * answers. A test picks an opponent, opens the screen, waits for its categories, then selects a
 * topic or taps a button. It checks the outcome in the requests the server received, the recorded
 * popups and analytics calls, and the state of GameManager. Waiting goes through RunUntil for
 * results and Settle for a fixed time, so a check that nothing was sent comes after a Settle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChallengeScreenScene.h"
#include "FriendGamesScreenScene.h"
#include "GamesScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "core/AnalyticsManager.h"
#include "data/BaseUserData.h"
#include "device/AnalyticsServices.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "game/TopicsFixture.h"
#include "social/ChatManager.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/UserUIItem.h"

namespace {

using toolkit::UIPopup;
using Action = toolkit::UIPopup::Action;

constexpr const char* kScreen = "UICanvas/Screens/FriendGamesScreen";

// The app's friend-games screen over the app's UI root, with categories on
// the loopback server.
class FriendGamesScreenTest : public TopicsFixture {
protected:
    // Runs before SetUp builds the UI, so calls made during the build already meet the recorders.
    FriendGamesScreenTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

    void SetUp() override {
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        // The screens its actions lead to: the question screen and, back
        // with no history, the games list.
        BuildUiRoot(world.world(), [](engine::GameObject* screens) {
            BuildFriendGamesScreen(screens);
            BuildChallengeScreen(screens);
            BuildGamesScreen(screens);
        });
        screen = world.world().FindObjectOfType<FriendGamesScreen>();
        ASSERT_NE(screen, nullptr);
        // Open waits for exactly two categories, so this list and that count must change together.
        server.Script(
            "GET", "/categories",
            ServerAnswer::Json(200, PageOf(Json::array({{{"id", "c1"}, {"title", "Science"}},
                                                        {{"id", "c2"}, {"title", "Art"}}}))));
        world.RunFrames(2);
    }

    static std::shared_ptr<BaseUserData> Opponent(const std::string& id) {
        auto user = std::make_shared<BaseUserData>();
        user->id = id;
        user->name = "Bea";
        user->username = id;
        // Hands back what the manager returns, so a test goes on with that user and not with the
        // local one.
        return UserManager::AddUser(user);
    }
    // Shows the screen for the opponent and waits for the categories.
    void Open(std::shared_ptr<BaseUserData> opponent) {
        // Set before the screen is shown, because the show call itself carries no opponent.
        GameManager::set_Opponent(std::move(opponent));
        GlobalUIManager::Instance()->TryShowObject<FriendGamesScreen>(false);
        // A failed assertion here leaves just this helper; the calling test carries on after it.
        ASSERT_TRUE(RunUntil([&] { return screen->_categoriesScrollAdapter->Data.Count() == 2; }));
        Settle(0.4);
    }
    static std::shared_ptr<TopicData> Topic(const std::string& id, bool eligible = true) {
        auto topic = std::make_shared<TopicData>();
        topic->id = id;
        // The ampersand and the apostrophe exercise the analytics form of the title: "Rock &
        // Roll's Best" becomes rock_and_roll_best, with the sign spelled out and the possessive
        // dropped.
        topic->title = "Rock & Roll's Best";
        topic->eligible = eligible;
        return topic;
    }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const auto& call : sent.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }
    bool BlockShown() const {
        return screen->_blockUserButton->visibility() == toolkit::VisibilityState::Visible;
    }
    // The given opponent is the challengee; the game and topic ids are fixed at g1 and t1.
    static std::string GameBody(const std::string& opponent) {
        return Json({{"id", "g1"},
                     {"topic_id", "t1"},
                     {"challenger", "me"},
                     {"challenger_state", 1},
                     {"challengee", opponent},
                     {"challengee_state", 8}})
            .dump();
    }

    device::AnalyticsServices::Recorders sent;
    FriendGamesScreen* screen = nullptr;
};

TEST_F(FriendGamesScreenTest, TheRandomPlaceholderSeesAllTopicsAndStartsARandomGame) {
    // The placeholder is no real user, so there is no shared history, nobody to block and an empty
    // opponent id for the categories.
    Open(UserManager::RandomOpponentUserData());
    EXPECT_FALSE(screen->_historyButton->activeSelf());
    EXPECT_FALSE(BlockShown());
    EXPECT_EQ(screen->_categoriesScrollAdapter->opponentId(), "");

    server.Script("POST", "/games/random_player", ServerAnswer::Json(201, GameBody("r1")));
    screen->TopicSelectedInCategory(nullptr, Topic("t1"));
    // The wait comes first because the next check indexes the first request, which must exist by
    // then.
    ASSERT_TRUE(
        RunUntil([&] { return !server.RequestsTo("POST", "/games/random_player").empty(); }));
    EXPECT_EQ(Json::parse(server.RequestsTo("POST", "/games/random_player")[0].body).at("topic_id"),
              "t1");
    // The start names the kind of opponent the game manager holds by then:
    // the one the match found.
    ASSERT_TRUE(RunUntil([&] {
        // Searching from position 0 backwards can match just at the start, so this tests a prefix
        // and leaves the kind of opponent open. An empty list is ruled out before back is used.
        const auto events = DesignEvents();
        return !events.empty() && events.back().rfind("friend_games_screen:play_with_", 0) == 0;
    }));
    const auto events = DesignEvents();
    EXPECT_NE(
        std::find(events.begin(), events.end(), "friend_games_screen:topic:t1:rock_and_roll_best"),
        events.end());
}

TEST_F(FriendGamesScreenTest, TheBlockButtonShowsForConnectionsAndChatPartnersOnly) {
    server.Script(
        "GET", "/connections",
        ServerAnswer::Json(200, PageOf(Json::array({{{"from", "me"}, {"to", "friend"}}}))));
    // The connections must have arrived before the loop starts, or friend would not yet count as a
    // connection.
    bool loaded = false;
    UserManager::GetConnections([&](InternalResponse) { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    // The presence of the key makes partner a chat partner; the conversation itself stays empty.
    ChatManager::ConversationsDictionary["partner"] = std::make_shared<ChatConversationData>();

    struct Case {
        std::string id;
        bool block;
    };
    for (const Case& c :
         std::vector<Case>{{"friend", true}, {"partner", true}, {"stranger", false}}) {
        // The friend is looked up, as loading the connections is expected to have registered that
        // user; the other two are added here.
        Open(c.id == "friend" ? UserManager::GetUser("friend") : Opponent(c.id));
        EXPECT_EQ(BlockShown(), c.block) << c.id;
        EXPECT_TRUE(screen->_historyButton->activeSelf()) << c.id;
        EXPECT_EQ(screen->_categoriesScrollAdapter->opponentId(), c.id) << c.id;
        EXPECT_EQ(screen->_userUiItem->Data->id, c.id);
        // Each round closes the screen and waits until it is inactive, so the next opponent gets a
        // fresh opening and no state from the last one.
        screen->Back();
        Settle(0.6);
        EXPECT_FALSE(screen->IsActive());
    }
}

TEST_F(FriendGamesScreenTest, AnIneligibleTopicAsksForAnotherAndStartsNothing) {
    Open(Opponent("bea"));
    // Created after the opening, so the single popup expected below belongs to the topic
    // selection.
    testsupport::PopupRecorder popups;
    screen->TopicSelectedInCategory(nullptr, Topic("t9", false));
    Settle(0.6);
    // The refused topic still becomes the current one; the refusal stops the game request, not the
    // selection.
    EXPECT_EQ(GameManager::Topic()->id, "t9");
    const auto queued = popups.Of(Action::Queued);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].templateName, "OneOptionNoSubtitlePopup");
    EXPECT_EQ(queued[0].labels.front(), "Select different topic");
    EXPECT_TRUE(server.RequestsTo("POST", "/games").empty());
}

TEST_F(FriendGamesScreenTest, AStartWithoutQuestionSetsLetsTheOpponentGo) {
    Open(Opponent("bea"));
    server.Script("POST", "/games",
                  ServerAnswer::Json(400, R"({"error": "no_available_question_sets"})"));
    testsupport::PopupRecorder popups;
    screen->TopicSelectedInCategory(nullptr, Topic("t1"));
    ASSERT_TRUE(RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }));
    const auto shown = popups.Of(Action::ShowStarted).back();
    EXPECT_EQ(shown.templateName, "OneOptionNoSubtitleShortPopup");
    EXPECT_EQ(shown.labels.front(), "No available question sets");
    // The failed start clears the opponent in GameManager, which is what makes the second
    // selection below do nothing.
    EXPECT_FALSE(GameManager::Opponent());
    const auto body = Json::parse(server.RequestsTo("POST", "/games")[0].body);
    EXPECT_EQ(body.at("user_id"), "bea");
    EXPECT_EQ(body.at("topic_id"), "t1");

    // Nobody to play against now: a further tap starts nothing.
    server.ClearRequests();
    // The request log was just emptied, so the first start cannot be mistaken for a request made
    // by this tap.
    screen->TopicSelectedInCategory(nullptr, Topic("t1"));
    Settle(0.3);
    EXPECT_TRUE(server.RequestsTo("POST", "/games").empty());
}

TEST_F(FriendGamesScreenTest, ASuccessfulBlockReturnsToThePreviousScreen) {
    auto bea = Opponent("bea");
    // The block button is hidden for strangers, so the conversation has to exist before the screen
    // opens for the tap to find a visible button.
    ChatManager::ConversationsDictionary["bea"] = std::make_shared<ChatConversationData>();
    Open(bea);
    server.Script("PUT", "/users/{id}/block", ServerAnswer::Json(200, "{}"));
    testsupport::PopupRecorder popups;
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreen) + "/BlockButton"));
    Settle(0.5);
    // The fixed wait before this lets the warning appear; back on an empty list would be
    // undefined.
    UIPopup* warning = testsupport::PopupRecorder::Visible().back();
    EXPECT_EQ(warning->analyticsName(), "friend_games_screen:delete_user_popup");
    // The confirming button is named delete although the request it leads to is a block.
    ASSERT_TRUE(testsupport::TapObject(warning->GetButton("delete")->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return !screen->IsActive(); }));
    EXPECT_EQ(server.RequestsTo("PUT", "/users/bea/block").size(), 1u);
}

TEST_F(FriendGamesScreenTest, FailedCategoriesReportToTheCrashLogAndOfferTheWayBack) {
    // Has to win over the good answer scripted in SetUp, and so comes before the screen is shown.
    server.Script("GET", "/categories", ServerAnswer::Json(500, R"({"error": "boom"})"));
    // Switched on before the load can fail, as a report is expected at the back-end recorder.
    AnalyticsManager::IsDataCollectionAllowed = true;
    testsupport::PopupRecorder popups;
    // Open is not used here because it waits for two categories, which this answer never delivers.
    GameManager::set_Opponent(Opponent("bea"));
    GlobalUIManager::Instance()->TryShowObject<FriendGamesScreen>(false);
    ASSERT_TRUE(RunUntil([&] { return !popups.Of(Action::ShowStarted).empty(); }));
    EXPECT_EQ(popups.Of(Action::ShowStarted).back().templateName, "TwoOptionsRedButtonPopup");
    const auto reports = sent.backEnd->Named("exception");
    ASSERT_EQ(reports.size(), 1u);
    // Compares the beginning alone, so the message may go on with further details of the error.
    EXPECT_EQ(reports[0].at("message").get<std::string>().rfind(
                  "Couldn't load categories with opponent id: bea.\nError type: NetworkError", 0),
              0u);
}

}  // namespace
