/*
 * Drives the screen where a player chooses how to watch a game again, plus the popup that
 * announces challenges, through real button taps in a fully built UI scene. SetUp installs a
 * current game with the id g1, and the mode tests script the server's answer to that game's
 * outcomes request before tapping a mode button. From there a test waits either for the matching
 * replay screen to become current or for the recorder to log a new popup. The ChallengePopup tests
 * reuse the same scene but open popup templates by name and fill them directly.
 */
#include <gtest/gtest.h>

#include "ChallengeHistoryScreenScene.h"
#include "CharactersScene.h"
#include "FightScreenScene.h"
#include "TopicScreensScene.h"
#include "TopicsFixture.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "core/ObjectPool.h"
#include "data/BaseUserData.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "engine/GameObject.h"
#include "game/ChallengePopup.h"
#include "game/GameManager.h"
#include "game/GameModeScreen.h"
#include "game/TopicUIItem.h"
#include "game/TopicsManager.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/FightScreen.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/BaseUserUIItem.h"
#include "ui/GlobalUIManager.h"
#include "ui/GlowAnimator.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"

namespace {

using Action = toolkit::UIPopup::Action;

// The scene's UI root with the catalogue's screens and popups and both
// replays as the app builds them, over the character stage.
class GameModeScreenTest : public TopicsFixture {
protected:
    void SetUp() override {
        // gtest skips the test body after a fatal failure in SetUp, so missing scene data ends the
        // test here instead of as null pointers further down.
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        // The replay screens are built through this callback, under the object it receives. Their
        // pointers are kept because the tests compare them with the current screen.
        BuildUiRoot(world.world(), [this](engine::GameObject* screens) {
            fight = BuildFightScreen(screens);
            classic = BuildChallengeHistoryScreen(screens, CLIENT_ASSETS_DIR);
        });
        manager = GlobalUIManager::Instance();
        screen = world.world().Find("UICanvas/Screens/GameModeScreen")->GetComponent<GameModeScreen>();
        // The id ends up in the request path, /games/g1/outcomes, so the scripted routes must use
        // the same one.
        auto game = std::make_shared<GameData>();
        game->id = "g1";
        // The loop goes over the addresses of the two members, so the assignment fills the game's
        // own pointers and not copies of them.
        for (auto* user : {&game->PlayerUserData, &game->OpponentUserData})
            *user = std::make_shared<BaseUserData>();
        GameManager::set_Game(game);
        world.RunFrames(2);
    }

    // Replaces the whole dashboard, so whatever an earlier call put there is gone and just the
    // finished count is set.
    void SetFinishedGames(int finished) {
        auto dashboard = std::make_shared<DashboardData>();
        dashboard->score = std::make_shared<ScoreData>();
        dashboard->score->games_finished = finished;
        UserManager::PlayerData()->set_Dashboard(dashboard);
    }
    // A failed ASSERT leaves this helper but not the calling test, which then carries on with the
    // wrong screen current.
    void ShowModeScreen() {
        manager->TryShowObject<GameModeScreen>(false);
        world.RunFor(1.0);
        ASSERT_EQ(GlobalUIManager::CurrentScreen(), screen);
    }
    void Tap(const char* button) {
        ASSERT_TRUE(testsupport::TapPath(std::string("UICanvas/Screens/GameModeScreen/") + button));
    }
    // Filters the recorder down to popups that began to show, oldest first, so a growing size
    // means a new popup and back() is the latest one.
    std::vector<testsupport::PopupRecorder::Entry> Shown() const {
        return popups.Of(Action::ShowStarted);
    }

    GlobalUIManager* manager = nullptr;
    GameModeScreen* screen = nullptr;
    FightScreen* fight = nullptr;
    ChallengeHistoryScreen* classic = nullptr;
    testsupport::PopupRecorder popups;
};

TEST_F(GameModeScreenTest, OnlyAPlayerWithAFinishedGameMayChooseClassic) {
    struct Case {
        int finished;
        bool classicAvailable;
    };
    // The second zero comes after a three on the same screen object, so the button and labels must
    // also go back to unavailable, not merely start that way.
    for (const Case& c : {Case{0, false}, Case{3, true}, Case{0, false}}) {
        SCOPED_TRACE(c.finished);
        SetFinishedGames(c.finished);
        ShowModeScreen();
        EXPECT_EQ(screen->_classicModeButton->interactable(), c.classicAvailable);
        for (const auto& label : screen->_labels) {
            if (c.classicAvailable)
                EXPECT_EQ(label->color(), engine::Color::white());
            else
                EXPECT_EQ(label->color(), screen->_unavailableTextColor);
        }
        // The glow has to run in both cases, whether or not classic can be chosen.
        for (const auto& glow : screen->_glowAnimations)
            EXPECT_TRUE(glow->tween() && glow->tween()->IsActive());
        // Leaving for the home screen hides this one, which must stop the tweens. It also makes
        // the next pass a fresh showing, where availability is worked out again.
        manager->TryShowObject<HomeScreen>(false);
        world.RunFor(1.0);
        for (const auto& glow : screen->_glowAnimations)
            EXPECT_FALSE(glow->tween() && glow->tween()->IsActive());
    }
}

TEST_F(GameModeScreenTest, AChosenModeLoadsTheOutcomesThenOpensItsReplay) {
    server.Script("GET", "/games/g1/outcomes",
                  ServerAnswer::Json(200, R"([{"question_id": "q1"}, {"question_id": "q2"}])"));
    struct Case {
        const char* button;
        UIScreen* expected;
    };
    SetFinishedGames(2);
    for (const Case& c : {Case{"FightMode", fight}, Case{"ClassicMode", classic}}) {
        SCOPED_TRACE(c.button);
        // Emptied before each pass, so the two outcomes found later must come from this pass's
        // request and not from the previous mode's.
        GameManager::Game()->Outcomes.clear();
        ShowModeScreen();
        Tap(c.button);
        // Two frames after the tap the answer is still outstanding, which is when the progress
        // display has to be up.
        world.RunFrames(2);
        EXPECT_TRUE(ProgressUIManager::Instance()->IsActive());
        ASSERT_TRUE(RunUntil([&] { return GlobalUIManager::CurrentScreen() == c.expected; }));
        EXPECT_EQ(GameManager::Game()->Outcomes.size(), 2u);
        world.RunFor(1.0);
        EXPECT_FALSE(ProgressUIManager::Instance()->IsActive());
        EXPECT_EQ(screen->gameMode(), GameModeScreen::GameMode::Undefined) << "reset when hidden";
    }
    // Two modes were chosen and two requests went out: the second choice loads again and does not
    // reuse the first result.
    EXPECT_EQ(server.RequestsTo("GET", "/games/g1/outcomes").size(), 2u);
}

TEST_F(GameModeScreenTest, AFailedLoadKeepsThePlayerOnTheScreenWithTheMatchingPopup) {
    // The status and body look like a success, but dropConnection makes this the connection
    // failure case.
    ServerAnswer dropped = ServerAnswer::Json(200, "[]");
    dropped.dropConnection = true;
    struct Case {
        const char* name;
        ServerAnswer answer;
        // The leading labels of the popup, title first. A case may list fewer than the popup has,
        // as the one without an error code does.
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"connection", dropped,
         {"Connection issue", "Please check your connection and try again..."}},
        {"invalid state", ServerAnswer::Json(400, R"({"error": "invalid_state", "message": "x"})"),
         {"Whoops!", "Something unexpected happened.\n\nGo back or report the bug to support if "
                     "this keeps happening..."}},
        {"no error code", ServerAnswer::Json(400, "nope"), {"Whoops!"}},
        {"other code", ServerAnswer::Json(409, R"({"error": "gone", "message": "x"})"),
         {"Conflict", "This action already was performed!"}},
    };
    SetFinishedGames(2);
    ShowModeScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("GET", "/games/g1/outcomes", c.answer);
        // The recorder keeps entries from earlier cases, so a new popup is recognised by the count
        // rising above this value.
        const std::size_t before = Shown().size();
        Tap("FightMode");
        ASSERT_TRUE(RunUntil([&] { return Shown().size() > before; }));
        const auto entry = Shown().back();
        EXPECT_EQ(entry.templateName, "TwoOptionsRedButtonPopup");
        // Compares just the labels the case lists; at() throws if the popup carries fewer than
        // that.
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(entry.labels.at(i), c.labels[i]);
        EXPECT_EQ(GlobalUIManager::CurrentScreen(), screen);
        // The popup is cleared away before the next case, which taps the same button on the same
        // screen.
        for (toolkit::UIPopup* popup : testsupport::PopupRecorder::Visible())
            popup->Hide(true);
        world.RunFor(1.0);
    }
}

TEST_F(GameModeScreenTest, TryAgainOnTheConnectionPopupLoadsTheOutcomesAgain) {
    ServerAnswer dropped = ServerAnswer::Json(200, "[]");
    dropped.dropConnection = true;
    // The first request is dropped and the second succeeds, so the replay can open only if the
    // retry really asks the server again.
    server.ScriptSequence("GET", "/games/g1/outcomes",
                          {dropped, ServerAnswer::Json(200, R"([{"question_id": "q1"}])")});
    // A player without finished games will do, because the fight replay is the one being opened.
    SetFinishedGames(0);
    ShowModeScreen();
    Tap("FightMode");
    ASSERT_TRUE(RunUntil([&] { return !Shown().empty(); }));
    // The recorder logs the start of the showing; this gives the popup a second to appear before
    // its button is read and clicked.
    world.RunFor(1.0);
    toolkit::UIPopup* popup = testsupport::PopupRecorder::Visible().back();
    ASSERT_EQ(popup->GetButton(1)->labelText(), "Try again");
    popup->GetButton(1)->ExecuteClick();
    ASSERT_TRUE(RunUntil([&] { return GlobalUIManager::CurrentScreen() == fight; }));
    EXPECT_EQ(server.RequestsTo("GET", "/games/g1/outcomes").size(), 2u);
}

class ChallengePopupTest : public GameModeScreenTest {
protected:
    // Creates the popup from its template and lets one frame pass before looking for the
    // component. The result can be null, so the tests assert on it first.
    ChallengePopup* Open(const std::string& name) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(name);
        world.RunFrames(1);
        return popup->gameObject()->GetComponentInChildren<ChallengePopup>(true);
    }
    static std::shared_ptr<BaseUserData> User(const std::string& id, const std::string& name) {
        auto user = std::make_shared<BaseUserData>();
        user->id = id;
        user->name = name;
        return user;
    }
};

// The fighting template uses one value and the challenged one uses both. Null records are accepted
// in either, so a text can be set without any player or topic.
TEST_F(ChallengePopupTest, TheMessageTakesOneOrBothValues) {
    ChallengePopup* fighting = Open("FightingPopup");
    ASSERT_NE(fighting, nullptr);
    fighting->SetData(nullptr, nullptr, nullptr, "Bob", "");
    EXPECT_EQ(fighting->_messageTMP->text(), "Bob has played their turn.\nWatch the fight!");

    ChallengePopup* challenged = Open("ChallengedPopup");
    ASSERT_NE(challenged, nullptr);
    challenged->SetData(nullptr, nullptr, nullptr, "Bob", "Space");
    EXPECT_EQ(challenged->_messageTMP->text(), "Bob challenged you in Space!");
    EXPECT_TRUE(log.Contains("playerData: null, opponentData: null, topicData: null, "
                             "messageParam1: Bob, messageParam2: Space"));
}

TEST_F(ChallengePopupTest, OnlyTheGivenRecordsAreBound) {
    // A template that lays out all three parts.
    ChallengePopup* popup = Open("ChallengedPopup");
    ASSERT_NE(popup, nullptr);
    auto topic = TopicsManager::GetGeneralTopic("t1");
    auto bob = User("u2", "Bob");
    // Both message values are empty here, as the test looks at the bound records alone.
    popup->SetData(User("me", "Ann"), bob, topic, "", "");
    EXPECT_EQ(popup->_opponentUiItem->Data, bob);
    EXPECT_EQ(popup->_topicUiItem->Data, topic);

    auto carl = User("u3", "Carl");
    // The second call swaps the opponent and passes null for the rest: the opponent becomes Carl,
    // while topic t1 and the player Ann stay from the first call.
    popup->SetData(nullptr, carl, nullptr, "", "");
    EXPECT_EQ(popup->_opponentUiItem->Data, carl);
    EXPECT_EQ(popup->_topicUiItem->Data, topic) << "a missing topic leaves the tile as it was";
    EXPECT_EQ(popup->_playerUiItem->Data->name, "Ann");

    // Null arguments keep old data, so Dispose is what empties the topic tile.
    popup->Dispose();
    EXPECT_FALSE(popup->_topicUiItem->Data);
    Settle();
}

}  // namespace
