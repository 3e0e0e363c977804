/*
 * Checks the history of finished games between the player and one opponent by playing games
 * through the API against a local server, walking the real screens by taps and comparing what is
 * drawn with what the server decided. The usual path is DecidedGame, then OpenFromFriendGames,
 * then WaitForBlocks, after which a test reads blocks, rows, totals and the full-list panel. The
 * opponent travels through GameManager, so it has to be set before a screen that uses it opens.
 * Routes that are to fail or be held are installed after the games are played and before the
 * history opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "ChallengeHistoryScreenScene.h"
#include "CharactersScene.h"
#include "FriendGamesScreenScene.h"
#include "HistoryScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "core/ObjectPool.h"
#include "data/EnumNames.h"
#include "device/AnalyticsServices.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "engine/GameObject.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "game/GameManagerServerFixture.h"
#include "game/HistoryTopicUIItem.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/GameHistoryBlock.h"
#include "match/GameHistoryUIItem.h"
#include "match/HistoryGamesScrollAdapter.h"
#include "match/HistoryPopup.h"
#include "match/HistoryScreen.h"
#include "localserver/AnswerGate.h"
#include "localserver/JsonAnswer.h"
#include "support/LayoutCheck.h"
#include "support/PopupRecorder.h"
#include "support/ScreenWaits.h"
#include "support/UiTap.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/GlobalUIManager.h"
#include "ui/UserUIItem.h"

namespace {

using nlohmann::json;
using Callback = ApiManager::Callback;
using Action = toolkit::UIPopup::Action;

// Bots and topics of the shipped seed.
constexpr const char* kBot = "b0710002-0000-4000-8000-000000000002";
constexpr const char* kOtherBot = "b0710003-0000-4000-8000-000000000003";
// General Knowledge and World Capitals both fall under the category General, so games on them
// share one block. Space falls under Science and Ancient History under History, so a game on
// either adds a block of its own.
constexpr const char* kGeneralKnowledge = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kWorldCapitals = "6f1c2a9e-3d4b-4c8a-9e21-7b5d0c4a1f02";
constexpr const char* kSpace = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";
constexpr const char* kAncientHistory = "e2f4a6b8-0c1d-4e3f-8a5b-6c7d8e9f0a35";
constexpr const char* kScienceCategory = "2c7a4d3f-9b5e-4a6c-8d8f-1e2b3c4d5e02";

constexpr const char* kScreens = "UICanvas/Screens/";
// Appended to a user's path. With the category left as a placeholder, one hold catches the
// requests of that opponent's categories together, where sciencePath names a single one.
constexpr const char* kFinishedGames = "/categories_scores/{category}/finished_games";

// What the server decided in one game, from the player's side.
struct Decided {
    std::string id;
    std::string topicId;
    int myScore = 0;
    int theirScore = 0;
    std::string result;  // the player's: "win", "loss" or "tie"
};

// The app's friend-games, history and classic replay screens over the app's
// UI root, the character roster and a signed-up player, against the local
// game server over HTTPS.
class HistoryScreenTest : public GameManagerServerFixture {
protected:
    HistoryScreenTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

    // The scripted ad service is registered before AdsManager is added, and the pool and the
    // characters are in the scene before the UI root is built. GlobalUIManager is fetched once the
    // root exists. Signing up comes last, after two frames have run over the new objects.
    void SetUp() override {
        GameManagerServerFixture::SetUp();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        device::Services::Use<device::AdMediation, device::ScriptedAdMediation>();
        engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        for (auto* event :
             {&AdsManager::OnInterstitialAdStateChange, &AdsManager::OnRewardedAdStateChange,
              &AdsManager::OnOfferwallStateChange})
            *event += &AppManager::TryResumeMusic;
        world.world().CreateObject("ObjectPool")->AddComponent<ObjectPool>();
        BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
        // The callback fills the screens object while the root is being built. Only the history
        // screen is kept in a field; the friend-games screen is looked up by type when it is
        // needed.
        BuildUiRoot(world.world(), [this](engine::GameObject* screens) {
            BuildFriendGamesScreen(screens);
            screen = BuildHistoryScreen(screens, CLIENT_ASSETS_DIR);
            BuildChallengeHistoryScreen(screens, CLIENT_ASSETS_DIR);
        });
        manager = GlobalUIManager::Instance();
        popups = std::make_unique<testsupport::PopupRecorder>();
        world.RunFrames(2);
        me = SignUp("historian@quiz.example").id;
    }

    // A game against the bot on the topic, played, watched and redeemed.
    Decided DecidedGame(const std::string& topicId, const std::string& bot = kBot) {
        const json started =
            Ok([&](Callback done) { ApiManager::RequestStartGame(bot, topicId, done); });
        const std::string id = started["id"];
        const json played = PlayTurn(id);
        // The scores and the result are taken from the answer to the turn above, where the bot's
        // side is already decided. Finishing and redeeming follow so that the game is over by the
        // time a history is opened.
        Ok([&](Callback done) { ApiManager::RequestFinishGame(id, done); });
        Ok([&](Callback done) { ApiManager::RequestRedeemGamePrize(id, done); });
        Decided game{id, topicId, played["challenger_score"], played["challengee_score"],
                     played["challenger_result"]};
        return game;
    }
    // Counting "win" gives the player's total and counting "loss" the opponent's. A tie adds to
    // neither: a win and a tie make 1 and 0.
    static int Wins(const std::vector<Decided>& games, const std::string& result) {
        return static_cast<int>(std::count_if(games.begin(), games.end(),
                                              [&](const Decided& g) { return g.result == result; }));
    }

    // The friend-games screen for the opponent, then its History button.
    void OpenFromFriendGames(const std::string& opponentId) {
        // The screen is given no opponent when it is shown; it works with the one set here, so
        // this comes first.
        GameManager::set_Opponent(UserManager::GetUser(opponentId, false));
        manager->TryShowObject<FriendGamesScreen>(false);
        ASSERT_TRUE(RunUntilCurrent(typeid(FriendGamesScreen)));
        auto* friendGames = world.world().FindObjectOfType<FriendGamesScreen>();
        ASSERT_TRUE(world.RunUntil(
            [&] { return friendGames->_categoriesScrollAdapter->Data.Count() > 0; }, 30));
        // The busy overlay fades before the button can be reached.
        world.RunFor(0.6);
        ASSERT_TRUE(testsupport::TapPath(std::string(kScreens) + "FriendGamesScreen/HistoryButton"));
        ASSERT_TRUE(RunUntilCurrent(typeid(HistoryScreen)));
    }
    // Waits until the blocks of that many categories are built.
    void WaitForBlocks(std::size_t count) {
        // The count must match exactly, so a block too many fails as surely as one too few, and
        // the message tells how many there were. ASSERT needs a function returning void, hence no
        // result for the caller.
        ASSERT_TRUE(world.RunUntilPatiently([&] { return screen->blocks().size() == count; }, 30))
            << screen->blocks().size() << " blocks";
        world.RunFor(0.6);
    }
    bool RunUntilCurrent(const std::type_info& type, double maxSeconds = 20) {
        return testsupport::RunUntilScreen(world, type, maxSeconds);
    }
    // Returns null when no block carries the title, so callers assert before use. The pointer is
    // borrowed from the screen's own and is not to be kept across a reload.
    GameHistoryBlock* BlockTitled(const std::string& title) const {
        for (const auto& block : screen->blocks())
            if (block && block->_titleText->text() == title)
                return block.get();
        return nullptr;
    }
    // A set ignores the order of the blocks but also folds equal titles, so it says nothing about
    // how many there are; WaitForBlocks covers the count.
    std::set<std::string> BlockTitles() const {
        std::set<std::string> titles;
        for (const auto& block : screen->blocks())
            titles.insert(block->_titleText->text());
        return titles;
    }
    static toolkit::UIPopup* VisiblePopup(const std::string& templateName) {
        for (toolkit::UIPopup* popup : testsupport::PopupRecorder::Visible())
            if (popup->templateName() == templateName)
                return popup;
        return nullptr;
    }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const auto& call : sent.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }
    // Counts loads of the opponent's category list, not the finished_games requests that follow
    // for the categories: opening the history twice gives 2.
    std::size_t CategoryPageRequests(const std::string& opponentId) {
        return server.log().CountOf("GET", "/users/" + opponentId + "/categories_scores");
    }
    float ContentHeight() const { return screen->_scrollRect->content()->sizeDelta().y; }
    toolkit::RectOffset Padding() const { return screen->_contentLayoutGroup->padding(); }
    float Spacing() const { return screen->_contentLayoutGroup->spacing(); }

    // The colour a row's labels take for the player's result.
    static engine::Color ResultColour(const GameHistoryUIItem& row, const std::string& result) {
        // Whatever is neither "win" nor "loss" falls through to the tie colour, so a test that
        // uses "undefined" must leave this out.
        return result == "win" ? row._wonColor : result == "loss" ? row._lostColor : row._tieColor;
    }

    device::AnalyticsServices::Recorders sent;
    std::unique_ptr<testsupport::PopupRecorder> popups;
    GlobalUIManager* manager = nullptr;
    HistoryScreen* screen = nullptr;
    std::string me;
};

// Two topics from different categories give two blocks of one row, so totals over the whole
// history can be told apart from the scores of a single block.
TEST_F(HistoryScreenTest, TwoDecidedGamesShowTwoCategoriesWithTheServersScores) {
    const Decided general = DecidedGame(kGeneralKnowledge);
    const Decided science = DecidedGame(kSpace);
    OpenFromFriendGames(kBot);
    WaitForBlocks(2);

    ASSERT_NE(screen->opponentData(), nullptr);
    EXPECT_EQ(screen->opponentData()->id, kBot);
    EXPECT_EQ(screen->_opponentUiItem->Data, screen->opponentData());
    EXPECT_EQ(screen->_playerUiItem->Data->id, me);
    const std::vector<Decided> both{general, science};
    // The totals run over both categories, while the block scores further down cover one each. A
    // win in General and a loss in Science, say, give 1 and 1 here, but 1 and 0 in the General
    // block.
    EXPECT_EQ(screen->_playerTotalScoreText->text(), std::to_string(Wins(both, "win")));
    EXPECT_EQ(screen->_opponentTotalScoreText->text(), std::to_string(Wins(both, "loss")));
    EXPECT_EQ(BlockTitles(), (std::set<std::string>{"General", "Science"}));
    ASSERT_TRUE(screen->_noGamesNote);
    EXPECT_FALSE(screen->_noGamesNote->activeInHierarchy());

    struct Case {
        const char* category;
        const Decided& game;
        const char* topicTitle;
    };
    for (const Case& c : {Case{"General", general, "General Knowledge"},
                          Case{"Science", science, "Space"}}) {
        SCOPED_TRACE(c.category);
        GameHistoryBlock* block = BlockTitled(c.category);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->_playerScoreText->text(), c.game.result == "win" ? "1" : "0");
        EXPECT_EQ(block->_opponentScoreText->text(), c.game.result == "loss" ? "1" : "0");
        // One game fits in the block, so there is nothing more to view; the button appears in the
        // test with three games, where two rows are drawn.
        EXPECT_FALSE(block->_viewAllButton->activeSelf());
        ASSERT_EQ(block->items().size(), 1u);
        const GameHistoryUIItem& row = *block->items()[0];
        EXPECT_EQ(row.data().Game->id, c.game.id);
        EXPECT_EQ(row._topicLabel->text(), c.topicTitle);
        EXPECT_EQ(row._scoreLabel->text(), std::to_string(c.game.myScore) + "-" +
                                               std::to_string(c.game.theirScore));
        EXPECT_EQ(row._scoreLabel->color(), ResultColour(row, c.game.result));
        EXPECT_EQ(row._topicUiItem->_contourImage->color(),
                  c.game.result == "win"    ? row._topicUiItem->_wonColor
                  : c.game.result == "loss" ? row._topicUiItem->_lostColor
                                            : row._topicUiItem->_tieColor);
        EXPECT_EQ(row._bgImage->color(), row._evenColor);
        EXPECT_EQ(row.data().Game->Status(), GameStatus::History);
    }
    // Stacked below the top padding, one spacing apart; the content is as high as they are.
    const GameHistoryBlock& first = *screen->blocks()[0];
    const GameHistoryBlock& second = *screen->blocks()[1];
    // One spacing comes before each block and none after the last. With top 10, bottom 10, spacing
    // 5 and heights 100 and 80, the blocks stand at -15 and -120 and the content is 10 + 10 + 100
    // + 80 + 10 = 210 high.
    EXPECT_FLOAT_EQ(first.transform().localPosition().y, -(Padding().top + Spacing()));
    EXPECT_FLOAT_EQ(second.transform().localPosition().y,
                    -(Padding().top + Spacing() + first.Height() + Spacing()));
    EXPECT_FLOAT_EQ(ContentHeight(), Padding().top + 2 * Spacing() + first.Height() +
                                         second.Height() + Padding().bottom);
    // The games stay out of the registry.
    EXPECT_EQ(GameManager::FindGame(general.id), nullptr);
}

// The player does have a finished game, but against the other bot, so the zeros show that the
// history is filtered by opponent and not merely empty.
TEST_F(HistoryScreenTest, AnOpponentWithoutFinishedGamesShowsZeroTotalsAndNoBlock) {
    DecidedGame(kGeneralKnowledge, kOtherBot);
    OpenFromFriendGames(kBot);
    // Having no blocks is also the state before loading, so waiting for a count of 0 would pass at
    // once. The test waits for the request to reach the server, for its answer, and for a few
    // frames in which the answer can be applied.
    ASSERT_TRUE(world.RunUntil([&] { return CategoryPageRequests(kBot) == 1; }, 30));
    ASSERT_TRUE(world.RunUntilAnswered());
    world.RunFrames(3);
    EXPECT_TRUE(screen->blocks().empty());
    EXPECT_EQ(screen->_playerTotalScoreText->text(), "0");
    EXPECT_EQ(screen->_opponentTotalScoreText->text(), "0");
    EXPECT_FLOAT_EQ(ContentHeight(), Padding().top + Padding().bottom);
    EXPECT_TRUE(screen->CanShowGamePopups);
    // Where the blocks would stand, the screen says there is nothing yet,
    // drawn whole and clear of the players' header.
    ASSERT_TRUE(screen->_noGamesNote);
    EXPECT_TRUE(screen->_noGamesNote->activeInHierarchy());
    const std::vector<toolkit::Text*> lines =
        screen->_noGamesNote->GetComponentsInChildren<toolkit::Text>();
    ASSERT_FALSE(lines.empty());
    for (toolkit::Text* line : lines)
        EXPECT_FALSE(line->plainText().empty()) << line->gameObject()->name();
    for (const testsupport::LayoutViolation& v : testsupport::CheckLayout(screen->gameObject()))
        if (v.kind == "text-overflow" || v.kind == "text-overlap" || v.kind == "text-cut")
            ADD_FAILURE() << v.path << " | " << v.kind << "    # " << v.detail;
}

TEST_F(HistoryScreenTest, ViewAllOpensThePanelWithEveryGameOfTheCategory) {
    std::vector<Decided> games;
    for (const char* topic : {kGeneralKnowledge, kWorldCapitals, kGeneralKnowledge})
        games.push_back(DecidedGame(topic));
    OpenFromFriendGames(kBot);
    WaitForBlocks(1);
    GameHistoryBlock* block = BlockTitled("General");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->items().size(), 2u);
    ASSERT_TRUE(block->_viewAllButton->activeSelf());

    ASSERT_TRUE(testsupport::TapObject(block->_viewAllButton.get()));
    HistoryPopup& popup = *screen->_historyPopup;
    ASSERT_TRUE(world.RunUntil([&] { return popup.IsVisible(); }, 5));
    world.RunFor(0.5);
    EXPECT_EQ(popup._titleLabel->text(), "General");
    EXPECT_EQ(popup._counterLabel->text(), "3");
    HistoryGamesScrollAdapter& list = *popup.ScrollAdapter();
    ASSERT_EQ(list.Data.Count(), 3);
    std::set<std::string> listed;
    for (int i = 0; i < list.Data.Count(); ++i)
        listed.insert(list.Data[i].Game->id);
    EXPECT_EQ(listed, (std::set<std::string>{games[0].id, games[1].id, games[2].id}));
    // Rows alternate their background by the game's place in the category.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The adapter is asked for a holder only if the row is in view, so the test also relies on
        // three rows fitting in the panel.
        HistoryGameViewHolder* holder = list.GetItemViewsHolderIfVisible(i);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->item->data().Index, i);
        EXPECT_EQ(holder->item->_bgImage->color(),
                  i % 2 == 0 ? holder->item->_evenColor : holder->item->_oddColor);
    }

    // Closing empties the list once the panel has hidden.
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreens) + "HistoryScreen/HistoryPopup/CloseButton"));
    ASSERT_TRUE(world.RunUntil([&] { return !popup.IsVisible(); }, 5));
    world.RunFor(0.5);
    EXPECT_EQ(list.Data.Count(), 0);
}

// The trip goes from the history to the mode popup, the classic replay and back. GameManager's
// game is set on the way out and null again on return, while the opponent outlasts it and is what
// the history reloads from.
TEST_F(HistoryScreenTest, AReplayOpensTheClassicReplayAndComesBackToTheSameOpponent) {
    const Decided game = DecidedGame(kGeneralKnowledge);
    OpenFromFriendGames(kBot);
    WaitForBlocks(1);
    GameHistoryBlock* block = BlockTitled("General");
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(testsupport::TapObject(
        block->items()[0]->gameObject()->GetComponentInChildren<toolkit::UIButton>()->gameObject()));
    ASSERT_TRUE(world.RunUntil([] { return VisiblePopup("GameModePopup") != nullptr; }, 30));
    // The game is current with its outcomes before the choice.
    ASSERT_NE(GameManager::Game(), nullptr);
    EXPECT_EQ(GameManager::Game()->id, game.id);
    EXPECT_EQ(GameManager::Game()->Outcomes.size(), 7u);
    world.RunFor(0.5);

    toolkit::UIPopup* modes = VisiblePopup("GameModePopup");
    ASSERT_TRUE(testsupport::TapObject(modes->GetButton("classic_mode")->gameObject()));
    ASSERT_TRUE(RunUntilCurrent(typeid(ChallengeHistoryScreen)));
    // The event ends in the topic's title in lower case with underscores and the player's score: a
    // score of 30 gives history_screen:replay_recent_fight:general_knowledge:30. It is searched
    // for because other design events may have been recorded as well.
    const std::string event = "history_screen:replay_recent_fight:general_knowledge:" +
                              std::to_string(game.myScore);
    const auto events = DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event;

    // Leaving the replay comes back to the history with the same opponent, loaded again.
    world.RunFor(0.5);
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreens) + "ChallengeHistoryScreen/Close"));
    ASSERT_TRUE(RunUntilCurrent(typeid(HistoryScreen), 30));
    EXPECT_EQ(GameManager::Game(), nullptr);
    ASSERT_NE(screen->opponentData(), nullptr);
    EXPECT_EQ(screen->opponentData()->id, kBot);
    // The reload is under way once the history shows; the server has its
    // request however slow the machine.
    WaitForBlocks(1);
    ASSERT_TRUE(world.RunUntilAnswered());
    // One load for the first opening and one for the return; a screen that merely reappeared with
    // its old rows would leave this at 1.
    EXPECT_EQ(CategoryPageRequests(kBot), 2u);
    EXPECT_EQ(screen->blocks()[0]->items()[0]->data().Game->id, game.id);
}

// One category fails while the other answers. The games are played once; each pass replaces the
// Science answer, opens the history, dismisses the error and goes back to the friend games, from
// which the next pass starts.
TEST_F(HistoryScreenTest, AFailedCategoryShowsItsErrorAndKeepsTheOtherBlocks) {
    DecidedGame(kGeneralKnowledge);
    DecidedGame(kSpace);
    const std::string sciencePath = std::string("/users/") + kBot + "/categories_scores/" +
                                    kScienceCategory + "/finished_games";
    struct Case {
        const char* name;
        localserver::ServerAnswer answer;
        const char* popup;  // the error popup's analytics name
    };
    const std::vector<Case> cases = {
        {"a server error", localserver::JsonAnswer::Error(500, "server_error", "Scripted."),
         "api_error_popup"},
        // Counted as failed, so the blocks that did arrive are still built.
        {"an unreadable page", localserver::ServerAnswer::Json(200, "[1, 2]"),
         "internal_error_popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Added after the games were played and before the history opens. The second pass adds the
        // same path again, and its answer must then be the one served.
        server.router().Add("GET", sciencePath,
                            [&c](const localserver::ReceivedRequest&) { return c.answer; });
        OpenFromFriendGames(kBot);
        // One block, not two: the screen builds what it has once the failed category is accounted
        // for, rather than waiting for a full set.
        WaitForBlocks(1);
        EXPECT_EQ(BlockTitles(), (std::set<std::string>{"General"}));
        ASSERT_TRUE(world.RunUntil([] { return VisiblePopup("TwoOptionsRedButtonPopup"); }, 5));
        toolkit::UIPopup* error = VisiblePopup("TwoOptionsRedButtonPopup");
        EXPECT_EQ(error->analyticsName(), c.popup);
        world.RunFor(0.5);
        ASSERT_NE(error->GetButton("back"), nullptr);
        ASSERT_TRUE(testsupport::TapObject(error->GetButton("back")->gameObject()));
        ASSERT_TRUE(world.RunUntil([] { return !VisiblePopup("TwoOptionsRedButtonPopup"); }, 5));
        world.RunFor(0.5);
        // Going back from the error only closes it: the history stays with its block.
        EXPECT_TRUE(RunUntilCurrent(typeid(HistoryScreen), 0.1));
        EXPECT_EQ(BlockTitles(), (std::set<std::string>{"General"}));
        ASSERT_TRUE(testsupport::TapPath(std::string(kScreens) + "HistoryScreen/BackButton"));
        ASSERT_TRUE(RunUntilCurrent(typeid(FriendGamesScreen)));
    }
}

TEST_F(HistoryScreenTest, ACategoryThatTimedOutCanBeAskedForAgain) {
    DecidedGame(kGeneralKnowledge);
    DecidedGame(kSpace);
    const std::string sciencePath = std::string("/users/") + kBot + "/categories_scores/" +
                                    kScienceCategory + "/finished_games";
    // Held before the history opens, so that the Science request is caught while the General one
    // goes through.
    const std::shared_ptr<localserver::AnswerGate> held = server.Hold("GET", sciencePath);
    OpenFromFriendGames(kBot);
    // The client gives up on the held answer and offers to ask again.
    ASSERT_TRUE(world.RunUntil([] { return VisiblePopup("TwoOptionsRedButtonPopup"); }, 60));
    EXPECT_EQ(BlockTitles(), (std::set<std::string>{"General"}));
    // The gate opens before the retry is tapped; otherwise the repeated request would be held as
    // well.
    held->Open();
    world.RunFor(0.5);
    toolkit::UIPopup* connection = VisiblePopup("TwoOptionsRedButtonPopup");
    ASSERT_NE(connection->GetButton("retry"), nullptr);
    ASSERT_TRUE(testsupport::TapObject(connection->GetButton("retry")->gameObject()));
    WaitForBlocks(2);
    EXPECT_EQ(BlockTitles(), (std::set<std::string>{"General", "Science"}));
}

TEST_F(HistoryScreenTest, AnswersForAnOpponentNoLongerShownAreDropped) {
    DecidedGame(kGeneralKnowledge);
    DecidedGame(kSpace);
    const Decided other = DecidedGame(kAncientHistory, kOtherBot);
    // The first opponent's category answers wait at the server.
    const std::shared_ptr<localserver::AnswerGate> held =
        server.Hold("GET", std::string("/users/") + kBot + kFinishedGames);
    OpenFromFriendGames(kBot);
    // The two waiting requests are for General and Science, so both late answers are under way
    // before the player leaves.
    ASSERT_TRUE(world.RunUntil([&] { return held->waiting() == 2; }, 30));

    // The player leaves and opens the history with another opponent.
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreens) + "HistoryScreen/BackButton"));
    ASSERT_TRUE(RunUntilCurrent(typeid(FriendGamesScreen)));
    // The opponent changes while the friend games are already shown. The History button must pick
    // up the one set at the time of the tap.
    GameManager::set_Opponent(UserManager::GetUser(kOtherBot, false));
    world.RunFor(0.3);
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreens) + "FriendGamesScreen/HistoryButton"));
    ASSERT_TRUE(RunUntilCurrent(typeid(HistoryScreen)));
    WaitForBlocks(1);

    // The first opponent's answers arrive now, the clock standing still, so
    // as whole pages of that opponent's games.
    held->Open();
    ASSERT_TRUE(world.RunUntilAnswered());
    world.RunFrames(5);
    EXPECT_EQ(screen->opponentData()->id, kOtherBot);
    EXPECT_EQ(BlockTitles(), (std::set<std::string>{"History"}));
    // The data behind the blocks is checked too: a late page that was stored but not drawn would
    // show up here.
    EXPECT_EQ(screen->categoryHistoryDatas().size(), 1u);
    EXPECT_EQ(screen->blocks()[0]->items()[0]->data().Game->id, other.id);
    EXPECT_EQ(screen->_playerTotalScoreText->text(), other.result == "win" ? "1" : "0");
    EXPECT_EQ(screen->_opponentTotalScoreText->text(), other.result == "loss" ? "1" : "0");
    EXPECT_TRUE(VisiblePopup("TwoOptionsRedButtonPopup") == nullptr);
}

// Both games are on the same topic, so only the id tells the forfeited one from the other. The
// first is given up without a turn; its row must still be listed, with the replay button hidden.
TEST_F(HistoryScreenTest, AForfeitedGameIsListedWithoutAReplay) {
    const json started =
        Ok([&](Callback done) { ApiManager::RequestStartGame(kBot, kGeneralKnowledge, done); });
    const std::string forfeited = started["id"];
    Ok([&](Callback done) { ApiManager::RequestForfeitGame(forfeited, done); });
    const Decided played = DecidedGame(kGeneralKnowledge);
    OpenFromFriendGames(kBot);
    WaitForBlocks(1);

    GameHistoryBlock* block = screen->blocks().front().get();
    ASSERT_EQ(block->items().size(), 2u);
    for (const auto& row : block->items()) {
        const std::string& id = row->data().Game->id;
        SCOPED_TRACE(id == forfeited ? "the forfeited game" : "the game played out");
        EXPECT_EQ(row->_replayButton->gameObject()->activeSelf(), id == played.id);
    }
}

// The games are made by hand, so that each result is present whatever the server would decide. The
// server is used just to open the history, which is empty here because no game has been played.
TEST_F(HistoryScreenTest, RowsColourTheirLabelsAndTileByThePlayersResult) {
    OpenFromFriendGames(kBot);
    ASSERT_TRUE(world.RunUntilAnswered());
    auto category = std::make_shared<CategoryHistoryData>(std::make_shared<CategoryData>());
    category->Category->title = "Mixed";
    const std::vector<std::string> results{"win", "loss", "tie", "undefined"};
    for (std::size_t i = 0; i < results.size(); ++i) {
        auto game = std::make_shared<GameData>();
        game->id = "g" + std::to_string(i);
        game->challenger = me;
        game->challengee = kBot;
        // The score is 30-20 for all four results, even the loss, so the colours can only come
        // from the result and not from comparing the scores.
        game->challenger_score = 30;
        game->challengee_score = 20;
        // value() throws if the name is not a known result, so a misspelt one cannot slip through
        // as a default.
        game->challenger_result = ParseEnum<UserGameResult>(results[i]).value();
        game->Initialize(true);
        category->Games.emplace_back(nullptr, game, static_cast<std::int32_t>(i));
    }
    // Called directly, since a category made by hand has no block and so no button to tap.
    screen->ShowMoreClicked(category);
    HistoryPopup& popup = *screen->_historyPopup;
    ASSERT_TRUE(world.RunUntil([&] { return popup.IsVisible(); }, 5));
    HistoryGamesScrollAdapter& list = *popup.ScrollAdapter();
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(results[i]);
        HistoryGameViewHolder* holder = list.GetItemViewsHolderIfVisible(static_cast<int>(i));
        ASSERT_NE(holder, nullptr);
        const GameHistoryUIItem& row = *holder->item;
        EXPECT_EQ(row._scoreLabel->text(), "30-20");
        const HistoryTopicUIItem& tile = *row._topicUiItem;
        if (results[i] == "undefined") {
            // The labels keep the colour they were drawn with last.
            EXPECT_EQ(tile._contourImage->color(), engine::Color::white());
            // ResultColour would answer with the tie colour here, while the labels keep an earlier
            // one, so the checks below are left out.
            continue;
        }
        EXPECT_EQ(row._scoreLabel->color(), ResultColour(row, results[i]));
        EXPECT_EQ(row._topicLabel->color(), ResultColour(row, results[i]));
        EXPECT_TRUE((results[i] == "win" ? tile._wonBadge : results[i] == "loss" ? tile._lostBadge
                                                                                 : tile._tieBadge)
                        ->activeSelf());
    }
}

}  // namespace
