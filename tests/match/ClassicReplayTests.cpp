/*
 * Drives the classic replay screen in a simulated UI world against a loopback server, from the
 * conversion of outcomes into rows to the finish request and the screen that follows it. The
 * fixture builds the screens and signs a player in. A test makes a decided game with Game, usually
 * calls Open, and then advances the world until a row count, a popup or a screen is reached. Game
 * has to run before Open, because the replay shows the game that is current at that moment.
 * Results are read from the screen's rows, the list's items, the scroll tween, the recorded popups
 * and the finish requests the server received.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ChallengeHistoryScreenScene.h"
#include "EndOfTurnScreensScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/Constants.h"
#include "core/Helper.h"
#include "core/ObjectPool.h"
#include "core/UpdateManager.h"
#include "data/ChallengeHistoryAnswerData.h"
#include "data/ChallengeHistoryCorrectAnswerData.h"
#include "data/ChallengeHistoryQuestionData.h"
#include "data/ChallengeHistoryReportData.h"
#include "data/Json.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/RecordingUrlOpener.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "match/ChallengeHistoryAnswerUiItem.h"
#include "match/ChallengeHistoryCustomScrollAdapter.h"
#include "match/ChallengeHistoryQuestionUiItem.h"
#include "match/ChallengeHistoryReportUiItem.h"
#include "match/ChallengeHistoryScreen.h"
#include "ui/UserUIItem.h"
#include "match/ChallengeResultScreen.h"
#include "match/CharacterAssetManager.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/PopupRecorder.h"
#include "support/TestWorld.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "support/JsonTrees.h"
#include "ReplayFixture.h"

namespace {

using testsupport::ServerAnswer;
using Action = toolkit::UIPopup::Action;

using testsupport::Round;

// Tests append a button name such as "Skip" or "Close" to this prefix, so the trailing slash has
// to stay.
constexpr const char* kScreenPath = "UICanvas/Screens/ChallengeHistoryScreen/";

// Builds a screen with no content of its own, just a view and the given screen component. The
// object's name is also the view's name, and the returned pointer belongs to the created object,
// not to the caller.
template <typename Screen>
Screen* PlainScreen(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = toolkit::RectTransform::Create(name, parent)->gameObject();
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName(name);
    // The view starts hidden, and no hide notification goes out for a screen that was never shown.
    view->SetHiddenWithoutNotify();
    auto* screen = go->AddComponent<Screen>();
    screen->IsConcurrentWithScreens = false;
    return screen;
}

// The screen the replay is opened from.
class OpenerScreen : public UIScreen {};

// The UI root with the classic replay built as the app builds it, a plain
// result screen, a signed-in player and a loopback game server.
class ClassicReplayTest : public testsupport::ReplayTest {
protected:
    // Services start first, so that the recording opener can then take the place of the URL opener
    // and the report link ends up in a list the tests can read. The screens are built before the
    // sign-in, and two frames run before a test body begins.
    void SetUp() override {
        StartServices();
        urls = &device::Services::Use<device::UrlOpener, device::RecordingUrlOpener>();
        engine::GameObject::Create("Characters")->AddComponent<CharacterAssetManager>();
        BuildScreens([this](engine::GameObject* screens) {
            screen = BuildChallengeHistoryScreen(screens, CLIENT_ASSETS_DIR);
            result = BuildChallengeResultScreen(screens, CLIENT_ASSETS_DIR);
            PlainScreen<OpenerScreen>("OpenerScreen", screens);
        });
        // The player's name holds spaces and an ampersand, which the subject of the report mail
        // has to escape.
        SignIn("", "ann & co");
        world.RunFrames(2);
    }

    // Makes a decided game from one Round per question. By default it is a first viewing of a game
    // the player owns; replay set to true makes it a game that closing must neither ask about nor
    // finish.
    std::shared_ptr<GameData> Game(const std::vector<Round>& rounds, bool replay = false,
                                   bool owner = true) {
        return DecidedGame(rounds, "", "", replay, owner);
    }

    // Opens the replay over another screen, as the game-mode screen does.
    void Open() {
        // The opener is shown first so that closing a replay has a screen to go back to.
        manager->TryShowObject<OpenerScreen>(true);
        world.RunFor(3);
        manager->TryShowObject<ChallengeHistoryScreen>(false);
        // A failed ASSERT leaves Open but not the calling test, which goes on with its own checks
        // afterwards.
        ASSERT_TRUE(world.RunUntil([] { return IsCurrent(typeid(ChallengeHistoryScreen)); }, 10));
        world.RunFrames(1);
    }

    // Dereferences the screen's adapter, so it may be called only after SetUp has built the
    // screens.
    ChallengeHistoryCustomScrollAdapter& List() const {
        return *screen->questionsCustomScrollAdapter;
    }
    // Counts the rows whose reveal has begun. Rows are revealed from the top down, so a count of 4
    // means that rows 0 to 3 have appeared and row 4 is next.
    int AnimatedRows() const {
        int animated = 0;
        for (const auto& row : screen->rows())
            animated += row->IsAnimated ? 1 : 0;
        return animated;
    }
    // Collects the event names of the recorded "design" calls. A call without an "event" key makes
    // at() throw, which fails the test instead of passing over the call.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const nlohmann::json& call : sent.gameplayAnalytics->Named("design"))
            names.push_back(call.at("event").get<std::string>());
        return names;
    }

    // The pointers below are filled in by SetUp and are not deleted by the fixture.
    device::RecordingUrlOpener* urls = nullptr;
    ChallengeHistoryScreen* screen = nullptr;
    ChallengeResultScreen* result = nullptr;
};

// The kind of a row as a letter: Question, Player, Opponent, Correct answer, Report.
char Kind(const BaseChallengeHistoryData& row) {
    if (dynamic_cast<const ChallengeHistoryQuestionData*>(&row))
        return 'Q';
    // One data type serves both fighters, so the IsPlayer flag decides between the two letters.
    if (auto* answer = dynamic_cast<const ChallengeHistoryAnswerData*>(&row))
        return answer->IsPlayer ? 'P' : 'O';
    if (dynamic_cast<const ChallengeHistoryCorrectAnswerData*>(&row))
        return 'C';
    // A row of an unknown type becomes '?', so it shows up in the compared string instead of
    // vanishing from it.
    return dynamic_cast<const ChallengeHistoryReportData*>(&row) ? 'R' : '?';
}

// A question gives four rows (question, player, opponent, report) and a fifth with the correct
// answer when both missed. Of the three rounds only the second was missed by both, so the string
// has 4 + 5 + 4 = 13 letters. The order must be the same whichever side owns the game.
TEST_F(ClassicReplayTest, EachQuestionGivesItsRowsWithTheCorrectAnswerOnlyWhenBothMissed) {
    for (bool owner : {true, false}) {
        SCOPED_TRACE(owner ? "player owns the game" : "opponent owns the game");
        // A Round gives whether the player was right, whether the opponent was right, and then
        // their two texts. The first one is a hit with "Paris" against a miss with "Rome".
        std::shared_ptr<GameData> game =
            Game({{true, false, "Paris", "Rome"}, {false, false, "", "Oslo"}, {false, true}}, false,
                 owner);
        std::string kinds;
        std::vector<std::shared_ptr<BaseChallengeHistoryData>> rows;
        for (std::size_t i = 0; i < game->Outcomes.size(); ++i)
            for (auto& row : ChallengeHistoryScreen::ConvertOutcomeToChallengeHistoryDatas(
                     *game->Outcomes[i], static_cast<int>(i), *game))
                rows.push_back(row);
        for (const auto& row : rows)
            kinds += Kind(*row);
        EXPECT_EQ(kinds, "QPORQPOCRQPOR");
        // Rows 0 to 3 belong to the first question and rows 4 to 8 to the second, which makes row
        // 7 its correct answer and row 8 its report. A cast to a reference throws on the wrong
        // type, so a misplaced row fails here.
        auto& player = dynamic_cast<ChallengeHistoryAnswerData&>(*rows[1]);
        auto& opponent = dynamic_cast<ChallengeHistoryAnswerData&>(*rows[2]);
        EXPECT_EQ(player.Title, "Paris");
        // Times are in milliseconds, so this is seven and a half seconds.
        EXPECT_EQ(player.Time, 7500);
        EXPECT_TRUE(player.IsCorrect);
        // Shared pointers compare by address: the row must refer to the game's own user object,
        // not to an equal copy.
        EXPECT_EQ(player.UserData, game->PlayerUserData);
        EXPECT_EQ(opponent.Title, "Rome");
        EXPECT_EQ(opponent.Time, 12000);
        EXPECT_FALSE(opponent.IsCorrect);
        EXPECT_EQ(opponent.UserData, game->OpponentUserData);
        EXPECT_EQ(rows[0]->Title, "Question 1?");
        EXPECT_EQ(rows[7]->Title, "Right 2");
        EXPECT_EQ(rows[8]->Title, "Report");
        // QuestionIndex counts from zero while the titles count from one, so the second question
        // has index 1 and the title "Right 2".
        EXPECT_EQ(rows[8]->QuestionIndex, 1);
        EXPECT_FLOAT_EQ(ChallengeHistoryScreen::ScrollDuration(game->Outcomes), 6.0f);
        // Drops the current game before the next pass builds one with the other owner.
        GameManager::RemoveAnyGame();
    }
}

// Follows a whole reveal. While it runs the list is locked and Skip is visible; when the last row
// has appeared Continue replaces Skip and the player may scroll by hand.
TEST_F(ClassicReplayTest, TheListRevealsRowByRowAndScrollsFromTheSecondQuestion) {
    // The middle question was missed by both, hence 4 + 5 + 4 = 13 rows.
    Game({{true, false}, {false, false}, {false, true}});
    testsupport::LogRecorder logs;
    Open();
    ASSERT_EQ(screen->rows().size(), 13u);
    ASSERT_EQ(List().items.size(), 13u);
    // Header first, footer last, the rows in between with the view of their kind.
    engine::GameObject* content = List().scrollRect->content()->gameObject();
    // The header is a child of the content but not one of the adapter's items, so items[0] is
    // already the first question.
    EXPECT_EQ(content->GetChild(0), List().topPanel.get());
    EXPECT_NE(List().items[0]->gameObject()->GetComponent<ChallengeHistoryQuestionUiItem>(),
              nullptr);
    EXPECT_NE(List().items[3]->gameObject()->GetComponent<ChallengeHistoryReportUiItem>(), nullptr);
    EXPECT_FALSE(List().scrollRect->enabled());
    EXPECT_TRUE(screen->skipButtonUIView->IsVisible());
    EXPECT_FALSE(logs.Contains("Smooth scroll start"));

    // The first question's rows come 1, 0.6, 0.6 and 0.3 seconds apart.
    ASSERT_TRUE(world.RunUntil([&] { return AnimatedRows() == 1; }, 10));
    // Counted from the first row, the next three are due after 0.6, 1.2 and 1.5 seconds. After 1.4
    // seconds three rows have appeared, and the 0.2 seconds that follow bring the fourth.
    world.RunFor(1.4);
    EXPECT_EQ(AnimatedRows(), 3);
    EXPECT_FALSE(logs.Contains("Smooth scroll start"));
    world.RunFor(0.2);
    EXPECT_EQ(AnimatedRows(), 4);
    // The scroll starts between the two checks, once the first question's four rows are out.
    EXPECT_TRUE(logs.Contains("Smooth scroll start"));
    ASSERT_NE(screen->scrollTween(), nullptr);
    // These are the same 6 seconds that ScrollDuration gives for three questions.
    EXPECT_DOUBLE_EQ(screen->scrollTween()->Duration(), 6.0);
    EXPECT_FALSE(screen->continueButtonUiView->IsVisible());

    ASSERT_TRUE(world.RunUntil([&] { return AnimatedRows() == 13; }, 20));
    // The buttons and the scroll lock are checked two frames after the last row is flagged, not in
    // the same frame.
    world.RunFrames(2);
    EXPECT_TRUE(screen->continueButtonUiView->IsVisible());
    EXPECT_FALSE(screen->skipButtonUIView->IsVisible());
    EXPECT_TRUE(List().scrollRect->enabled());
}

// The world-space rows a row's rectangle covers, bottom and top.
std::pair<float, float> VerticalSpan(const toolkit::RectTransform& rect) {
    // Corner 0 supplies the bottom and corner 1 the top, so the pair runs from low to high.
    const std::array<engine::Vector3, 4> corners = rect.GetWorldCorners();
    return {corners[0].y, corners[1].y};
}

// Guards the pace of the automatic scroll against the pace of the reveal: if the scroll lagged or
// ran ahead, a new row would appear outside the viewport. Two of the seven questions were missed
// by both, which makes 7 * 4 + 2 = 30 rows.
TEST_F(ClassicReplayTest, EveryRowOfAFullGameIsInViewWhenItAppears) {
    // A seven-question game as the server sends it, some questions missed by both.
    Game({{true, false}, {false, true}, {false, false}, {true, true}, {false, false},
          {true, false}, {false, true}});
    Open();
    // Measured once, because the content moves during the scroll while the viewport stays where it
    // is.
    const auto viewport = VerticalSpan(*List().scrollRect->viewport());
    const std::size_t rows = screen->rows().size();
    for (std::size_t i = 0; i < rows; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // A count above i means that row i itself has begun to appear, so its place is measured
        // right at that moment.
        ASSERT_TRUE(
            world.RunUntil([&] { return AnimatedRows() > static_cast<int>(i); }, 10));
        // Has to be read anew for each row, since the running scroll shifts the world position of
        // the items.
        const auto row = VerticalSpan(*toolkit::RectTransform::Of(List().items[i]->gameObject()));
        // The whole row lies inside the viewport, so the player sees it come.
        EXPECT_GE(row.first, viewport.first - 1);
        // One world unit of slack is allowed at either edge.
        EXPECT_LE(row.second, viewport.second + 1);
    }
}

// The scroll begins when the reveal gets past the first question, so a game with four rows must
// never create a tween.
TEST_F(ClassicReplayTest, AGameOfOneQuestionNeverScrollsByItself) {
    Game({{true, true}});
    testsupport::LogRecorder logs;
    Open();
    ASSERT_TRUE(world.RunUntil([&] { return AnimatedRows() == 4; }, 10));
    // Gives a belated scroll a second to start before its absence is checked.
    world.RunFor(1);
    EXPECT_FALSE(logs.Contains("Smooth scroll start"));
    EXPECT_EQ(screen->scrollTween(), nullptr);
}

// Skip replaces the timed reveal by a short scroll to the end. Continue has to wait for that
// scroll, so it is checked once during the scroll and once after it.
TEST_F(ClassicReplayTest, SkipRevealsEveryRowAtOnceAndScrollsToTheEndBeforeContinueShows) {
    Game({{true, false}, {false, false}, {false, true}, {true, true}});
    Open();
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Skip"));
    world.RunFrames(1);
    // A single frame after the tap is enough for the whole list to count as revealed.
    EXPECT_EQ(AnimatedRows(), static_cast<int>(screen->rows().size()));
    ASSERT_NE(screen->scrollTween(), nullptr);
    // The half-second tween takes the place of the long one, and the 0.8 seconds run below outlast
    // it.
    EXPECT_DOUBLE_EQ(screen->scrollTween()->Duration(), 0.5);
    EXPECT_FALSE(screen->continueButtonUiView->IsVisible());
    world.RunFor(0.8);
    EXPECT_TRUE(screen->continueButtonUiView->IsVisible());
    EXPECT_TRUE(List().scrollRect->enabled());
    // A normalized position of 0 is the bottom of the list and 1 is the top.
    EXPECT_NEAR(List().scrollRect->verticalNormalizedPosition(), 0, 1e-3);
    // The stopped reveal leaves nothing behind that shows Skip again.
    world.RunFor(15);
    EXPECT_FALSE(screen->skipButtonUIView->IsVisible());
}

// An empty answer text means no guess was made. The view then shows a fixed text and hides the
// timer, while the opponent's view next to it shows the guess and its time.
TEST_F(ClassicReplayTest, AnAnswerViewShowsTimedOutForNoGuessAndTheTimeOtherwise) {
    Game({{false, true, "", "Oslo"}});
    Open();
    // Item 0 is the question, so the player's answer is item 1 and the opponent's item 2.
    auto* player = List().items[1]->gameObject()->GetComponent<ChallengeHistoryAnswerUiItem>();
    auto* opponent = List().items[2]->gameObject()->GetComponent<ChallengeHistoryAnswerUiItem>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(player->mainLabel->text(), "TIMED OUT!");
    EXPECT_FALSE(player->timerLabel->gameObject()->activeSelf());
    EXPECT_EQ(player->bgImage->sprite(), player->incorrectBgImage);
    EXPECT_EQ(opponent->mainLabel->text(), "Oslo");
    EXPECT_TRUE(opponent->timerLabel->gameObject()->activeSelf());
    // The opponent's 12000 milliseconds, formatted by FormatTime.
    EXPECT_EQ(opponent->timerLabel->text(), "00:12");
    EXPECT_EQ(opponent->iconImage->sprite(), opponent->correctIcon);
}

// Needs no fixture, because FormatTime is static. 65999 ms is 65 whole seconds and reads "01:05",
// 999 ms has no whole second yet, and a negative time reads as zero.
TEST(ClassicReplayTime, TakenTimeReadsAsMinutesAndSecondsWithTheFractionDropped) {
    struct Case {
        int milliseconds;
        const char* text;
    };
    for (const Case& c : {Case{7500, "00:07"}, Case{0, "00:00"}, Case{999, "00:00"},
                          Case{65999, "01:05"}, Case{-20, "00:00"}}) {
        SCOPED_TRACE(c.milliseconds);
        EXPECT_EQ(ChallengeHistoryAnswerUiItem::FormatTime(c.milliseconds), c.text);
    }
}

TEST_F(ClassicReplayTest, AGameWhosePlayersAreNotFilledInYetShowsThemFromTheDirectory) {
    // As a game made current from a partial record leaves it.
    std::shared_ptr<GameData> game = Game({{true, false, "Paris", "Rome"}}, true);
    // Both users are emptied before Open, so whatever the screen shows later must have been looked
    // up by the screen's own work.
    game->PlayerUserData.reset();
    game->OpponentUserData.reset();
    Open();
    world.RunFor(3);
    ASSERT_TRUE(game->PlayerUserData);
    ASSERT_TRUE(game->OpponentUserData);
    EXPECT_EQ(game->PlayerUserData->id, kPlayerId);
    EXPECT_EQ(game->OpponentUserData->id, "op-1");
    // The header and the answer rows must end up with the very objects stored in the game, so the
    // comparisons are by pointer.
    EXPECT_EQ(screen->playerUiItem->Data, game->PlayerUserData);
    EXPECT_EQ(screen->opponentUiItem->Data, game->OpponentUserData);
    for (const auto& row : screen->rows())
        if (auto* answer = dynamic_cast<const ChallengeHistoryAnswerData*>(row.get())) {
            EXPECT_EQ(answer->UserData,
                      answer->IsPlayer ? game->PlayerUserData : game->OpponentUserData);
        }
}

// A replay has nothing left to decide: Close asks no question, sends no finish request, clears the
// current game and returns to the opener.
TEST_F(ClassicReplayTest, CloseOnAReplayGoesBackWithoutAskingOrFinishing) {
    Game({{true, false}}, true);
    Open();
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Close"));
    EXPECT_TRUE(popups->Of(Action::ShowStarted).empty());
    ASSERT_TRUE(world.RunUntil([&] { return IsCurrent(typeid(OpenerScreen)); }, 10));
    EXPECT_EQ(GameManager::Game(), nullptr);
    EXPECT_EQ(FinishRequests(), 0u);
}

// On a first viewing Close first asks, with the game's time stopped. Only the confirming button
// sends the finish request and leads to the result.
TEST_F(ClassicReplayTest, CloseOnAFirstViewingPausesAndAsksBeforeFinishing) {
    Game({{true, false}, {false, true}});
    server.Script("POST", kFinishPath, ServerAnswer::Json(200, gameJson));
    Open();
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Close"));
    world.RunFrames(2);
    auto shown = popups->Of(Action::ShowStarted);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].templateName, "TwoOptionsRedButtonPopup");
    EXPECT_EQ(shown[0].labels,
              (std::vector<std::string>{
                  "Skip fight",
                  "Do you really want to skip this fight\nand go straight to the result?"}));
    // A time scale of 0 is what halts the reveal. The frames run below still pass, but they must
    // not bring any further row.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The reveal stands still while the question is open.
    const int animated = AnimatedRows();
    world.RunFor(3);
    EXPECT_EQ(AnimatedRows(), animated);

    toolkit::UIPopup* popup = toolkit::UIPopup::VisibleQueuedPopup();
    ASSERT_NE(popup, nullptr);
    // Button 1 is the one that confirms. The time scale must be back at 1 right after the tap,
    // before another frame runs.
    ASSERT_TRUE(testsupport::TapObject(popup->buttons().at(1)->gameObject()));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(world.RunUntil([&] { return IsCurrent(typeid(ChallengeResultScreen)); }, 15));
    EXPECT_EQ(FinishRequests(), 1u);
}

// Back counts as a refusal: the popup goes, time runs again, and the reveal continues from where
// it stopped without a finish request.
TEST_F(ClassicReplayTest, TheBackKeyOnTheSkipQuestionCancelsItAndTheReplayGoesOn) {
    Game({{true, false}, {false, true}});
    Open();
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Close"));
    world.RunFrames(2);
    ASSERT_NE(toolkit::UIPopup::VisibleQueuedPopup(), nullptr);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    const int animated = AnimatedRows();

    toolkit::EventSystem::PressBack();
    world.RunFor(1);
    EXPECT_EQ(toolkit::UIPopup::VisibleQueuedPopup(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The two questions give eight rows, so there are rows left to appear after the pause.
    ASSERT_TRUE(world.RunUntil([&] { return AnimatedRows() > animated; }, 5));
    EXPECT_TRUE(IsCurrent(typeid(ChallengeHistoryScreen)));
    EXPECT_EQ(FinishRequests(), 0u);
}

// Runs the cases of FinishFailures one after another in the same world. In each, Skip and Continue
// trigger the finish, the failure popup appears over the replay, and its second button leads to
// the result or to the home screen.
TEST_F(ClassicReplayTest, AFailedFinishShowsThePopupOfItsKindAndItsActionLeadsOn) {
    for (const testsupport::FinishFailure& c : testsupport::FinishFailures()) {
        SCOPED_TRACE(c.popupName);
        // Requests of the previous case would otherwise be added to this case's count.
        server.ClearRequests();
        Game({{true, false}});
        std::vector<ServerAnswer> answers = c.answers;
        // A case that ends on the result needs a successful answer after its failures, for the
        // retry to receive.
        if (c.landsOnResult)
            answers.push_back(ServerAnswer::Json(200, gameJson));
        server.ScriptSequence("POST", kFinishPath, answers);
        Open();
        // A fresh recorder makes entry 0 the first popup of this case, not one left from an
        // earlier case.
        popups = std::make_unique<testsupport::PopupRecorder>();
        ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Skip"));
        // One second outlasts the half-second scroll after Skip, so Continue is visible when it is
        // tapped.
        world.RunFor(1);
        ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Continue"));
        // The popup follows the finish's answer, however slow the machine.
        ASSERT_TRUE(world.RunUntilPatiently(
            [&] { return !toolkit::UIPopup::VisiblePopups().empty(); }, 10));
        ASSERT_FALSE(popups->Of(Action::ShowStarted).empty());
        EXPECT_NE(popups->Of(Action::ShowStarted)[0].analyticsName.find(c.popupName),
                  std::string::npos)
            << popups->Of(Action::ShowStarted)[0].analyticsName;
        EXPECT_TRUE(IsCurrent(typeid(ChallengeHistoryScreen)));
        // "Go back" or "Try again".
        toolkit::UIPopup* popup = toolkit::UIPopup::VisiblePopups().back();
        ASSERT_TRUE(testsupport::TapObject(popup->buttons().at(1)->gameObject()));
        // Binding a reference is required here, because std::type_info cannot be copied.
        const std::type_info& next =
            c.landsOnResult ? typeid(ChallengeResultScreen) : typeid(HomeScreen);
        ASSERT_TRUE(world.RunUntil([&] { return IsCurrent(next); }, 15));
        EXPECT_EQ(FinishRequests(), c.requests);
        // The result redeems the prize of the same game the next case fights
        // again: its answer must be in before the next case begins.
        world.Settle(3);
    }
}

// The answers hold "&", "%", "=" and "?", characters with a meaning of their own in a link. Left
// unescaped, the "&" in "A&B" would end the body field early.
TEST_F(ClassicReplayTest, TheReportLinkIsAnEscapedMailToTheSupportAddress) {
    Game({{true, false, "A&B", "50% = half?"}}, false, false);
    Open();
    ASSERT_TRUE(testsupport::TapPath(std::string(kScreenPath) + "Skip"));
    world.RunFor(1);
    // Skip has brought out all the rows, and item 3 is the report row of the only question.
    ASSERT_TRUE(testsupport::TapObject(List().items[3]->gameObject()));
    ASSERT_EQ(urls->opened().size(), 1u);
    // The three hex escapes are the UTF-8 bytes of an ellipsis character.
    const std::string body =
        "----- What is wrong with this question? -----\nYour explanation goes here\xE2\x80\xA6\n\n"
        "----- Question details -----\nQuestion: Question 1?\nPlayer answer: A&B\nOpponent answer: "
        "50% = half?";
    // Subject and body are escaped separately, so that the "?", "&" and "=" between the fields
    // keep their meaning.
    EXPECT_EQ(urls->opened()[0], "mailto:" + Constants::SUPPORT_EMAIL() + "?subject=" +
                                     Helper::MyEscapeURL("@ann & co reporting a question") +
                                     "&body=" + Helper::MyEscapeURL(body));
    // This check does not rely on MyEscapeURL, which also built the expected link above.
    EXPECT_EQ(urls->opened()[0].find("A&B"), std::string::npos);
    ASSERT_FALSE(DesignEvents().empty());
    EXPECT_EQ(DesignEvents().back(), "question_report");
}

// Hides the replay in the middle of its scroll and opens it with another game. Rows, items and
// scroll position of the first showing must not carry over to the second.
TEST_F(ClassicReplayTest, ShowingAgainAfterHidingStartsFromAnEmptyListAtTheTop) {
    Game({{true, false}, {false, false}, {true, true}});
    Open();
    // Left while the list scrolls by itself.
    world.RunFor(5);
    ASSERT_NE(screen->scrollTween(), nullptr);
    manager->TryShowObject<OpenerScreen>(true);
    ASSERT_TRUE(world.RunUntil([&] { return IsCurrent(typeid(OpenerScreen)); }, 10));
    // The list is checked after the hiding has had two seconds to finish.
    world.RunFor(2);
    EXPECT_TRUE(List().items.empty());
    EXPECT_TRUE(screen->rows().empty());

    Game({{true, true}, {false, false}, {true, false}});
    Open();
    // Both games give 13 rows, so rows left over from the first would raise this number to 26.
    EXPECT_EQ(List().items.size(), 13u);
    // The first row is due only after a second, and Open returns one frame after the screen
    // becomes current.
    EXPECT_EQ(AnimatedRows(), 0);
    EXPECT_NEAR(List().scrollRect->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ClassicReplayTest, AMissingOutcomeWarnsAndShowsTheInternalErrorYetKeepsTheRowsBeforeIt) {
    std::shared_ptr<GameData> game = Game({{true, false}, {true, true}});
    // Puts the gap at index 1, between two good questions. The first question's four rows must
    // stay and still be revealed, and the question behind the gap must add none.
    game->Outcomes.insert(game->Outcomes.begin() + 1, nullptr);
    testsupport::LogRecorder logs;
    Open();
    EXPECT_TRUE(
        logs.Contains("Error on loading outcomes. Target: ConvertOutcomeToChallengeHistoryDatas"));
    ASSERT_FALSE(popups->Of(Action::ShowStarted).empty());
    EXPECT_NE(popups->Of(Action::ShowStarted)[0].analyticsName.find("internal_error_popup"),
              std::string::npos);
    EXPECT_EQ(List().items.size(), 4u);
    ASSERT_TRUE(world.RunUntil([&] { return AnimatedRows() == 4; }, 10));
}

}  // namespace
