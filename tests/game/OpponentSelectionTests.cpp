/*
 * Checks the popups in which a player picks an opponent, from filling their lists to starting a
 * game or explaining why none starts. Server answers are scripted per route, and a route has to be
 * scripted before the step that requests it. Tests open a picker, choose through its delegate, a
 * tap or a search, then follow the outcome in three places: the requests the server received, the
 * popups recorded and the current screen. Analytics events raised by an opened picker are
 * collected in one list shared by the whole test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TopicScreensScene.h"
#include "TopicsFixture.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "core/UpdateManager.h"
#include "data/BotData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "engine/GameObject.h"
#include "game/BotSelectionPopup.h"
#include "game/BotUIItem.h"
#include "game/ChallengePopup.h"
#include "game/GameManager.h"
#include "game/OpponentSelectionPopup.h"
#include "game/TopicsManager.h"
#include "match/ChallengeScreen.h"
#include "social/FriendsScrollAdapter.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/BaseUserUIItem.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"
#include "ui/SearchController.h"
#include "ui/UIAnimationController.h"

namespace {

using Action = toolkit::UIPopup::Action;
using UserPtr = std::shared_ptr<BaseUserData>;

// The tests rely on the order and the numbers: the entry at index i is expected to show bot "b"
// followed by i + 1, and the last reward, 50, is the one the information popup quotes.
constexpr const char* kBots = R"([
    {"user_id": "b1", "difficulty": "easy", "coin_reward": 10},
    {"user_id": "b2", "difficulty": "medium", "coin_reward": 25},
    {"user_id": "b3", "difficulty": "hard", "coin_reward": 50}])";

// The scene's UI root with the pickers' templates; the question screen is a
// plain screen of its type. The current topic is "t1".
class OpponentSelectionTest : public TopicsFixture {
protected:
    // Popup templates are registered before any test asks for one by name, and the default answers
    // are scripted before the first frames run. Tests that need other connections script the route
    // again before opening the picker.
    void SetUp() override {
        recorders = device::AnalyticsServices::InstallRecorders();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        RegisterOpponentPopups();
        BuildUiRoot(world.world(), [this](engine::GameObject* screens) {
            engine::GameObject* go =
                toolkit::RectTransform::Create("Question", screens)->gameObject();
            // The screen starts hidden, so when a test later finds it to be the current screen,
            // something in that test has brought it up.
            go->AddComponent<toolkit::UIView>()->SetHiddenWithoutNotify();
            question = go->AddComponent<ChallengeScreen>();
            question->IsConcurrentWithScreens = false;
        });
        engine::GameObject::Create("Managers")->AddComponent<UserManager>();
        server.Script("GET", "/bots", ServerAnswer::Json(200, kBots));
        server.Script("GET", "/topics/t1/connections", ConnectionsAnswer({}));
        topic = TopicsManager::GetGeneralTopic("t1");
        // The picker takes the topic from GameManager, which is why the requests checked later
        // carry "t1" although no test passes a topic.
        GameManager::set_Topic(topic);
        world.RunFrames(2);
    }

    // Builds a page of connections from pairs of user id and eligibility. The pair "u2", false
    // becomes an item from "me" to "u2" with eligible false, and an empty list gives a page
    // without items.
    static ServerAnswer ConnectionsAnswer(const std::vector<std::pair<std::string, bool>>& users) {
        Json items = Json::array();
        for (const auto& [id, eligible] : users)
            items.push_back({{"from", "me"}, {"to", id}, {"eligible", eligible}});
        return ServerAnswer::Json(200, PageOf(items));
    }
    // A started game "g1" on topic "t1" in which the player is already guessing and the given
    // opponent is still pending.
    static std::string GameAnswer(const std::string& opponent) {
        return Json({{"id", "g1"},
                     {"topic_id", "t1"},
                     {"challenge_type", "friend"},
                     {"challenger", "me"},
                     {"challenger_state", "guessing"},
                     {"challengee", opponent},
                     {"challengee_state", "pending"}})
            .dump();
    }

    // The event handler is attached before Show(), so events raised while the popup opens are kept
    // as well. EXPECT is used because a function that returns a value cannot contain ASSERT.
    template <typename Picker>
    Picker* Open(const std::string& templateName) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(templateName);
        EXPECT_NE(popup, nullptr);
        auto* picker = popup->gameObject()->GetComponentInChildren<Picker>(true);
        picker->AnalyticsEvent += [this](std::string event) { events.push_back(event); };
        picker->Show(false);
        world.RunFor(0.5);
        return picker;
    }
    // Waits for the connections request to arrive, then for its answer, then for the popup to
    // settle. The first wait looks at the whole request log, so a test that opens the picker twice
    // must clear the requests in between.
    OpponentSelectionPopup* OpenPicker() {
        auto* picker = Open<OpponentSelectionPopup>("OpponentSelectionPopup");
        EXPECT_TRUE(RunUntil([&] { return !server.RequestsTo("GET", "/topics/t1/connections").empty(); }));
        EXPECT_TRUE(world.RunUntilAnswered());
        world.RunFor(0.5);
        return picker;
    }
    // Filters the recorded popups by template name, in the order they were recorded. By default it
    // counts popups that started to show, not those only queued.
    std::vector<testsupport::PopupRecorder::Entry> Popups(const std::string& name,
                                                          Action action = Action::ShowStarted) const {
        std::vector<testsupport::PopupRecorder::Entry> found;
        for (const auto& entry : popups.Of(action))
            if (entry.templateName == name)
                found.push_back(entry);
        return found;
    }
    // The name must match exactly, including the prefix before the colon.
    bool Raised(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // Looks at the whole hierarchy, so a label under a hidden parent counts as not visible.
    static bool Visible(const engine::Ref<toolkit::Text>& label) {
        return label->gameObject()->activeInHierarchy();
    }
    static bool Playing(const engine::Ref<UIAnimationController>& loop) {
        return loop->animation->isPlaying();
    }

    device::AnalyticsServices::Recorders recorders;
    ChallengeScreen* question = nullptr;
    std::shared_ptr<TopicData> topic;
    // Being a fixture member, this records from before SetUp() on, so an entry may stem from any
    // earlier step of the test.
    testsupport::PopupRecorder popups;
    std::vector<std::string> events;
};

TEST_F(OpponentSelectionTest, EachEntryShowsItsBotAndTheInformationQuotesTheLastOne) {
    auto* picker = Open<BotSelectionPopup>("BotSelectionPopup");
    // The bots arrive asynchronously, so the last entry's data is awaited before any entry is
    // read.
    ASSERT_TRUE(RunUntil([&] { return picker->_botsUiItems[2]->Data != nullptr; }));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& entry = picker->_botsUiItems[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry->Data->id, "b" + std::to_string(i + 1));
        EXPECT_EQ(entry->_difficultyLabel->text(), entry->Data->name);
        EXPECT_EQ(entry->_rewardLabel->text(),
                  "Up to " + std::to_string(entry->Data->coin_reward) + " coins");
    }

    auto* opponents = OpenPicker();
    opponents->ShowBotPopup();
    world.RunFor(1.0);
    auto shown = Popups("JOEPopup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].labels.at(0), "About JOE");
    // The line break is part of the popup's text, so the search string has to contain it at the
    // same place.
    EXPECT_NE(shown[0].labels.at(1).find("earn up\nto 50 coins if you win."), std::string::npos);
    EXPECT_TRUE(Raised("opponent_selection_popup:bot_popup"));
}

TEST_F(OpponentSelectionTest, ABotListLoadRefreshesTheOpponentPickersEntries) {
    auto* picker = OpenPicker();
    ASSERT_TRUE(RunUntil([&] { return picker->_botsUiItems[0]->Data != nullptr; }));
    auto other = std::make_shared<BotData>();
    other->id = "b9";
    other->name = "Brainy";
    other->coin_reward = 99;
    // Loads a list of one bot while three entries are shown: the first entry takes the new bot,
    // and the second keeps "b2" instead of being emptied. The checks follow without a frame, so
    // the entries must update within the call.
    UserManager::OnBotsDataLoaded.Invoke({other});
    EXPECT_EQ(picker->_botsUiItems[0]->Data, other);
    EXPECT_EQ(picker->_botsUiItems[0]->_rewardLabel->text(), "Up to 99 coins");
    EXPECT_EQ(picker->_botsUiItems[1]->Data->id, "b2") << "entries without a bot stay";

    // The entry follows its record.
    other->name = "Brainier";
    // CallDataUpdate() is what announces the new name. The label is read straight after it, so the
    // entry has to react during the call.
    other->CallDataUpdate();
    EXPECT_EQ(picker->_botsUiItems[0]->_difficultyLabel->text(), "Brainier");
}

TEST_F(OpponentSelectionTest, ConnectionsComeHeadedByTheRandomOpponent) {
    // One round of the test: the connections the server returns, whether the label for having none
    // is visible, and whether the invite and search animations loop.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> users;
        bool noConnectionsShown;
        bool loopsPlay;
    };
    const Case cases[] = {
        {"none", {}, true, true},
        {"two", {{"u1", true}, {"u2", false}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("GET", "/topics/t1/connections", ConnectionsAnswer(c.users));
        // Without this, the request of the previous round would satisfy the wait in OpenPicker()
        // before the new one was sent.
        server.ClearRequests();
        auto* picker = OpenPicker();
        const auto& list = picker->_friendsScrollAdapter->Data.List();
        // The random opponent takes index 0, so two connections give a list of three and
        // connection i is found at i + 1.
        ASSERT_EQ(list.size(), c.users.size() + 1);
        EXPECT_EQ(list.front(), UserManager::RandomOpponentUserData());
        for (std::size_t i = 0; i < c.users.size(); ++i) {
            EXPECT_EQ(list[i + 1]->id, c.users[i].first);
            EXPECT_EQ(list[i + 1]->IsEligible, c.users[i].second);
        }
        EXPECT_EQ(Visible(picker->_noConnectionsLabel), c.noConnectionsShown);
        // The list stays up even without connections, because it still holds the random opponent.
        EXPECT_TRUE(picker->_friendsScrollAdapter->gameObject()->activeInHierarchy());
        EXPECT_EQ(Playing(picker->_inviteButtonLoopAnimation), c.loopsPlay);
        EXPECT_EQ(Playing(picker->_searchBarLoopAnimation), c.loopsPlay);
        // Closes this round's picker so that the next one opens without it.
        picker->Hide(true);
        world.RunFor(0.5);
    }
}

TEST_F(OpponentSelectionTest, AnIneligibleConnectionStartsNothing) {
    server.Script("GET", "/topics/t1/connections", ConnectionsAnswer({{"u2", false}}));
    auto* picker = OpenPicker();
    // Index 1 is the first real connection, as the random opponent heads the list.
    picker->_friendsScrollAdapter->UserItemSelectDelegate(picker->_friendsScrollAdapter->Data.List()[1]);
    world.RunFor(1.0);
    auto shown = Popups("OneOptionNoSubtitlePopup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].labels.at(0), "Select different opponent");
    // The run above leaves time for a stray request to arrive, so an empty log here means that no
    // game was asked for.
    EXPECT_TRUE(server.RequestsTo("POST", "/games").empty());
    // The choice is reported even though it is refused.
    EXPECT_TRUE(Raised("opponent_selection_popup:play_with_friend"));
}

TEST_F(OpponentSelectionTest, TheRandomOpponentStartsAMatchAndLeadsToTheQuestionScreen) {
    server.Script("POST", "/games/random_player", ServerAnswer::Json(200, GameAnswer("b1")));
    auto* picker = OpenPicker();
    picker->_friendsScrollAdapter->UserItemSelectDelegate(UserManager::RandomOpponentUserData());
    // A single frame is enough for the progress overlay to appear, and it is read now because it
    // belongs to the time before the match is found.
    world.RunFrames(1);
    EXPECT_TRUE(ProgressUIManager::Instance()->IsActive());
    EXPECT_EQ(ProgressUIManager::Instance()->_infoText->text(), "Looking for\nmatch...");
    ASSERT_TRUE(RunUntil([&] { return GlobalUIManager::CurrentScreen() == question; }, 15));
    auto sent = server.RequestsTo("POST", "/games/random_player");
    ASSERT_EQ(sent.size(), 1u);
    // The body needs only the topic checked: the server picks the opponent on this route.
    EXPECT_EQ(Json::parse(sent[0].body).at("topic_id"), "t1");
    EXPECT_EQ(GameManager::Game()->id, "g1");
    EXPECT_TRUE(Raised("opponent_selection_popup:play_with_random_opponent"));
    EXPECT_EQ(picker->selectedOpponent(), UserManager::RandomOpponentUserData());
}

TEST_F(OpponentSelectionTest, ABotStartsAGameAgainstItAndATopicWithoutQuestionsSaysSo) {
    // The server refuses the game with an error code of its own, which must lead to its own popup
    // and not to the general retry offer.
    server.Script("POST", "/games",
                  ServerAnswer::Json(422, R"({"error": "no_available_questions", "message": "x"})"));
    auto* picker = OpenPicker();
    ASSERT_TRUE(RunUntil([&] { return picker->_botsUiItems[1]->Data != nullptr; }));
    world.RunFrames(1);
    // Taps the entry itself instead of calling the picker, so the way from the entry to the
    // picker's handler is covered too.
    ASSERT_TRUE(testsupport::TapObject(picker->_botsUiItems[1]->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return !Popups("OneOptionNoSubtitleShortPopup").empty(); }));
    auto sent = server.RequestsTo("POST", "/games");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Json::parse(sent[0].body).at("user_id"), "b2");
    EXPECT_EQ(Json::parse(sent[0].body).at("topic_id"), "t1");
    EXPECT_EQ(Popups("OneOptionNoSubtitleShortPopup")[0].labels.at(0),
              "No available question sets");
    EXPECT_TRUE(Raised("opponent_selection_popup:play_with_robot:" +
                       picker->_botsUiItems[1]->Data->username));
    // Lets the overlay finish closing. Afterwards the player must be back at the picker's stage,
    // with no overlay and no question screen.
    world.RunFor(1.0);
    EXPECT_FALSE(ProgressUIManager::Instance()->IsActive());
    EXPECT_NE(GlobalUIManager::CurrentScreen(), question);
}

TEST_F(OpponentSelectionTest, AFailedStartOffersToTryAgain) {
    ServerAnswer dropped = ServerAnswer::Json(200, "{}");
    dropped.dropConnection = true;
    // The first request loses its connection and the second succeeds, so the game can only start
    // if the retry really sends a new request.
    server.ScriptSequence("POST", "/games", {dropped, ServerAnswer::Json(200, GameAnswer("u1"))});
    server.Script("GET", "/topics/t1/connections", ConnectionsAnswer({{"u1", true}}));
    auto* picker = OpenPicker();
    picker->_friendsScrollAdapter->UserItemSelectDelegate(picker->_friendsScrollAdapter->Data.List()[1]);
    ASSERT_TRUE(RunUntil([&] { return !Popups("TwoOptionsRedButtonPopup").empty(); }));
    // The popup has only started to show at this point, so it gets time to finish before its
    // button is clicked.
    world.RunFor(1.0);
    EXPECT_EQ(Popups("TwoOptionsRedButtonPopup")[0].labels.at(0), "Connection issue");
    toolkit::UIPopup* popup = testsupport::PopupRecorder::Visible().back();
    // Button 1 is the one that tries again.
    popup->GetButton(1)->ExecuteClick();
    ASSERT_TRUE(RunUntil([&] { return GlobalUIManager::CurrentScreen() == question; }, 15));
    EXPECT_EQ(server.RequestsTo("POST", "/games").size(), 2u);
}

TEST_F(OpponentSelectionTest, AFoundUserIsChallengedAtOnceAndAnUnknownOneClearsTheField) {
    server.Script("GET", "/users/by_username/bobby1",
                  ServerAnswer::Json(200, R"({"id": "u7", "name": "Bob", "username": "bobby1"})"));
    server.Script("GET", "/users/by_username/nobody",
                  ServerAnswer::Json(404, R"({"error": "not_found"})"));
    server.Script("POST", "/games", ServerAnswer::Json(200, GameAnswer("u7")));
    auto* picker = OpenPicker();

    // SearchClicked() receives the name as an argument, so the field is filled by hand here.
    // Otherwise it would be empty from the start and the later check would prove nothing.
    picker->_searchController->inputField->set_text("nobody");
    picker->SearchClicked("nobody");
    ASSERT_TRUE(RunUntil([&] { return !Popups("NoUserFoundNotificationPopup").empty(); }));
    world.RunFor(1.0);
    // The field is checked after this popup has been dismissed and the world has run on.
    testsupport::PopupRecorder::Visible().back()->GetButton(0)->ExecuteClick();
    world.RunFor(1.0);
    EXPECT_EQ(picker->_searchController->inputField->text(), "");
    EXPECT_TRUE(Raised("opponent_selection_popup:search_friend"));

    picker->SearchClicked("bobby1");
    ASSERT_TRUE(RunUntil([&] { return !Popups("UserFoundNotificationPopup").empty(); }));
    world.RunFor(1.0);
    toolkit::UIPopup* found = testsupport::PopupRecorder::Visible().back();
    EXPECT_EQ(found->analyticsName(),
              "opponent_selection_popup:user_found_notification_popup");
    auto* card = found->gameObject()->GetComponentInChildren<ChallengePopup>(true);
    ASSERT_TRUE(card->_opponentUiItem->Data);
    // Both pointers must be equal: the card shows the record UserManager holds for "u7", not a
    // separate copy.
    EXPECT_EQ(card->_opponentUiItem->Data, UserManager::GetUser("u7"));
    card->_opponentUiItem->Data->IsEligible = false;  // not checked for a found user
    found->GetButton("challenge")->ExecuteClick();
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsTo("POST", "/games").empty(); }));
    EXPECT_EQ(Json::parse(server.RequestsTo("POST", "/games")[0].body).at("user_id"), "u7");
}

TEST_F(OpponentSelectionTest, TheBotPopupReportsAChoiceOrACloseToItsOpener) {
    auto* picker = Open<BotSelectionPopup>("BotSelectionPopup");
    ASSERT_TRUE(RunUntil([&] { return picker->_botsUiItems[0]->Data != nullptr; }));
    std::vector<UserPtr> chosen;
    int closes = 0;
    // Both handlers write to locals of this test, so they count only what this picker reports.
    picker->OnOpponentSelect += [&chosen](UserPtr user) { chosen.push_back(user); };
    picker->OnCloseClick += [&closes] { ++closes; };

    picker->_botsUiItems[0]->UserSelected();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->id, "b1");
    EXPECT_TRUE(picker->_popup->IsVisible()) << "the opener decides what follows";
    // The bot popup only reports the choice. Time passes before the log is checked, to show that
    // it does not start a game by itself.
    world.RunFor(0.5);
    EXPECT_TRUE(server.RequestsTo("POST", "/games").empty());

    // The closed popup is destroyed once hidden: look at it through a weak handle.
    const engine::Ref<BotSelectionPopup> closing(picker);
    ASSERT_TRUE(testsupport::TapObject(picker->_popup->GetButton("close")->gameObject()));
    world.RunFor(1.0);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Raised("opponent_selection_popup:close"));
    // The handle tests false once the popup is destroyed, which ends the expression before
    // anything is read through it. A popup that still exists but is hidden passes as well.
    EXPECT_FALSE(closing && closing->_popup && closing->_popup->IsVisible());
}

}  // namespace
