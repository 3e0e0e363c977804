#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChallengeHistoryScreenScene.h"
#include "ChallengeScreenScene.h"
#include "CharactersScene.h"
#include "EndOfTurnScreensScene.h"
#include "FightScreenScene.h"
#include "GameManagerServerFixture.h"
#include "GamesScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "UserStatsScreenScene.h"
#include "core/AppManager.h"
#include "core/ObjectPool.h"
#include "device/AdsConsent.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/GameModeScreen.h"
#include "game/GamesScreen.h"
#include "game/HistoryUIItem.h"
#include "game/TurnBlock.h"
#include "game/TurnUIItem.h"
#include "localserver/JsonAnswer.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/ChallengeScreen.h"
#include "match/FightScreen.h"
#include "support/LayoutCheck.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/UserUIItem.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "social/UserStatsScreen.h"

namespace {

using Result = InternalResponse::InternalResult;
using localserver::ServerAnswer;
using Action = toolkit::UIPopup::Action;

constexpr const char* kTopic = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kBot = "b0710002-0000-4000-8000-000000000002";

engine::GameObject* Descendant(engine::GameObject* root, const std::string& name) {
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i);
        if (child->name() == name)
            return child;
        if (engine::GameObject* found = Descendant(child, name))
            return found;
    }
    return nullptr;
}

// The games screen's row actions, tapped on the rows of the app's games
// screen, with the screens they lead to built as the app builds them, against
// the local game server.
class GamesScreenRowActionsTest : public GameManagerServerFixture {
protected:
    void SetUp() override {
        GameManagerServerFixture::SetUp();
        // The advertising prompt of a first turn would cover the games screen.
        device::Services::Get<device::AdsConsent>().Grant();
        // The app root's resume step, which undoes an ad's pause of the game clock.
        for (auto* event :
             {&AdsManager::OnInterstitialAdStateChange, &AdsManager::OnRewardedAdStateChange,
              &AdsManager::OnOfferwallStateChange})
            *event += &AppManager::TryResumeMusic;
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        world.world().CreateObject("ObjectPool")->AddComponent<ObjectPool>();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        BuildUiRoot(world.world(), [](engine::GameObject* screens) {
            BuildGamesScreen(screens);
            BuildChallengeScreen(screens);
            BuildChallengeResultScreen(screens, CLIENT_ASSETS_DIR);
            BuildChallengeHistoryScreen(screens, CLIENT_ASSETS_DIR);
            BuildFightScreen(screens);
            BuildUserStatsScreen(screens, CLIENT_ASSETS_DIR);
        });
        screen = world.world().FindObjectOfType<GamesScreen>();
        ASSERT_NE(screen, nullptr);
        world.RunFrames(2);
        rival = SignUp("rival@quiz.example");
        me = SignUp("me@quiz.example");
    }

    // The rival challenges the player and plays the first turn: a game in the
    // player's turn, the player challenged.
    std::string ChallengedGame() {
        SignInAs(rival);
        const auto game = Ok([&](ApiManager::Callback done) {
            ApiManager::RequestStartGame(me.id, kTopic, done);
        });
        const std::string id = game.at("id").get<std::string>();
        for (int number = 1; number <= 7; ++number) {
            const auto question = Ok([&](ApiManager::Callback done) {
                ApiManager::RequestFetchQuestion(id, done);
            });
            const std::string questionId = question.at("id").get<std::string>();
            const std::string optionId = question.at("options").at(0).at("id").get<std::string>();
            Ok([&](ApiManager::Callback done) {
                ApiManager::RequestGuessQuestion(id, questionId, 1500, optionId, done);
            });
        }
        SignInAs(me);
        return id;
    }
    // A game the player has played through against the bot, as far as `until`.
    enum class Until { Fighting, Redeemed };
    std::string PlayedBotGame(Until until) {
        EXPECT_EQ(Run([](auto done) { GameManager::StartNewGame(kBot, kTopic, done); }).Result,
                  Result::Completed);
        const std::string id = GameManager::Game()->id;
        for (int number = 1; number <= 7; ++number) {
            Run([](auto done) { GameManager::FetchQuestion(done); });
            Run([](auto done) { GameManager::GuessQuestion(1, 1500, done); });
        }
        if (until == Until::Redeemed) {
            Run([&](auto done) { GameManager::GetGameOutcome(id, done); });
            Run([](auto done) { GameManager::FinishFighting(done); });
            Run([](auto done) { GameManager::RedeemGamePrize(done); });
        }
        GameManager::set_Game(nullptr);
        return id;
    }
    // The player's turn played against the rival: the rival's turn now.
    std::string GameInTheRivalsTurn() {
        EXPECT_EQ(Run([&](auto done) { GameManager::StartNewGame(rival.id, kTopic, done); }).Result,
                  Result::Completed);
        const std::string id = GameManager::Game()->id;
        for (int number = 1; number <= 7; ++number) {
            Run([](auto done) { GameManager::FetchQuestion(done); });
            Run([](auto done) { GameManager::GuessQuestion(1, 1500, done); });
        }
        GameManager::set_Game(nullptr);
        return id;
    }

    // Shows the games screen, once its show has finished, with the game's row.
    // The list is asked for on every show, so a player who wants a fresh one
    // steps home and back.
    void Open() {
        if (dynamic_cast<GamesScreen*>(GlobalUIManager::CurrentScreen()) != nullptr &&
            RowOf(anyGame_) == nullptr) {
            GlobalUIManager::Instance()->TryShowObject<HomeScreen>(false);
            ASSERT_TRUE(Reaches<HomeScreen>());
        }
        if (dynamic_cast<GamesScreen*>(GlobalUIManager::CurrentScreen()) == nullptr)
            GlobalUIManager::Instance()->TryShowObject<GamesScreen>(false);
        // The overview asked for on the show must be in: until then the rows
        // are those of the last visit, where the game may stand elsewhere.
        ASSERT_TRUE(world.RunUntilAnswered());
        ASSERT_TRUE(world.RunUntil(
            [&] {
                return dynamic_cast<GamesScreen*>(GlobalUIManager::CurrentScreen()) != nullptr &&
                       RowOf(anyGame_) != nullptr;
            },
            30))
            << "no row for " << anyGame_;
    }
    void OpenWithRowOf(const std::string& gameId) {
        anyGame_ = gameId;
        Open();
    }
    // The row that shows the game, in whichever block lists it.
    TurnUIItem* RowOf(const std::string& gameId) const {
        for (const auto& block : screen->turnBlocks())
            for (const auto& item : block->items())
                if (item && item->gameObject()->activeInHierarchy() && item->data() &&
                    item->data()->id == gameId)
                    return item.get();
        return nullptr;
    }
    // Taps the row's button of that name, as a finger would.
    void TapRowButton(const std::string& gameId, const std::string& button) {
        anyGame_ = gameId;
        Open();
        DismissPopups();
        TurnUIItem* row = RowOf(gameId);
        ASSERT_NE(row, nullptr);
        engine::GameObject* target = Descendant(row->gameObject(), button);
        ASSERT_NE(target, nullptr) << "no " << button << " on the row";
        ASSERT_TRUE(target->activeInHierarchy()) << button << " is hidden";
        engine::GameObject* top =
            toolkit::EventSystem::RaycastTop(testsupport::ScreenCenterOf(target));
        ASSERT_TRUE(testsupport::TapObject(target))
            << button << " lies under " << (top ? top->path() : std::string("nothing"));
    }
    // A challenged row offers Accept and Decline; its Play action is the one
    // the turn popup's rows and pushes raise.
    void PlayChallengedRow(const std::string& gameId) {
        anyGame_ = gameId;
        Open();
        TurnUIItem* row = RowOf(gameId);
        ASSERT_NE(row, nullptr);
        row->PlayClicked();
    }
    // Popups that a question screen left behind (the tracking prompt), put
    // away as a player would before going on.
    void DismissPopups() {
        for (toolkit::UIPopup* open : testsupport::PopupRecorder::Visible())
            open->Hide(true);
        world.RunFor(1.0);
    }
    template <typename Screen>
    bool Reaches() {
        return world.RunUntil(
            [] { return dynamic_cast<Screen*>(GlobalUIManager::CurrentScreen()) != nullptr; }, 30);
    }
    std::size_t Requests(const std::string& method, const std::string& path) {
        return server.log().CountOf(method, path);
    }
    // The overlay fades out; whether it is still up once it has had the time.
    bool BusyOverlayStaysUp() {
        return !world.RunUntil([this] { return !BusyOverlayUp(); }, 5);
    }
    bool BusyOverlayUp() const {
        return ProgressUIManager::Instance() != nullptr && ProgressUIManager::Instance()->IsActive();
    }
    // Every request to this one game path fails with the answer until Restore.
    void Fail(const std::string& method, const std::string& path, ServerAnswer answer) {
        server.router().Add(method, path, [answer](const localserver::ReceivedRequest&) {
            return answer;
        });
    }
    void Restore(const std::string& method, const std::string& path) {
        server.router().Remove(method, path);
    }
    static ServerAnswer Dropped() {
        ServerAnswer answer = ServerAnswer::Json(200, "{}");
        answer.dropConnection = true;
        return answer;
    }
    std::vector<testsupport::PopupRecorder::Entry> Shown() const {
        return popups.Of(Action::ShowStarted);
    }

    Account rival;
    Account me;
    GamesScreen* screen = nullptr;
    testsupport::PopupRecorder popups;

private:
    std::string anyGame_;
};

TEST_F(GamesScreenRowActionsTest, PlayOpensTheScreenThatContinuesTheGameByThePlayersState) {
    const std::string fighting = PlayedBotGame(Until::Fighting);
    const std::string myTurn = [&] {
        Run([](auto done) { GameManager::StartNewGame(kBot, kTopic, done); });
        const std::string id = GameManager::Game()->id;
        GameManager::set_Game(nullptr);
        return id;
    }();

    TapRowButton(fighting, "Play");
    ASSERT_TRUE(Reaches<GameModeScreen>());
    EXPECT_EQ(GameManager::Game()->id, fighting);

    TapRowButton(myTurn, "Play");
    ASSERT_TRUE(Reaches<ChallengeScreen>());
    EXPECT_EQ(GameManager::Game()->id, myTurn);
}

TEST_F(GamesScreenRowActionsTest, PlayOnAChallengeAcceptsFirstThenOpensTheQuestions) {
    const std::string game = ChallengedGame();
    PlayChallengedRow(game);
    ASSERT_TRUE(Reaches<ChallengeScreen>());
    EXPECT_EQ(Requests("POST", "/games/" + game + "/accept"), 1u);
    EXPECT_FALSE(BusyOverlayStaysUp());
}

TEST_F(GamesScreenRowActionsTest, AcceptPlaysAndDeclineDropsTheGameFromTheList) {
    const std::string accepted = ChallengedGame();
    const std::string declined = ChallengedGame();

    TapRowButton(declined, "Decline");
    ASSERT_TRUE(world.RunUntil([&] { return Requests("POST", "/games/" + declined + "/cancel") == 1; }, 30));
    // The overview is asked for again and no longer lists the game.
    ASSERT_TRUE(world.RunUntil([&] { return RowOf(declined) == nullptr && RowOf(accepted) != nullptr; }, 30));
    EXPECT_FALSE(BusyOverlayStaysUp());

    TapRowButton(accepted, "Accept");
    ASSERT_TRUE(Reaches<ChallengeScreen>());
    EXPECT_EQ(Requests("POST", "/games/" + accepted + "/accept"), 1u);
    EXPECT_EQ(GameManager::Game()->id, accepted);
}

// A row's opponent opens their profile from their picture as from their
// names, as a player taps either.
TEST_F(GamesScreenRowActionsTest, TheOpponentsPictureAndNamesOpenTheirProfile) {
    const std::string game = ChallengedGame();
    OpenWithRowOf(game);
    for (const char* part : {"Avatar", "Name"}) {
        UserUIItem* user = RowOf(game)->_userUiItem.get();
        ASSERT_NE(user, nullptr);
        engine::GameObject* target = part == std::string("Avatar")
                                         ? user->avatarImage->gameObject()
                                         : user->nameLabel->gameObject();
        testsupport::TapObject(target);
        ASSERT_TRUE(Reaches<UserStatsScreen>()) << "a tap on the row's " << part;
        ASSERT_NE(GameManager::Opponent(), nullptr);
        EXPECT_EQ(GameManager::Opponent()->id, rival.id);
        world.world().FindObjectOfType<UserStatsScreen>()->Close();
        ASSERT_TRUE(Reaches<GamesScreen>());
    }
}

TEST_F(GamesScreenRowActionsTest, NudgeTellsThePlayerOnlyWhenTheServerTookIt) {
    const std::string game = GameInTheRivalsTurn();
    TapRowButton(game, "Nudge");
    ASSERT_TRUE(world.RunUntil([&] { return !Shown().empty(); }, 30));
    EXPECT_EQ(Shown().back().templateName, "OneOptionPopup");
    EXPECT_EQ(Shown().back().labels.at(0), "Notification sent");
    for (toolkit::UIPopup* popup : testsupport::PopupRecorder::Visible())
        popup->Hide(true);
    world.RunFor(1.0);
    // The server takes one nudge a turn: the row no longer offers one.
    TurnUIItem* row = RowOf(game);
    ASSERT_NE(row, nullptr);
    engine::GameObject* nudge = Descendant(row->gameObject(), "Nudge");
    ASSERT_NE(nudge, nullptr);
    EXPECT_FALSE(nudge->activeInHierarchy());

    // A second nudge, as a row shown before the first would send it, is
    // refused by the server: nothing is shown.
    const std::size_t shownBefore = Shown().size();
    row->NudgeClicked();
    ASSERT_TRUE(world.RunUntil([&] { return Requests("POST", "/games/" + game + "/nudge") == 2; }, 30));
    world.RunFor(1.0);
    EXPECT_EQ(Shown().size(), shownBefore);
}

// A finished game's result reads on its own: each result the row can show
// keeps a line's height of room from the row's buttons, and the opponent's
// names, however long, end before it.
TEST_F(GamesScreenRowActionsTest, AFinishedGamesResultStandsClearOfItsButtonsAndNames) {
    const std::string game = PlayedBotGame(Until::Redeemed);
    OpenWithRowOf(game);
    auto* row = dynamic_cast<HistoryUIItem*>(RowOf(game));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->_resultLabel);
    toolkit::Text& result = *row->_resultLabel;
    for (const char* shown : {"WINNER", "LOSER", "TIE"}) {
        result.set_text(shown);
        world.RunFrames(1);
        const std::vector<engine::Rect> lines = testsupport::DrawnLineBoxes(result);
        ASSERT_EQ(lines.size(), 1u) << shown;
        const engine::Rect& drawn = lines.front();
        for (const char* button : {"Replay", "Rematch"}) {
            engine::GameObject* target = Descendant(row->gameObject(), button);
            ASSERT_NE(target, nullptr) << "no " << button << " on the row";
            const engine::Rect box = toolkit::RectTransform::Of(target)->worldRect();
            const float room = std::max(box.x - drawn.xMax(), drawn.x - box.xMax());
            EXPECT_GE(room, drawn.height) << shown << " beside " << button;
        }
        for (toolkit::Text* name :
             {row->_userUiItem->nameLabel.get(), row->_userUiItem->usernameLabel.get()}) {
            const engine::Rect box = name->rectTransform()->worldRect();
            EXPECT_LE(box.xMax(), drawn.x) << shown << " beside " << name->gameObject()->name();
        }
    }
}

TEST_F(GamesScreenRowActionsTest, ReplayLoadsTheOutcomesAndOffersTheClassicReplay) {
    const std::string game = PlayedBotGame(Until::Redeemed);
    TapRowButton(game, "Replay");
    ASSERT_TRUE(world.RunUntil([&] { return !Shown().empty(); }, 30));
    EXPECT_EQ(Shown().back().templateName, "GameModePopup");
    EXPECT_EQ(GameManager::Game()->Outcomes.size(), 7u);
    EXPECT_FALSE(BusyOverlayStaysUp());
    toolkit::UIPopup* choice = testsupport::PopupRecorder::Visible().back();
    choice->GetButton("classic_mode")->ExecuteClick();
    ASSERT_TRUE(Reaches<ChallengeHistoryScreen>());
}

TEST_F(GamesScreenRowActionsTest,
       ADecidedGamePlaysAsAFightThenFinishesOnTheServerAndShowsTheResult) {
    const std::string game = PlayedBotGame(Until::Fighting);
    TapRowButton(game, "Play");
    ASSERT_TRUE(Reaches<GameModeScreen>());
    world.RunFor(1.0);
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/GameModeScreen/FightMode"));
    ASSERT_TRUE(Reaches<FightScreen>());
    auto* fight = world.world().FindObjectOfType<FightScreen>();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->TotalTurns(), 7);
    ASSERT_TRUE(world.RunUntil([&] { return fight->TurnCounter() == 7; }, 90));
    EXPECT_EQ(Requests("POST", "/games/" + game + "/finish_fight"), 0u);
    ASSERT_TRUE(world.RunUntil(
        [] { return dynamic_cast<ChallengeResultScreen*>(GlobalUIManager::CurrentScreen()); }, 60));
    EXPECT_EQ(Requests("POST", "/games/" + game + "/finish_fight"), 1u);
}

TEST_F(GamesScreenRowActionsTest, ReplayAsAFightGoesBackToTheGamesWithoutFinishing) {
    const std::string game = PlayedBotGame(Until::Redeemed);
    const std::size_t finishes = Requests("POST", "/games/" + game + "/finish_fight");
    TapRowButton(game, "Replay");
    ASSERT_TRUE(world.RunUntil([&] { return !Shown().empty(); }, 30));
    toolkit::UIPopup* choice = testsupport::PopupRecorder::Visible().back();
    choice->GetButton("fight_mode")->ExecuteClick();
    ASSERT_TRUE(Reaches<FightScreen>());
    ASSERT_TRUE(world.RunUntil(
        [] { return dynamic_cast<GamesScreen*>(GlobalUIManager::CurrentScreen()); }, 120));
    EXPECT_EQ(GameManager::Game(), nullptr);
    EXPECT_EQ(Requests("POST", "/games/" + game + "/finish_fight"), finishes);
}

TEST_F(GamesScreenRowActionsTest, RematchStartsANewGameWithTheSameOpponentAndTopic) {
    const std::string finished = PlayedBotGame(Until::Redeemed);
    const std::size_t startsBefore = Requests("POST", "/games");
    TapRowButton(finished, "Rematch");
    ASSERT_TRUE(Reaches<ChallengeScreen>());
    EXPECT_EQ(Requests("POST", "/games"), startsBefore + 1);
    EXPECT_NE(GameManager::Game()->id, finished);
    EXPECT_EQ(GameManager::Game()->topic_id, kTopic);
    EXPECT_EQ(GameManager::Opponent()->id, kBot);
}

// Every action that asks the server first offers the connection popup when
// the connection fails, and its "Try again" repeats the same action for the
// same game.
TEST_F(GamesScreenRowActionsTest, TryAgainAfterAConnectionFailureRepeatsTheSameAction) {
    struct Case {
        const char* button;
        std::function<std::string()> make;
        std::function<std::string(const std::string&)> path;
        const char* method;
        std::function<bool()> arrived;
        // The standing route of "POST /games" must stay: the failure stands
        // in front of it under a pattern of its own.
        const char* failPattern = nullptr;
    };
    auto onChallengeScreen = [] {
        return dynamic_cast<ChallengeScreen*>(GlobalUIManager::CurrentScreen()) != nullptr;
    };
    const Case cases[] = {
        {"Accept", [&] { return ChallengedGame(); },
         [](const std::string& id) { return "/games/" + id + "/accept"; }, "POST", onChallengeScreen},
        {"Play", [&] { return ChallengedGame(); },
         [](const std::string& id) { return "/games/" + id + "/accept"; }, "POST", onChallengeScreen},
        {"Decline", [&] { return ChallengedGame(); },
         [](const std::string& id) { return "/games/" + id + "/cancel"; }, "POST",
         [] { return true; }},
        {"Replay", [&] { return PlayedBotGame(Until::Redeemed); },
         [](const std::string& id) { return "/games/" + id + "/outcomes"; }, "GET",
         [&] { return !testsupport::PopupRecorder::Visible().empty() &&
                      Shown().back().templateName == "GameModePopup"; }},
        {"Rematch", [&] { return PlayedBotGame(Until::Redeemed); },
         [](const std::string&) { return std::string("/games"); }, "POST", onChallengeScreen,
         "/{games}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string game = c.make();
        const std::string path = c.path(game);
        const std::size_t before = Requests(c.method, path);
        const std::string failPattern = c.failPattern ? c.failPattern : path;
        Fail(c.method, failPattern, Dropped());
        const std::size_t shownBefore = Shown().size();
        if (std::string(c.button) == "Play")
            PlayChallengedRow(game);
        else
            TapRowButton(game, c.button);
        ASSERT_TRUE(world.RunUntil([&] { return Shown().size() > shownBefore; }, 60));
        EXPECT_EQ(Shown().back().labels.at(0), "Connection issue");
        EXPECT_FALSE(BusyOverlayStaysUp());
        Restore(c.method, failPattern);
        world.RunFor(1.0);
        toolkit::UIPopup* popup = testsupport::PopupRecorder::Visible().back();
        ASSERT_EQ(popup->GetButton(1)->labelText(), "Try again");
        popup->GetButton(1)->ExecuteClick();
        ASSERT_TRUE(world.RunUntil([&] { return Requests(c.method, path) == before + 2; }, 60));
        ASSERT_TRUE(world.RunUntil(c.arrived, 30));
        DismissPopups();
    }
}

// The internal and server failures of an action show their popups without a
// way back, and leave the player on the games screen.
TEST_F(GamesScreenRowActionsTest, InternalAndServerFailuresShowTheirPopups) {
    struct Case {
        const char* name;
        ServerAnswer answer;
        const char* title;
    };
    const Case cases[] = {
        {"internal", ServerAnswer::Json(400, "not an error object"), "Whoops!"},
        {"server", localserver::JsonAnswer::Error(409, "gone", "x"), "Conflict"},
    };
    const std::vector<std::string> games = {ChallengedGame(), ChallengedGame()};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string& game = games[i];
        const std::string path = "/games/" + game + "/accept";
        Fail("POST", path, c.answer);
        const std::size_t shownBefore = Shown().size();
        TapRowButton(game, "Accept");
        ASSERT_TRUE(world.RunUntil([&] { return Shown().size() > shownBefore; }, 60));
        EXPECT_EQ(Shown().back().labels.at(0), c.title);
        EXPECT_FALSE(BusyOverlayStaysUp());
        EXPECT_NE(dynamic_cast<GamesScreen*>(GlobalUIManager::CurrentScreen()), nullptr);
        Restore("POST", path);
        DismissPopups();
    }
}

}  // namespace
