/*
 * Plays a turn on the challenge screen from sign-in to the next screen, against scripted server
 * replies and a world whose time the tests move themselves. Replies have to be scripted before the
 * step that asks for them, so a test signs in, starts a game, scripts, and then opens the screen.
 * From there control goes round one loop: a question is fetched, the countdown runs, a tap posts a
 * guess, and the player state in the reply decides between another question and the end of the
 * turn. Results are read from the screen's labels and timers, the requests the server recorded and
 * the recorded analytics events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/AppManager.h"
#include "json/JsonText.h"
#include "device/AdsConsent.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "game/GameManager.h"
#include "match/AnswerButton.h"
#include "match/AnswersController.h"
#include "match/ChallengeCompleteScreen.h"
#include "match/ChallengeScreen.h"
#include "match/PowerUpButton.h"
#include "match/QuestionController.h"
#include "match/QuestionProgressController.h"
#include "match/TimerAnimator.h"
#include "match/TurnScreensFixture.h"
#include "social/TournamentScreen.h"
#include "game/GameModeScreen.h"
#include "support/LogRecorder.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TimerService.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/HomeScreen.h"

namespace {

using testsupport::ServerAnswer;
using Popup = testsupport::PopupRecorder;

// Adds to the shared fixture the scripts for the question and guess endpoints and short readouts
// of the screen's state. Both script helpers hand out their replies in request order, so the nth
// element answers the nth request.
class ChallengeScreenTest : public TurnScreensFixture {
protected:
    void ScriptQuestions(std::vector<std::string> questions) {
        std::vector<ServerAnswer> answers;
        // The loop variable is a non-const reference so that the string can be moved into the
        // reply; with const the move would quietly turn into a copy.
        for (std::string& question : questions)
            answers.push_back(ServerAnswer::Json(200, std::move(question)));
        server.ScriptSequence("GET", "/games/{id}/question", std::move(answers));
    }
    // Each entry is the player state that one guess reply carries. "guessing" keeps the turn going
    // and leads to the next fetch, while "waiting" ends it, so {"guessing", "waiting"} scripts a
    // turn of two questions.
    void ScriptGuesses(const std::vector<std::string>& playerStates) {
        std::vector<ServerAnswer> answers;
        for (const std::string& state : playerStates)
            answers.push_back(ServerAnswer::Json(200, GameJson(state).dump()));
        server.ScriptSequence("POST", "/games/{id}/guess", std::move(answers));
    }
    // A failing ASSERT here returns from this helper alone and the calling test carries on. The
    // half second afterwards gives the click and whatever it sets off time to take effect before
    // the caller looks.
    void TapPopupButton(toolkit::UIPopup* popup, const std::string& button) {
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetButton(button), nullptr) << button;
        testsupport::TapObject(popup->GetButton(button)->gameObject());
        world.RunFor(0.5);
    }
    std::string ProgressText() const { return screen->_progressController->_progressorText->text(); }
    std::string ClockText() const { return screen->_timerAnimator->_label->text(); }
    // The countdown runs in loops of one second, so the loops that remain are the whole seconds
    // left.
    int SecondsLeft() const { return screen->countdownTimer()->remainingLoops(); }
};

// The numbers in QuestionJson(1, 2) are the question's place and the turn's length, which the
// progress label shows as 1/2. The first guess reply keeps the player guessing and the second
// moves them to waiting, which has to close the turn.
TEST_F(ChallengeScreenTest, ATurnFetchesEachQuestionSendsEachGuessAndEndsOnTheTurnDoneScreen) {
    SignIn();
    StartGame();
    ScriptQuestions({QuestionJson(1, 2), QuestionJson(2, 2)});
    ScriptGuesses({"guessing", "waiting"});
    OpenQuestionScreen();

    EXPECT_EQ(screen->_questionController->_questionLabel->text(), "Question number 1?");
    // Buttons count from 0 but the answer texts and option ids from 1, so button 2 shows "Answer
    // 1.3" and is sent as q1-o3.
    EXPECT_EQ(screen->_answersControllers->Buttons()[2]->text(), "Answer 1.3");
    EXPECT_EQ(ProgressText(), "Question 1/2");
    EXPECT_EQ(ClockText(), "00:20");
    EXPECT_EQ(screen->_powerUpButtons[0]->currentValue(), 1);  // the game's limit, not the wallet's 5
    ASSERT_EQ(notifications->pending().size(), 1u);
    EXPECT_EQ(notifications->pending()[0].content.title, "It's still your turn!");
    EXPECT_EQ(notifications->pending()[0].content.body,
              "You still need to answer a few questions to finish your turn. Hurry up!");
    // The fire time is a point on the system clock, so the current time is taken off to get the
    // lead of about 10 seconds. The tolerance covers the real time spent between scheduling and
    // this line.
    const auto lead = notifications->pending()[0].fireTime - std::chrono::system_clock::now();
    EXPECT_NEAR(std::chrono::duration<double>(lead).count(), 10, 1.5);

    // Waiting 2.5 seconds before the tap makes the expected time taken 2500 ms; the margin of 400
    // allows for the frames run around it.
    world.RunFor(2.5);
    TapAnswer(2);
    // The guess is sent asynchronously, so the world has to run until the server has recorded it
    // before its body can be read.
    ASSERT_TRUE(world.RunUntil([&] { return Requests("POST", "/games/g1/guess").size() == 1; }));
    const Json guess = Json::parse(Requests("POST", "/games/g1/guess")[0].body);
    EXPECT_EQ(guess.at("question_id"), "q1");
    EXPECT_EQ(guess.at("option_id"), "q1-o3");
    EXPECT_NEAR(guess.at("time_taken_to_guess").get<int>(), 2500, 400);

    ASSERT_TRUE(WaitForQuestion(2));
    EXPECT_EQ(ProgressText(), "Question 2/2");
    TapAnswer(0);
    ASSERT_TRUE(RunUntilCurrent<ChallengeCompleteScreen>());

    // One fetch for each question: the "waiting" reply to the second guess must not set off a
    // third.
    EXPECT_EQ(Requests("GET", "/games/g1/question").size(), 2u);
    // The last guess moves the player out of guessing: the game manager answers
    // NotAvailable and the state change closes the turn.
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"Start:1", "Complete:1", "Start:2"}));
    const std::vector<std::string> design = DesignEvents();
    EXPECT_NE(std::find(design.begin(), design.end(), "challenge_screen:question_2"), design.end());
    ASSERT_EQ(facebook->appEvents().size(), 1u);
    EXPECT_EQ(facebook->appEvents()[0].name, "challenge_completed");
    EXPECT_EQ(facebook->appEvents()[0].parameters.at("id"), kGameId);
    // Question 2 had time left when it was answered, so a timer that outlived the turn would still
    // be running here and could go on to report a timeout.
    EXPECT_FALSE(toolkit::TimerService::Instance().IsRunning(screen->countdownTimer()));
}

// 4.9996 seconds are 4999.6 ms. Cutting off the fraction gives 4999 where rounding to nearest
// would give 5000, so the test tells the two apart.
TEST_F(ChallengeScreenTest, TheTimeTakenIsSentInWholeMillisecondsRoundedDown) {
    SignIn();
    StartGame();
    ScriptQuestions({QuestionJson(1, 3)});
    ScriptGuesses({"guessing"});
    OpenQuestionScreen();
    // Move the countdown on to exactly 4.9996 seconds.
    world.RunFrames(1, 4.9996 - screen->countdownTimer()->elapsed());
    // The tap follows the single long frame directly, with no waiting in between, because further
    // frames would move the countdown off the chosen value.
    TapAnswer(1);
    ASSERT_TRUE(world.RunUntil([&] { return !Requests("POST", "/games/g1/guess").empty(); }));
    EXPECT_EQ(Json::parse(Requests("POST", "/games/g1/guess")[0].body).at("time_taken_to_guess"), 4999);
}

// Follows one 20-second question down to zero without an answer. The thresholds are 10 seconds
// left for the first power-up and 5 for the second, and the vibrations belong to the last five
// seconds.
TEST_F(ChallengeScreenTest, TheCountdownPulsesThePowerUpsWarnsInTheLastSecondsAndEndsInTheTimeIsUpNotice) {
    SignIn();
    StartGame();
    ScriptQuestions({QuestionJson(1, 3, 20), QuestionJson(2, 3, 20)});
    OpenQuestionScreen();
    PowerUpButton* fiftyFifty = screen->_powerUpButtons[0].get();
    PowerUpButton* timeExtension = screen->_powerUpButtons[1].get();

    // Looking at 11 and again at 10 pins the threshold from both sides: a pulse that began a
    // second early would fail the first check, one that began late the second.
    world.RunUntil([&] { return SecondsLeft() == 11; }, 20);
    EXPECT_FALSE(fiftyFifty->IsLoopAnimationActive());
    world.RunUntil([&] { return SecondsLeft() == 10; }, 2);
    EXPECT_TRUE(fiftyFifty->IsLoopAnimationActive());
    EXPECT_FALSE(timeExtension->IsLoopAnimationActive());
    EXPECT_TRUE(haptics->pulses().empty());
    world.RunUntil([&] { return SecondsLeft() == 5; }, 6);
    EXPECT_TRUE(timeExtension->IsLoopAnimationActive());
    world.RunUntil([&] { return SecondsLeft() == 0; }, 6);
    // The short extra run lets the end of the countdown bring up its notice before the checks
    // below.
    world.RunFor(0.3);

    // Five pulses between 5 seconds left and 0, one for each second. None had come by 10, as
    // checked above.
    EXPECT_EQ(haptics->pulses(), std::vector<std::string>(5, "nope"));
    EXPECT_TRUE(screen->_timeIsUpPopup->IsVisible());
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"Start:1", "Fail:1"}));
    // Running out of time counts as a failed question on the device but posts no guess.
    EXPECT_TRUE(Requests("POST", "/games/g1/guess").empty());
    world.RunFor(1.5);
    EXPECT_FALSE(timeExtension->IsLoopAnimationActive());  // settled at the end of its loop

    // The next question is fetched once the notice is confirmed, although no guess was posted for
    // the first.
    TapPopupButton(screen->_timeIsUpPopup.get(), "continue");
    ASSERT_TRUE(WaitForQuestion(2));
    const std::vector<std::string> design = DesignEvents();
    EXPECT_NE(std::find(design.begin(), design.end(), "challenge_screen:time_is_up_popup"), design.end());
    EXPECT_NE(std::find(design.begin(), design.end(), "challenge_screen:time_is_up_popup:continue"),
              design.end());
}

// The question lasts 6 seconds, so a run of 7 covers the whole warning stretch and the end. Losing
// the focus silences the vibration only; the countdown goes on and still brings the notice.
TEST_F(ChallengeScreenTest, WithoutTheFocusTheLastSecondsDoNotVibrate) {
    SignIn();
    StartGame();
    ScriptQuestions({QuestionJson(1, 3, 6)});
    OpenQuestionScreen();
    world.world().SetApplicationFocus(false);
    world.RunFor(7);
    EXPECT_TRUE(haptics->pulses().empty());
    EXPECT_TRUE(screen->_timeIsUpPopup->IsVisible());
}

// Pausing stores a time stamp and resuming charges the time since then to the countdown. With 18
// seconds left, 5.4 seconds away leave 12.6, shown as 13, while 30 seconds away use up everything
// and lead to the notice.
TEST_F(ChallengeScreenTest, TimeSpentInTheBackgroundComesOffTheCountdown) {
    struct Case {
        double secondsAway;
        int secondsLeftAfter;  // -1: the time-is-up notice
    };
    for (const Case c : {Case{5.4, 13}, Case{30, -1}}) {
        SCOPED_TRACE(c.secondsAway);
        SignIn();
        StartGame();
        ScriptQuestions({QuestionJson(1, 3, 20)});
        OpenQuestionScreen();
        // Both cases leave from a running countdown at 18, so the expected numbers follow from 18
        // and not from the full 20.
        world.RunUntil([&] { return SecondsLeft() == 18; }, 5);
        auto& store = device::Services::Get<device::SaveGameStore>();

        world.world().SetApplicationPaused(true);
        ASSERT_TRUE(store.Exists(ChallengeScreen::TIME_TICKS_KEY));
        // The phone's clock moved on while the app was away.
        const auto saved = std::stoll(*store.Load(ChallengeScreen::TIME_TICKS_KEY));
        // The stamp counts 10,000,000 units to a second. Moving it back by 5.4 seconds, or
        // 54,000,000 units, looks like a longer absence to the resume code, so the test need not
        // really wait.
        store.Save(ChallengeScreen::TIME_TICKS_KEY,
                   std::to_string(saved - static_cast<long long>(c.secondsAway * 10'000'000)));
        world.world().SetApplicationPaused(false);
        world.RunFrames(2);

        if (c.secondsLeftAfter < 0) {
            EXPECT_EQ(SecondsLeft(), 0);
            EXPECT_TRUE(screen->_timeIsUpPopup->IsVisible());
        } else {
            EXPECT_EQ(SecondsLeft(), c.secondsLeftAfter);
            // The clock on the screen has a timer of its own beside the countdown. Both have to be
            // set forward, or the display would drift from the time that decides the question.
            EXPECT_EQ(screen->_timerAnimator->timer()->remainingLoops(), c.secondsLeftAfter);
        }
        EXPECT_TRUE(store.Exists(ChallengeScreen::TIME_TICKS_KEY));  // until the next show
        // Going home ends the turn's screen and has to clear the stamp, so that the next case does
        // not begin with an old one.
        manager->TryShowObject<HomeScreen>(true);
        ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
        world.RunFor(1);
        EXPECT_FALSE(store.Exists(ChallengeScreen::TIME_TICKS_KEY));
    }
}

// A game whose player is "waiting" has no question to offer, so opening the screen must stop at
// the popup before it asks the server for one.
TEST_F(ChallengeScreenTest, AGameThatIsNotThePlayersTurnLeadsHomeThroughTheInternalErrorPopup) {
    SignIn();
    StartGame("waiting");
    // False is passed where question 1 is not expected to appear straight away, as here, where a
    // popup takes its place.
    OpenQuestionScreen(false);
    toolkit::UIPopup* popup = VisiblePopup("TwoOptionsRedButtonPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->labelsTexts().at(0), "Whoops!");
    EXPECT_TRUE(Requests("GET", "/games/g1/question").empty());
    TapPopupButton(popup, "back");
    // Leaving through the popup also drops the current game, so home does not start with one that
    // cannot be played.
    EXPECT_EQ(GameManager::Game(), nullptr);
    EXPECT_TRUE(RunUntilCurrent<HomeScreen>());
}

// The reply to a guess may keep the player guessing or finish the turn. "opponent_forfeited" is
// neither, so the screen logs it, shows the internal error popup and gives the game up.
TEST_F(ChallengeScreenTest, AnUnexpectedPlayerStateDuringTheTurnIsAnInternalErrorThatClearsTheGame) {
    SignIn();
    StartGame();
    ScriptQuestions({QuestionJson(1, 3)});
    ScriptGuesses({"opponent_forfeited"});
    OpenQuestionScreen();
    testsupport::LogRecorder logs;
    TapAnswer(0);
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("TwoOptionsRedButtonPopup") != nullptr; }));
    EXPECT_TRUE(logs.Contains(
        "Invalid state change. Player state couldn't change to <opponent_forfeited> during challenge process!"));
    TapPopupButton(VisiblePopup("TwoOptionsRedButtonPopup"), "back");
    EXPECT_EQ(GameManager::Game(), nullptr);
    EXPECT_TRUE(RunUntilCurrent<HomeScreen>());
}

// The refusal is not shown as an error: the question is booked as failed and the screen asks for
// the next one. That fetch is refused too, the game is loaded again, and its new state "fighting"
// leads to the game mode screen.
TEST_F(ChallengeScreenTest, ARefusedGuessFailsTheQuestionAndTheNextFetchEndsTheTurn) {
    SignIn();
    StartGame();
    ScriptQuestions({QuestionJson(3, 3)});
    server.Script("POST", "/games/{id}/guess",
                  ServerAnswer::Json(400, R"({"error": "guessed_too_slow", "message": "late"})"));
    // This turn resumes at question 3 of 3, so question 1 will not come and the wait for question
    // 3 is made separately below.
    OpenQuestionScreen(false);
    ASSERT_TRUE(WaitForQuestion(3));
    // The server has no question left and reloads the game as decided.
    server.Script("GET", "/games/{id}/question",
                  ServerAnswer::Json(400, R"({"error": "no_questions_to_guess", "message": "done"})"));
    server.Script("GET", "/games/{id}", ServerAnswer::Json(200, GameJson("fighting").dump()));
    // One tap sets off the guess, the fetch and the reload in a row, so all three replies have to
    // be scripted by now.
    TapAnswer(1);
    ASSERT_TRUE(RunUntilCurrent<GameModeScreen>());
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"Start:3", "Fail:3"}));
    // The first fetch brought question 3 and the second found none left; after that the screen
    // must stop asking.
    EXPECT_EQ(Requests("GET", "/games/g1/question").size(), 2u);
}

// The first reply drops the connection and the second delivers question 1, so the question can
// only appear if the retry button really sends a new request.
TEST_F(ChallengeScreenTest, AQuestionThatCannotBeFetchedOffersQuitAndTryAgain) {
    SignIn();
    StartGame();
    ServerAnswer dropped;
    dropped.dropConnection = true;
    server.ScriptSequence("GET", "/games/{id}/question",
                          {dropped, ServerAnswer::Json(200, QuestionJson(1, 3))});
    OpenQuestionScreen(false);
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("TwoOptionsRedButtonPopup") != nullptr; }));
    toolkit::UIPopup* popup = VisiblePopup("TwoOptionsRedButtonPopup");
    EXPECT_EQ(popup->labelsTexts().at(0), "Connection issue");
    EXPECT_EQ(popup->GetButton("quit")->labelText(), "Quit");
    EXPECT_EQ(popup->GetButton("retry")->labelText(), "Try again");
    TapPopupButton(popup, "retry");
    EXPECT_TRUE(WaitForQuestion(1));
}

// The warning needs two things at once: the player does not own the game and the opponent is not a
// bot. The second case breaks the first condition and the third breaks the other, and both get the
// plain question.
TEST_F(ChallengeScreenTest, ResignWarnsOfTheLeaguePointsOnlyInAHumanOpponentsGameAndForfeitsToHome) {
    struct Case {
        bool playerOwnsGame;
        bool opponentIsBot;
        const char* challengeType;
        bool warns;
    };
    for (const Case c : {Case{false, false, "friend", true}, Case{true, false, "friend", false},
                         Case{false, true, "tournament", false}}) {
        SCOPED_TRACE(std::string(c.challengeType) + (c.playerOwnsGame ? " owned" : " challenged"));
        SignIn();
        StartGame("guessing", c.playerOwnsGame, c.opponentIsBot, c.challengeType);
        // Each pass scripts its own replies before opening the screen; the forfeit reply repeats
        // the case's owner and type so that it matches the game just started.
        ScriptQuestions({QuestionJson(1, 3)});
        server.Script("POST", "/games/{id}/forfeit",
                      ServerAnswer::Json(200, GameJson("forfeited", c.playerOwnsGame, c.challengeType).dump()));
        OpenQuestionScreen();

        screen->TryQuitGame();
        ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("TwoOptionsRedButtonPopup") != nullptr; }));
        // The popup is given time to settle and is then looked up again, so the pointer used below
        // is one that is still visible after the wait.
        world.Settle(0.5);
        toolkit::UIPopup* popup = VisiblePopup("TwoOptionsRedButtonPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->labelsTexts().at(0), "Notice");
        EXPECT_EQ(popup->labelsTexts().at(1),
                  c.warns ? "Are you sure you want to resign?\n<b>Resign will cost you 500 league points</b>"
                          : "Are you sure you want to resign?");
        EXPECT_EQ(popup->analyticsName(), "challenge_screen:resign_popup");
        EXPECT_EQ(popup->GetButton("continue")->labelText(), "Continue");
        EXPECT_EQ(popup->GetButton("resign")->labelText(), "Resign");
        TapPopupButton(popup, "resign");

        // Where a resigned game leads depends on where it came from: a tournament game returns to
        // the tournament screen, a friend's game goes home.
        if (std::string(c.challengeType) == "tournament")
            ASSERT_TRUE(RunUntilCurrent<TournamentScreen>());
        else
            ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
        EXPECT_EQ(GameManager::Game(), nullptr);
        const std::vector<std::string> design = DesignEvents();
        EXPECT_NE(std::find(design.begin(), design.end(), "challenge_screen:forfet_challenge:g1"), design.end());
        // What the next screen asked for is in before the next case begins.
        ASSERT_TRUE(world.RunUntilAnswered());
        // The recorded requests are emptied because the next pass uses the same server and would
        // otherwise find this one's among its own.
        server.ClearRequests();
    }
}

// The ad is scripted to stay open, so it cannot end by itself and the test decides when its state
// changes. The challenge screen has to remain current until the ad reports that it is closed.
TEST_F(ChallengeScreenTest, AfterAForfeitTheScreenWaitsForTheInterstitialToEndButNotForTheAdRemovalOffer) {
    SignIn();
    StartGame();
    ScriptQuestions({QuestionJson(1, 3)});
    server.Script("POST", "/games/{id}/forfeit", ServerAnswer::Json(200, GameJson("forfeited").dump()));
    mediation->interstitialShow = device::ScriptedAdMediation::Show::Stays;
    OpenQuestionScreen();
    screen->TryQuitGame();
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("TwoOptionsRedButtonPopup") != nullptr; }));
    TapPopupButton(VisiblePopup("TwoOptionsRedButtonPopup"), "resign");
    ASSERT_TRUE(world.RunUntil([&] { return mediation->Count("ShowInterstitial:EndOfTurn") == 1; }));
    // A further second with the ad still up shows that the screen is really waiting and has not
    // merely been slow to change.
    world.RunFor(1);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), screen);

    // OnAppHold is a change of state but not an end, so it must not release the screen; Closed,
    // sent below, must.
    AdsManager::OnInterstitialAdStateChange.Invoke(AdsManager::AdResult::OnAppHold);
    world.RunFor(1);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), screen);
    AdsManager::OnInterstitialAdStateChange.Invoke(AdsManager::AdResult::Closed);
    EXPECT_TRUE(RunUntilCurrent<HomeScreen>());
}

// The popup is as tall as its text and buttons need: the text is whole and no
// wide empty band parts it from the buttons.
void ExpectFittedToItsText(toolkit::UIPopup* popup) {
    toolkit::Text* text = popup->GetLabelText(0);
    ASSERT_NE(text, nullptr);
    // Gives the highest world y among an object's four corners, starting from a value far below
    // any layout so that the first corner replaces it.
    auto top = [](engine::GameObject* go) {
        float y = -1e9f;
        for (const auto& corner : toolkit::RectTransform::Of(go)->GetWorldCorners())
            y = std::max(y, corner.y);
        return y;
    };
    const toolkit::RectTransform* label = toolkit::RectTransform::Of(text->gameObject());
    // The height is asked for at the label's actual width, because the width decides where lines
    // wrap. It is then taken off a world position, which works as long as label and world share
    // one scale.
    const float textHeight = text->GetPreferredValues(label->rect().width).y;
    const float textBottom = top(text->gameObject()) - textHeight;
    float buttonsTop = -1e9f;
    for (toolkit::UIButton* button : popup->buttons())
        buttonsTop = std::max(buttonsTop, top(button->gameObject()));
    // A text bottom at 100 over buttons at 60 leaves a gap of 40 and passes. A gap of 90 is the
    // empty band the test refuses, and a negative one means that text runs into the buttons. The
    // last check keeps the text from sticking out at the top.
    EXPECT_GE(textBottom, buttonsTop);
    EXPECT_LE(textBottom - buttonsTop, 80.0f);
    EXPECT_LE(top(text->gameObject()), top(popup->containerRect()->gameObject()));
}

// Signing in with personalized ads off brings up the prompt, and the first fetch is held back
// until it is answered. Accepting has to reach the server, the local user and the consent store
// alike.
TEST_F(ChallengeScreenTest, ThePersonalizedAdsPromptStoresTheChoiceBeforeTheTurnStarts) {
    SignIn(5, 5, /*personalizedAds=*/false);
    StartGame();
    ScriptQuestions({QuestionJson(1, 3)});
    OpenQuestionScreen(false);
    toolkit::UIPopup* prompt = VisiblePopup("IDFAPopup");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetButton("accept")->labelText(), "Accept");
    EXPECT_EQ(prompt->GetButton("random_ads_only")->labelText(), "Random ads only");
    EXPECT_TRUE(Requests("GET", "/games/g1/question").empty());
    ExpectFittedToItsText(prompt);

    TapPopupButton(prompt, "accept");
    ASSERT_TRUE(WaitForQuestion(1));
    const auto patches = Requests("PATCH", "/users/me-1");
    ASSERT_EQ(patches.size(), 1u);
    // The whole body is compared, so the update may carry this one field and nothing else of the
    // user.
    EXPECT_EQ(Json::parse(patches[0].body), Json({{"personalized_ads", true}}));
    EXPECT_TRUE(player->user->personalized_ads);
    EXPECT_TRUE(device::Services::Get<device::AdsConsent>().IsGranted());
    // A stored choice raises the counter to 1; after the failed update tested further down it
    // stays at 0.
    EXPECT_EQ(AppManager::PersonalizedAdsPopupCounter(), 1);
    const std::vector<std::string> design = DesignEvents();
    for (const char* event : {"challenge_screen:personalized_ads_popup", "challenge_screen:personalized_ads_on",
                              "challenge_screen:ads_popup:personalized_ads:on"})
        EXPECT_NE(std::find(design.begin(), design.end(), event), design.end()) << event;
}

// Each of these popups only goes away through its buttons, which carry the turn
// on; the back key leaving the turn without them would strand the player.
TEST_F(ChallengeScreenTest, TheBackKeyLeavesOpenThePopupsThatCarryTheTurnOn) {
    // Two fifty-fifties are few enough to bring up the running-low dialog, so this one turn passes
    // through all three popups in their order: ads prompt, low stock, time is up.
    SignIn(/*fiftyFifties=*/2, /*timeExtensions=*/5, /*personalizedAds=*/false);
    StartGame();
    ScriptQuestions({QuestionJson(1, 3, 20), QuestionJson(2, 3, 20)});
    OpenQuestionScreen(false);
    // The name goes into the trace because three popups share this check. After the key, half a
    // second is run so that a popup that had begun to close would be gone when it is looked at.
    const auto pressBack = [&](toolkit::UIPopup* popup, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsVisible());
        toolkit::EventSystem::PressBack();
        world.RunFor(0.5);
        EXPECT_TRUE(popup->IsVisible());
    };

    pressBack(VisiblePopup("IDFAPopup"), "personalized ads prompt");
    EXPECT_TRUE(Requests("GET", "/games/g1/question").empty());
    TapPopupButton(VisiblePopup("IDFAPopup"), "random_ads_only");
    ASSERT_TRUE(world.RunUntil([&] { return screen->_powerUpPopup->IsVisible(); }, 5));

    pressBack(screen->_powerUpPopup.get(), "running-low dialog");
    // Both dialogs come ahead of the first question, so closing the ads prompt alone must not have
    // started the turn.
    EXPECT_TRUE(Requests("GET", "/games/g1/question").empty());
    TapPopupButton(screen->_powerUpPopup.get(), "play");
    ASSERT_TRUE(WaitForQuestion(1));

    // Nobody answers the 20-second question, so the notice must come well inside the limit of 30.
    ASSERT_TRUE(world.RunUntil([&] { return screen->_timeIsUpPopup->IsVisible(); }, 30));
    pressBack(screen->_timeIsUpPopup.get(), "time-is-up notice");
    TapPopupButton(screen->_timeIsUpPopup.get(), "continue");
    EXPECT_TRUE(WaitForQuestion(2));
}

// The server refuses the update, yet the turn goes ahead, since the ads setting must not cost the
// player a game. Nothing is stored locally either, so the device does not disagree with the
// server.
TEST_F(ChallengeScreenTest, AFailedPersonalizedAdsUpdateStartsTheTurnWithTheSettingAsItWas) {
    SignIn(5, 5, /*personalizedAds=*/false);
    StartGame();
    ScriptQuestions({QuestionJson(1, 3)});
    server.Script("PATCH", "/users/{id}", ServerAnswer::Json(422, R"({"error": "invalid"})"));
    OpenQuestionScreen(false);
    TapPopupButton(VisiblePopup("IDFAPopup"), "random_ads_only");
    ASSERT_TRUE(WaitForQuestion(1));
    EXPECT_FALSE(player->user->personalized_ads);
    // The consent is an optional, and no value means that no choice is on record, which is
    // different from a stored refusal.
    EXPECT_FALSE(device::Services::Get<device::AdsConsent>().granted().has_value());
    EXPECT_EQ(AppManager::PersonalizedAdsPopupCounter(), 0);
}

}  // namespace
