/*
 * Plays turns against scripted server replies and checks what a power-up does to the question on
 * screen, the wallet, the two clocks, the reminder and the analytics. A reply is scripted before
 * the tap that asks for it; a held one keeps the request in flight until the test opens it. The
 * screen's request flag is false both before and after a request, so waits pair it with a sign
 * that the server was reached. Tests that play several turns end each with LeaveTurn. The last
 * test covers the button's skeletal pulse alone, without a server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/AppManager.h"
#include "json/JsonText.h"
#include "economy/ShopScreen.h"
#include "game/GameManager.h"
#include "match/AnswerButton.h"
#include "match/AnswersController.h"
#include "match/ChallengeScreen.h"
#include "match/PowerUpButton.h"
#include "match/TimerAnimator.h"
#include "match/TurnScreensFixture.h"
#include "support/LogRecorder.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/AnimationState.h"
#include "toolkit/Graphic.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SkeletonData.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/TrackEntry.h"
#include "toolkit/Text.h"
#include "toolkit/TimerService.h"
#include "toolkit/Toggle.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/HomeScreen.h"

namespace {

using testsupport::ServerAnswer;

class PowerUpTest : public TurnScreensFixture {
protected:
    // Signs in, starts the game and waits for the first question.
    void StartTurn(int fiftyFifties, int timeExtensions, const std::string& question) {
        // The two numbers are the wallet's stock; how many may still be used on the question comes
        // separately, in the question's JSON.
        SignIn(fiftyFifties, timeExtensions);
        StartGame();
        server.Script("GET", "/games/{id}/question", ServerAnswer::Json(200, question));
        OpenQuestionScreen();
    }
    // The buttons are told apart by position alone: 0 is the fifty-fifty and 1 the time extension.
    PowerUpButton* FiftyFifty() const { return screen->_powerUpButtons[0].get(); }
    PowerUpButton* TimeExtension() const { return screen->_powerUpButtons[1].get(); }
    void Tap(PowerUpButton* button) { ASSERT_TRUE(testsupport::TapObject(button->gameObject())); }
    std::vector<testsupport::ReceivedRequest> PowerUpRequests(const char* kind) const {
        return server.RequestsTo("POST", std::string("/games/g1/powerup/") + kind);
    }
    // The countdown loops once a second, so its remaining loops are the seconds left: 23 loops
    // read 00:23.
    int SecondsLeft() const { return screen->countdownTimer()->remainingLoops(); }
    // Ends the visit, so that the next case opens the screen afresh.
    void LeaveTurn() {
        // Going home first takes the turn off the screen before its game is set to null. Clearing
        // the requests lets the next case count its own from zero.
        manager->TryShowObject<HomeScreen>(true);
        ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
        world.RunFor(1);
        GameManager::set_Game(nullptr);
        server.ClearRequests();
    }
};

// The button shows the smaller of the question's limit and the wallet's stock: min(1, 5) = 1
// before the tap and min(0, 4) = 0 after it.
TEST_F(PowerUpTest, AGrantedFiftyFiftyDisablesTheFlaggedAnswersAndTakesOneFromTheWallet) {
    StartTurn(5, 5, QuestionJson(1, 3, 20, /*fiftyFiftiesLeft=*/1, /*timeExtensionsLeft=*/1));
    EXPECT_EQ(FiftyFifty()->currentValue(), 1);
    EXPECT_EQ(FiftyFifty()->_label->text(), "x1");
    // The reply is the same question with none left and flags on options 1 and 3. Option 0 is
    // flagged false and option 2 not at all; both have to stay normal.
    Json reply = Json::parse(QuestionJson(1, 3, 20, 0, 1));
    reply["options"][1]["incorrect"] = true;
    reply["options"][3]["incorrect"] = true;
    reply["options"][0]["incorrect"] = false;
    server.Script("POST", "/games/{id}/powerup/{kind}", ServerAnswer::Json(200, reply.dump()));

    Tap(FiftyFifty());
    ASSERT_TRUE(world.RunUntil([&] { return !screen->powerUpUseWasRequested() && !PowerUpRequests("fifty_fifty").empty(); }));
    world.RunFrames(2);

    EXPECT_EQ(Json::parse(PowerUpRequests("fifty_fifty")[0].body), Json({{"question_id", "q1"}}));
    const std::vector<AnswerButton*>& answers = screen->_answersControllers->Buttons();
    std::vector<AnswerButton::State> states;
    for (AnswerButton* answer : answers)
        states.push_back(answer->ButtonState);
    using S = AnswerButton::State;
    EXPECT_EQ(states, (std::vector<S>{S::Normal, S::Incorrect, S::Normal, S::Incorrect}));
    EXPECT_FALSE(answers[1]->interactable());
    EXPECT_EQ(player->Currencies()->fifty_fifties, 4);
    EXPECT_EQ(player->Currencies()->time_extensions, 5);
    EXPECT_FALSE(FiftyFifty()->IsInteractable());
    // Using one power-up closes both buttons for this question, though the time extension is still
    // in stock.
    EXPECT_FALSE(TimeExtension()->IsInteractable());
    EXPECT_EQ(FiftyFifty()->currentValue(), 0);
    EXPECT_FALSE(screen->countdownTimer()->paused());
    EXPECT_TRUE(HasDesignEvent("challenge_screen:power_up_used:fifty_fifties"));
    const auto resources = sent.gameplayAnalytics->Named("resource");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].at("flow"), "Sink");
    EXPECT_EQ(resources[0].at("currency"), "FiftyFifties");
    EXPECT_EQ(resources[0].at("item_type"), "PowerUpUsed");
    EXPECT_EQ(resources[0].at("item_id"), "fifty_fifties");
}

TEST_F(PowerUpTest, AGrantedTimeExtensionLengthensBothClocksAndMovesTheReminder) {
    StartTurn(5, 5, QuestionJson(1, 3, 20, 1, 2));
    server.Script("POST", "/games/{id}/powerup/{kind}", ServerAnswer::Json(200, R"({"extra_time": 15})"));
    // At 8 seconds left the 15 granted make 23, which both clocks must show.
    world.RunUntil([&] { return SecondsLeft() == 8; }, 15);
    // Read before the tap, since the extension replaces the reminder and with it the id.
    const std::string firstReminder = screen->localNotificationId();

    Tap(TimeExtension());
    ASSERT_TRUE(world.RunUntil([&] { return !screen->powerUpUseWasRequested() && !PowerUpRequests("time_extension").empty(); }));

    EXPECT_EQ(SecondsLeft(), 23);
    EXPECT_EQ(screen->_timerAnimator->timer()->remainingLoops(), 23);
    EXPECT_EQ(screen->_timerAnimator->_label->text(), "00:23");
    // The old reminder is cancelled by its id first and then the rest, and exactly one new one is
    // left pending.
    EXPECT_EQ(notifications->cancellations(), (std::vector<std::string>{"cancel:" + firstReminder, "cancel_all"}));
    ASSERT_EQ(notifications->pending().size(), 1u);
    const auto lead = notifications->pending()[0].fireTime - std::chrono::system_clock::now();
    // The reminder's time is compared with the real clock, hence the wide tolerance: a lead of 3.5
    // to 6.5 seconds passes.
    EXPECT_NEAR(std::chrono::duration<double>(lead).count(), 5, 1.5);
    EXPECT_EQ(player->Currencies()->time_extensions, 4);
    EXPECT_EQ(TimeExtension()->currentValue(), 2);  // min(limit 2, stock 4)
    EXPECT_FALSE(TimeExtension()->IsInteractable());
    EXPECT_TRUE(HasDesignEvent("challenge_screen:power_up_used:time_extensions"));
}

TEST_F(PowerUpTest, WhileARequestIsPendingTheClocksStandAndASecondTapIsIgnored) {
    StartTurn(5, 5, QuestionJson(1, 3, 20, 2, 2));
    auto reply = server.ScriptHeld("POST", "/games/{id}/powerup/{kind}",
                                   ServerAnswer::Json(200, R"({"extra_time": 10})"));
    const int before = SecondsLeft();

    Tap(TimeExtension());
    // Calls the handler itself, past any check the button makes, so the refusal has to come from
    // the screen.
    screen->PowerUpButtonHandler(FiftyFifty());  // a tap that got through anyway
    ASSERT_TRUE(world.RunUntil([&] { return reply->waiting() == 1; }));
    world.RunFor(3);
    EXPECT_EQ(SecondsLeft(), before);  // paused all along: the answer is held
    EXPECT_TRUE(screen->powerUpUseWasRequested());
    reply->Open();
    ASSERT_TRUE(world.RunUntil([&] { return !screen->powerUpUseWasRequested(); }));
    EXPECT_EQ(PowerUpRequests("time_extension").size(), 1u);
    EXPECT_TRUE(PowerUpRequests("fifty_fifty").empty());
    // The 3 seconds spent waiting cost nothing: the count goes from its value before the tap
    // straight to 10 more.
    EXPECT_EQ(SecondsLeft(), before + 10);
}

// The player answers while the power-up request is on its way; its reply
// then finds the next question on screen, or the question's clock removed.
TEST_F(PowerUpTest, AReplyForAQuestionThatHasGoneChangesOnlyTheWallet) {
    // The two kinds go stale differently: a late fifty-fifty carries a whole question, with limits
    // and flags that could overwrite the new one, and a late extension only seconds that could be
    // added to its clock.
    for (const bool fiftyFifty : {true, false}) {
        SCOPED_TRACE(fiftyFifty ? "fifty-fifty" : "time extension");
        StartTurn(5, 5, QuestionJson(1, 3, 20, 2, 2));
        server.Script("POST", "/games/{id}/guess", ServerAnswer::Json(200, GameJson("guessing").dump()));
        server.Script("GET", "/games/{id}/question", ServerAnswer::Json(200, QuestionJson(2, 3, 20, 2, 2)));
        // The late reply differs from question 2 in its limits, 1 against 2, and in two flagged
        // options. If it were applied, the checks below would see it.
        Json late = Json::parse(QuestionJson(1, 3, 20, 1, 1));
        late["options"][1]["incorrect"] = true;
        late["options"][3]["incorrect"] = true;
        auto reply = server.ScriptHeld("POST", "/games/{id}/powerup/{kind}",
                                       ServerAnswer::Json(200, fiftyFifty ? late.dump() : R"({"extra_time": 15})"));
        Tap(fiftyFifty ? FiftyFifty() : TimeExtension());
        ASSERT_TRUE(world.RunUntil([&] { return reply->waiting() == 1; }));
        TapAnswer(0);
        ASSERT_TRUE(WaitForQuestion(2));
        // Taken once question 2 is up and before the reply is let go, so that a new reminder or
        // cancellation after this can be put down to the reply.
        const int secondsLeft = SecondsLeft();
        const auto reminders = notifications->scheduled().size();
        const auto cancellations = notifications->cancellations().size();

        reply->Open();
        ASSERT_TRUE(world.RunUntil([&] { return !screen->powerUpUseWasRequested(); }));
        world.RunFrames(2);
        EXPECT_EQ(screen->currentQuestion()->id, "q2");
        EXPECT_EQ(screen->currentQuestion()->question, "Question number 2?");
        EXPECT_EQ(screen->currentQuestion()->fifty_fifties_remaining, 2);
        for (AnswerButton* answer : screen->_answersControllers->Buttons())
            EXPECT_EQ(answer->ButtonState, AnswerButton::State::Normal);
        // The clock goes on running, so the seconds may fall but not rise; 15 added by mistake
        // would show.
        EXPECT_LE(SecondsLeft(), secondsLeft);  // no extra seconds for the new question
        EXPECT_FALSE(screen->countdownTimer()->paused());
        EXPECT_EQ(notifications->scheduled().size(), reminders);
        EXPECT_EQ(notifications->cancellations().size(), cancellations);
        // The server spent it all the same.
        EXPECT_EQ(player->Currencies()->fifty_fifties, fiftyFifty ? 4 : 5);
        EXPECT_EQ(player->Currencies()->time_extensions, fiftyFifty ? 5 : 4);
        LeaveTurn();
    }
}

// Unlike in the test above, no next question comes, because the guess is held as well: the reply
// meets a removed clock rather than a new one.
TEST_F(PowerUpTest, ATimeExtensionGrantedAfterTheAnswerSchedulesNoReminder) {
    StartTurn(5, 5, QuestionJson(1, 3, 20, 2, 2));
    auto reply = server.ScriptHeld("POST", "/games/{id}/powerup/{kind}",
                                   ServerAnswer::Json(200, R"({"extra_time": 15})"));
    auto guess = server.ScriptHeld("POST", "/games/{id}/guess",
                                   ServerAnswer::Json(200, GameJson("guessing").dump()));
    Tap(TimeExtension());
    ASSERT_TRUE(world.RunUntil([&] { return reply->waiting() == 1; }));
    TapAnswer(0);  // the clock is removed; the guess stays unanswered
    ASSERT_TRUE(world.RunUntil([&] { return guess->waiting() == 1; }));
    const auto reminders = notifications->scheduled().size();
    const auto cancellations = notifications->cancellations().size();

    reply->Open();
    ASSERT_TRUE(world.RunUntil([&] { return !screen->powerUpUseWasRequested(); }));
    world.RunFrames(2);
    EXPECT_EQ(notifications->scheduled().size(), reminders);
    EXPECT_EQ(notifications->cancellations().size(), cancellations);
    EXPECT_FALSE(toolkit::TimerService::Instance().IsRunning(screen->countdownTimer()));
    EXPECT_EQ(player->Currencies()->time_extensions, 4);
    // Let go only after the checks, since its answer would move the turn on.
    guess->Open();
}

// Four ways to get no power-up. In each the clocks resume and the stock stays 5, but the way there
// differs: after the 409 at once, with a log line, and after the others only when the popup is
// closed.
TEST_F(PowerUpTest, ARefusedOrFailedRequestLeavesTheWalletAndResumesTheClocks) {
    struct Case {
        const char* name;
        ServerAnswer answer;
        const char* popupTemplate;  // nullptr: no popup
        const char* popupButton;
    };
    ServerAnswer dropped;
    dropped.dropConnection = true;
    const Case cases[] = {
        {"timed out", dropped, "OneOptionNoSubtitleShortPopup", "Button1"},
        {"already used", ServerAnswer::Json(409, R"({"error": "conflict"})"), nullptr, nullptr},
        {"server error", ServerAnswer::Json(422, R"({"error": "bad"})"), "TwoOptionsRedButtonPopup", "back"},
        {"unreadable", ServerAnswer::Json(200, "<html><body>Bad Gateway</body></html>"),
         "OneOptionNoSubtitleShortPopup", "Button1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartTurn(5, 5, QuestionJson(1, 3, 20, 1, 1));
        server.Script("POST", "/games/{id}/powerup/{kind}", c.answer);
        // Asked again after an answer nobody could read: the server kept it all.
        server.Script("GET", "/users/{id}/state",
                      ServerAnswer::Json(200, R"({"coins": 500, "fifty_fifties": 5, "time_extensions": 5})"));
        testsupport::LogRecorder logs;
        Tap(FiftyFifty());
        ASSERT_TRUE(world.RunUntil([&] { return !PowerUpRequests("fifty_fifty").empty() && !screen->powerUpUseWasRequested(); }));
        world.RunFor(0.5);
        if (c.popupTemplate != nullptr) {
            toolkit::UIPopup* popup = VisiblePopup(c.popupTemplate);
            ASSERT_NE(popup, nullptr);
            // The dropped connection and the unreadable body end in the same popup, so its wording
            // is checked for both; the 422 has another template.
            if (std::string(c.name) == "timed out" || std::string(c.name) == "unreadable") {
                EXPECT_EQ(popup->labelsTexts(), (std::vector<std::string>{
                                                    "Can\u2019t use powerup",
                                                    "Something went wrong\ntrying to use this feature.\n\nIf "
                                                    "this keeps happening,\nplease contact support..."}));
                EXPECT_EQ(popup->GetButton(0)->labelText(), "Ok");
            }
            EXPECT_TRUE(screen->countdownTimer()->paused());
            testsupport::TapObject(popup->GetButton(c.popupButton)->gameObject());
            world.RunFor(0.5);
        } else {
            EXPECT_TRUE(logs.Contains("User tried to use multiple PowerUps per turn and get 409 Conflict error!"));
        }
        EXPECT_FALSE(screen->countdownTimer()->paused());
        EXPECT_EQ(player->Currencies()->fifty_fifties, 5);
        EXPECT_FALSE(FiftyFifty()->IsInteractable());  // one try per question
        EXPECT_FALSE(HasDesignEvent("challenge_screen:power_up_used:fifty_fifties"));
        // The client does not ask again by itself after a failure.
        EXPECT_EQ(PowerUpRequests("fifty_fifty").size(), 1u);
        LeaveTurn();
    }
}

// A stock below 3 counts as low. 3/3 opens no dialog, 3/1 shows only the time extension row, and
// 2/0 shows both, an empty stock included.
TEST_F(PowerUpTest, TheRunningLowDialogShowsOnlyTheLowRowsAndCanBeTurnedOff) {
    struct Case {
        int fiftyFifties;
        int timeExtensions;
        bool dialog;
        std::vector<std::string> lowEvents;
    };
    const Case cases[] = {
        {3, 3, false, {}},
        {3, 1, true, {"challenge_screen:running_low_popup:time_extensions:1"}},
        {2, 0, true,
         {"challenge_screen:running_low_popup:fifty_fifties:2", "challenge_screen:running_low_popup:time_extensions:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fiftyFifties) + "/" + std::to_string(c.timeExtensions));
        // The recorder keeps its calls across cases, so without this the events of one would be
        // counted in the next.
        sent.gameplayAnalytics->Clear();
        SignIn(c.fiftyFifties, c.timeExtensions);
        StartGame();
        server.Script("GET", "/games/{id}/question", ServerAnswer::Json(200, QuestionJson(1, 3)));
        // With the dialog up, the question is not asked for until Play is tapped, so waiting for
        // it here would run out of time.
        OpenQuestionScreen(/*waitForQuestion=*/!c.dialog);
        std::vector<std::string> lowEvents;
        for (const std::string& event : DesignEvents())
            if (event.find("running_low_popup") != std::string::npos)
                lowEvents.push_back(event);
        EXPECT_EQ(lowEvents, c.lowEvents);
        EXPECT_EQ(screen->_powerUpPopup->IsVisible(), c.dialog);
        if (!c.dialog) {
            LeaveTurn();
            continue;
        }
        EXPECT_EQ(screen->_fiftyFiftiesPopupRow->activeSelf(), c.fiftyFifties < 3);
        EXPECT_EQ(screen->_timeExtensionsPopupRow->activeSelf(), c.timeExtensions < 3);
        EXPECT_EQ(screen->_timeExtensionsPopupLabel->text(), std::to_string(c.timeExtensions) + " left");
        EXPECT_EQ(server.RequestsTo("GET", "/games/g1/question").size(), 0u);

        // Silently set to off first, so that the next line is a real change and the toggle's
        // listener runs whatever its state was.
        screen->_powerUpToggle->SetIsOnWithoutNotify(false);
        screen->_powerUpToggle->set_isOn(true);
        ASSERT_TRUE(testsupport::TapObject(screen->_powerUpPopup->GetButton("play")->gameObject()));
        ASSERT_TRUE(WaitForQuestion(1));
        EXPECT_TRUE(AppManager::DisablePowerUpDialog());
        EXPECT_TRUE(HasDesignEvent("challenge_screen:running_low_popup:off"));
        EXPECT_TRUE(HasDesignEvent("challenge_screen:running_low_popup:play"));
        // The setting is static and would keep the dialog away in the next case and in later
        // tests.
        AppManager::set_DisablePowerUpDialog(false);
        LeaveTurn();
    }
}

// Both stocks of 1 are low, so the dialog opens and the question waits until the shop is closed.
TEST_F(PowerUpTest, BuyingFromTheRunningLowDialogOpensTheShopOverTheTurnAndItsCloseLoadsTheQuestion) {
    SignIn(1, 1);
    StartGame();
    server.Script("GET", "/games/{id}/question", ServerAnswer::Json(200, QuestionJson(1, 3)));
    server.Script("GET", "/store",
                  ServerAnswer::Json(200, R"({"combos": {"iaps": []}, "coins": {"iaps": [], "coins": []}})"));
    OpenQuestionScreen(false);
    ASSERT_TRUE(testsupport::TapObject(screen->_powerUpPopup->GetButton("buy")->gameObject()));
    ASSERT_TRUE(RunUntilCurrent<ShopScreen>());
    // Set while the shop stands over a turn and cleared when it closes; the last check depends on
    // that.
    EXPECT_TRUE(ShopScreen::ShowAsPopup());
    EXPECT_TRUE(screen->IsVisible());  // the shop stands over the turn
    EXPECT_FALSE(screen->_powerUpPopup->IsVisible());
    EXPECT_TRUE(server.RequestsTo("GET", "/games/g1/question").empty());

    world.RunFor(1);
    // Drawn over the turn, the shop's own Back takes the player's tap.
    auto* shop = dynamic_cast<ShopScreen*>(GlobalUIManager::CurrentScreen());
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->backButtons.empty());
    ASSERT_TRUE(shop->backButtons.front()->activeInHierarchy());
    ASSERT_TRUE(testsupport::TapObject(shop->backButtons.front().get()));
    EXPECT_TRUE(WaitForQuestion(1));
    EXPECT_FALSE(ShopScreen::ShowAsPopup());
}

// The steps run on one button, each from the value the last one left: 2, then 2 - 5 stops at 0,
// then 0 + 3 = 3, which would be 0 had the count really gone to -3, and last -4 is taken as 0.
TEST_F(PowerUpTest, AButtonCountsNeverBelowZeroAndDimsWhenEmpty) {
    SignIn();
    world.RunFrames(1);
    PowerUpButton* button = FiftyFifty();
    struct Step {
        const char* op;
        int amount;
        int expected;
    };
    for (const Step& step : {Step{"set", 2, 2}, Step{"remove", 5, 0}, Step{"add", 3, 3}, Step{"set", -4, 0}}) {
        SCOPED_TRACE(std::string(step.op) + " " + std::to_string(step.amount));
        if (std::string(step.op) == "set")
            button->Set(step.amount);
        else if (std::string(step.op) == "add")
            button->Add(step.amount);
        else
            button->Remove(step.amount);
        EXPECT_EQ(button->currentValue(), step.expected);
        EXPECT_EQ(button->_label->text(), "x" + std::to_string(step.expected));
        EXPECT_EQ(button->IsInteractable(), step.expected > 0);
        EXPECT_FLOAT_EQ(button->_background->color().a, step.expected > 0 ? 1.0f : 0.5f);
    }
}

}  // namespace

namespace {

// A one-bone rig whose "Pulse" lasts half a second.
constexpr const char* kPulseRig = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "face", "bone": "root", "width": 10, "height": 10}],
  "skins": [{"name": "default", "attachments": {"face": "#FFFFFF"}}],
  "animations": [{"name": "Pulse", "duration": 0.5}]})";

// Needs only a canvas and a world, so it runs without the turn fixture and its server.
class PowerUpPulseTest : public testsupport::UiTest {};

TEST_F(PowerUpPulseTest, TheSkeletalPulseLoopsUntilStoppedAndThenSettlesAtTheEndOfItsCycle) {
    std::string error;
    toolkit::SkeletonDataPtr rig = toolkit::SkeletonData::Parse(kPulseRig, &error);
    ASSERT_TRUE(rig) << error;
    engine::GameObject* go = toolkit::RectTransform::Create("PowerUp", canvas->gameObject())->gameObject();
    auto* background = toolkit::RectTransform::Create("Bg", go)->gameObject()->AddComponent<toolkit::SkeletonGraphic>();
    background->SetSkeletonData(rig);
    auto* button = go->AddComponent<PowerUpButton>();
    // The skeleton and the animation name are set before the first frame, so the button has them
    // when it starts.
    button->_bgSkeleton = background;
    button->_bgAnimationName = "Pulse";
    world.RunFrames(1);

    button->StartLoopAnimation();
    toolkit::TrackEntryPtr entry = background->animationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), "Pulse");
    // 1.2 seconds are two full cycles and 0.2 of a third, so the stop below falls in mid-cycle.
    world.RunFor(1.2);
    EXPECT_TRUE(entry->loop);  // still pulsing after two cycles
    button->StopLoopAnimation();
    EXPECT_TRUE(entry->loop);  // finishes the cycle under way
    // Going from 1.2 to 1.7 passes the end of the third cycle at 1.5; by then looping must be
    // switched off.
    world.RunFor(0.5);
    EXPECT_FALSE(entry->loop);

    // An inactive button looks the same as an empty one: its background is drawn at half alpha.
    button->SetActive(false);
    EXPECT_FLOAT_EQ(background->color().a, 0.5f);
}

}  // namespace
