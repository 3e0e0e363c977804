/*
 * Checks the widgets that turn values into text or width: template labels, a countdown to a
 * moment, a running number and a progress bar. Each test wires a widget to a Text or a bar, starts
 * it and then moves simulated time, comparing the result at chosen moments. Countdown ends are
 * taken from the system clock with spare fractions of a second, and waits often run 10 ms over a
 * whole second, so that no check falls exactly on a tick.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/DateTime.h"
#include "engine/GameObject.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TimerService.h"
#include "toolkit/UIProgressor.h"
#include "ui/DateTimeTimer.h"
#include "ui/FormatLabel.h"
#include "ui/ProgressController.h"
#include "ui/UINumCounter.h"

namespace {

using namespace std::chrono_literals;

toolkit::Text* TextObject(const std::string& name, const std::string& designed = "") {
    auto* text = engine::GameObject::Create(name)->AddComponent<toolkit::Text>();
    text->set_text(designed);
    return text;
}

DateTime FromNow(std::chrono::milliseconds span) {
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return DateTime(now + span);
}

class LabelTest : public testsupport::WorldTest {};

TEST_F(LabelTest, FormatLabelFillsItsDesignedTemplateAndKeepsItAcrossPlainTexts) {
    toolkit::Text* text = TextObject("Round", "Round {0} of 5");
    auto* label = text->gameObject()->AddComponent<FormatLabel>();
    label->label = text;

    label->SetText("3");
    EXPECT_EQ(text->text(), "Round 3 of 5");
    // The false argument writes the text as it is. The next call must still fill the designed
    // template, since "Final round" has no place for a value.
    label->SetText("Final round", false);
    EXPECT_EQ(text->text(), "Final round");
    label->SetText("2");
    EXPECT_EQ(text->text(), "Round 2 of 5");
    EXPECT_EQ(label->InitialText(), "Round {0} of 5");
}

TEST_F(LabelTest, FormatLabelTakesTwoValuesAndAPlainTextFirstStillKeepsTheTemplate) {
    toolkit::Text* text = TextObject("Score", "{0} : {1}");
    auto* label = text->gameObject()->AddComponent<FormatLabel>();
    label->label = text;

    label->SetText("Loading", false);  // before any formatted text
    EXPECT_EQ(text->text(), "Loading");
    // If the label took its template only now, it would find "Loading" and lose both placeholders.
    label->SetText("4", "7");
    EXPECT_EQ(text->text(), "4 : 7");
}

class CountdownTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        text = TextObject("Countdown");
        timer = text->gameObject()->AddComponent<DateTimeTimer>();
        timer->label = text;
        timer->OnTimerExpire.Add([this] { ++expired; });
        // Records what the label shows while the expiry event runs, which proves that the last
        // tick writes its text before the event is raised.
        timer->OnTimerExpire.Add([this] { textAtExpiry = text->text(); });
    }

    toolkit::Text* text = nullptr;
    DateTimeTimer* timer = nullptr;
    int expired = 0;
    std::string textAtExpiry;
};

TEST_F(CountdownTest, CountsDownWholeSecondsAndExpiresOnceAtTheLastTick) {
    // 90.4 s is shown as 90 whole seconds, or 1m 30s.
    timer->StartTimer(FromNow(90400ms));
    EXPECT_EQ(text->text(), "0h:01m:30s");

    world.RunFor(1.01);
    EXPECT_EQ(text->text(), "0h:01m:29s");
    // 89 ticks have passed by now, which leaves one second and no expiry; the 90th tick brings
    // both zero and the event.
    world.RunFor(88);
    EXPECT_EQ(text->text(), "0h:00m:01s");
    EXPECT_EQ(expired, 0);
    world.RunFor(1);
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(textAtExpiry, "0h:00m:00s");
    // Extra time shows that the event is not repeated and the text does not run below zero.
    world.RunFor(5);
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(text->text(), "0h:00m:00s");
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(CountdownTest, StartingAgainReplacesTheRunningCountdown) {
    timer->StartTimer(FromNow(10500ms));
    world.RunFor(2.5);
    // 5.5 s reads as 5. The single entry in the timer service shows that the first countdown was
    // removed.
    timer->StartTimer(FromNow(5500ms));
    EXPECT_EQ(toolkit::TimerService::Instance().count(), 1u);
    EXPECT_EQ(text->text(), "0h:00m:05s");
    world.RunFor(1.01);
    EXPECT_EQ(text->text(), "0h:00m:04s");  // one tick a second, not two
    // Long enough for both ends: the first countdown had 8 s left when it was replaced, so had it
    // survived, expired would be 2.
    world.RunFor(10);
    EXPECT_EQ(expired, 1);
}

TEST_F(CountdownTest, AMomentAlreadyPastShowsNegativeComponentsTicksOnceAndExpires) {
    // -65 s splits into -1 minute and -5 seconds, each with its own sign and padded to two digits,
    // while zero hours carry none.
    timer->StartTimer(FromNow(-65s));
    EXPECT_EQ(text->text(), "0h:-01m:-05s");
    world.RunFor(1.01);
    EXPECT_EQ(text->text(), "0h:-01m:-06s");
    EXPECT_EQ(expired, 1);
}

// An end further off than a count of seconds in an int reaches (some 68
// years) still counts down, and does not expire at its first tick.
TEST_F(CountdownTest, AFarOffMomentCountsDownWithoutExpiring) {
    timer->foldDaysIntoHours = true;
    // 657,000 hours are 2,365,200,000 seconds, above the 2,147,483,647 that a 32-bit int holds.
    timer->StartTimer(FromNow(std::chrono::hours(24 * 365 * 75)));
    const std::string shown = text->text();
    world.RunFor(2.01);
    EXPECT_NE(text->text(), shown);
    EXPECT_EQ(expired, 0);
}

TEST_F(CountdownTest, DaysAreDroppedUnlessFoldedIntoHours) {
    // 26 hours in all. Unfolded, the day is left out and the hours read 2; folded, they read 26.
    timer->set_remaining(24h + 2h + 3min + 4s);
    timer->UpdateView();
    EXPECT_EQ(text->text(), "2h:03m:04s");
    timer->foldDaysIntoHours = true;
    timer->UpdateView();
    EXPECT_EQ(text->text(), "26h:03m:04s");
    // The format may leave out the seconds.
    timer->format = "{0}:{1:D2}";
    timer->UpdateView();
    EXPECT_EQ(text->text(), "26:03");
}

TEST_F(CountdownTest, APausedCountdownStandsStillAndAStoppedOneIsGone) {
    timer->StartTimer(FromNow(30500ms));
    timer->PauseTimer(true);
    // The pause must not use up time: after it the count goes on from 30 to 29, not from 27.
    world.RunFor(3);
    EXPECT_EQ(text->text(), "0h:00m:30s");
    timer->PauseTimer(false);
    world.RunFor(1.01);
    EXPECT_EQ(text->text(), "0h:00m:29s");
    timer->StopTimer();
    world.RunFor(40);
    EXPECT_EQ(text->text(), "0h:00m:29s");
    EXPECT_EQ(expired, 0);
    timer->PauseTimer(true);  // nothing runs: no effect
    timer->StopTimer();
}

class CounterTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        text = TextObject("Counter");
        counter = text->gameObject()->AddComponent<UINumCounter>();
    }
    toolkit::Text* text = nullptr;
    UINumCounter* counter = nullptr;
};

TEST_F(CounterTest, CountsUpAtItsSpeedAndStopsAtTheDestination) {
    world.RunFrames(1);  // without a label of its own it takes its object's text
    // From 0 to 100 at 50 a second takes two seconds.
    counter->StartCounter(0, 100, 50);
    EXPECT_EQ(text->text(), "0");
    int highest = 0;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        world.RunFrames(1);
        // Keeps the largest value seen, so that a frame that overshoots 100 is caught even if the
        // next one corrects it.
        highest = std::max(highest, std::stoi(text->text()));
        if (frame == 60) {  // about one second in
            EXPECT_NEAR(std::stoi(text->text()), 50, 2);
        }
    }
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(text->text(), "100");
    // The speed drops to zero when the counter reaches its destination.
    EXPECT_EQ(counter->countSpeed, 0);
}

TEST_F(CounterTest, ReachesTheTargetAfterAboutTwoSeconds) {
    world.RunFrames(1);
    counter->StartCounter(0, 100, 50);
    // About 95 at this point; the next 0.2 s carry it past the two-second mark.
    world.RunFor(1.9);
    EXPECT_LT(std::stoi(text->text()), 100);
    world.RunFor(0.2);
    EXPECT_EQ(text->text(), "100");
}

TEST_F(CounterTest, CountingDownBelowZeroShowsZero) {
    world.RunFrames(1);
    counter->countType = UINumCounter::COUNT_TYPE::DECREASE;
    // At 100 a second the count is near 5 after 0.05 s and passes zero after 0.1 s. It goes on
    // towards -20, but the text stays at "0".
    counter->StartCounter(10, -20, 100);
    world.RunFor(0.05);
    const int partWay = std::stoi(text->text());
    EXPECT_LT(partWay, 10);
    EXPECT_GT(partWay, 0);
    world.RunFor(1);
    EXPECT_EQ(text->text(), "0");
    EXPECT_EQ(counter->countSpeed, 0);
}

class ProgressBarTest : public testsupport::UiTest {};

TEST_F(ProgressBarTest, TheBarsWidthIsTheDesignedWidthTimesTheProgress) {
    toolkit::RectTransform* bar = Box("Bar", canvas->gameObject(), 10, 10, 200, 20);
    auto* source = canvas->gameObject()->AddComponent<toolkit::UIProgressor>();
    auto* controller = bar->gameObject()->AddComponent<ProgressController>();
    controller->target = bar;
    controller->progressSource = source;
    // Lets the controller start and record the designed width of 200 before any progress arrives.
    world.RunFrames(1);

    source->SetProgressAt(0.25f);
    EXPECT_FLOAT_EQ(bar->rect().width, 50);
    EXPECT_FLOAT_EQ(controller->TargetInitialWidth(), 200);
    // Going from 50 back to 200 shows that the designed width is multiplied, not the current one.
    source->SetProgressAt(1);
    EXPECT_FLOAT_EQ(bar->rect().width, 200);
}

}  // namespace
