/*
 * Checks repeating timers against a simulated clock. A component starts a timer, and its callback
 * notes the time and the loops left; the tests then step the world by fixed frames and compare the
 * notes with exact lists. The timers live in one shared service, so its count covers the timers of
 * every owner, not just the component's own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/TestWorld.h"
#include "toolkit/TimerService.h"

namespace {

using toolkit::RepeatingTimer;
using toolkit::TimerService;

// An eighth has an exact binary form, so frame times add up without rounding and ticks can be
// compared for equality.
constexpr double kStep = 0.125;

// A countdown label's owner: records when its timer calls back.
struct Countdown : engine::Component {
    std::vector<double> ticks;
    std::vector<int> loopsLeft;
    toolkit::TimerPtr timer;
    void Tick() {
        ticks.push_back(engine::Time::time());
        // The handle is null until Register has returned, so a call made during registration would
        // note -1 instead of reading through it.
        loopsLeft.push_back(timer ? timer->remainingLoops() : -1);
    }
    // Starting again replaces the handle, so a test that still needs the earlier timer must copy
    // it first.
    void Start(int loops) {
        timer = TimerService::Instance().Register(
            this, 1, loops, RepeatingTimer::Callback::Bind(this, &Countdown::Tick));
    }
};

class TimerTest : public testsupport::WorldTest {
protected:
    void Run(double seconds) { world.RunFor(seconds, kStep); }
    Countdown* countdown = engine::GameObject::Create("Clock")->AddComponent<Countdown>();
};

TEST_F(TimerTest, CallsBackAtTheEndOfEveryLoopAndThenIsDropped) {
    countdown->Start(3);
    Run(5);
    EXPECT_EQ(countdown->ticks, (std::vector<double>{1, 2, 3}));
    // The loop that has just ended is already taken off when the callback runs, so the last of
    // three calls reads 0.
    EXPECT_EQ(countdown->loopsLeft, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(TimerService::Instance().IsRunning(countdown->timer));
    EXPECT_LE(countdown->timer->remainingTime(), 0);
}

TEST_F(TimerTest, ReducedBySpanFiresEarlierByExactlyThatSpan) {
    countdown->Start(10);
    Run(2.5);
    // At 2.5 s this lifts the elapsed time to 5.75: loops 3 to 5 are skipped, and loop 6 ends 0.25
    // s later, at 2.75.
    TimerService::Instance().RemoveSpan(3.25);
    EXPECT_EQ(countdown->ticks.size(), 2u);  // skipped loops do not call back
    EXPECT_EQ(countdown->timer->loopsDone(), 5);
    Run(6);
    // Unshortened the ticks would come at 6, 7, ... 10: each is 3.25 s early.
    EXPECT_EQ(countdown->ticks, (std::vector<double>{1, 2, 2.75, 3.75, 4.75, 5.75, 6.75}));
    EXPECT_DOUBLE_EQ(countdown->timer->elapsed(), 10);
}

TEST_F(TimerTest, SpanPastTheEndCallsBackOnceAndEnds) {
    countdown->Start(10);
    Run(2.5);
    // Only 7.5 s are left, so the timer ends inside this call, with one callback for all the loops
    // skipped and no frame needed.
    TimerService::Instance().RemoveSpan(30);
    EXPECT_EQ(countdown->ticks.size(), 3u);
    EXPECT_EQ(countdown->loopsLeft.back(), 0);
    EXPECT_EQ(TimerService::Instance().count(), 0u);
}

TEST_F(TimerTest, RegisteringTheSameCallbackTwiceLeavesOneTimer) {
    countdown->Start(10);
    Run(0.5);
    auto first = countdown->timer;
    countdown->Start(5);
    EXPECT_EQ(TimerService::Instance().count(), 1u);
    EXPECT_FALSE(TimerService::Instance().IsRunning(first));
    Run(1);
    // The second registration counts from its own start at 0.5, so its first loop ends at 1.5.
    EXPECT_EQ(countdown->ticks, std::vector<double>{1.5});
    EXPECT_EQ(countdown->loopsLeft, std::vector<int>{4});
}

TEST_F(TimerTest, PauseAddedLoopsAndElapsedTime) {
    countdown->Start(2);
    Run(0.5);
    countdown->timer->set_paused(true);
    Run(3);
    EXPECT_TRUE(countdown->ticks.empty());
    TimerService::Instance().RemoveSpan(5);  // a paused timer keeps its time
    countdown->timer->set_paused(false);
    countdown->timer->AddLoops(2);
    EXPECT_EQ(countdown->timer->loopCount(), 4);
    Run(1.5);
    // Half a loop had run before the pause ended at 3.5, so the next loops end at 4 and 5.
    EXPECT_EQ(countdown->ticks, (std::vector<double>{4, 5}));
    EXPECT_DOUBLE_EQ(countdown->timer->elapsed(), 2);
    EXPECT_DOUBLE_EQ(countdown->timer->remainingTime(), 2);
}

TEST_F(TimerTest, GameTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    int realTicks = 0;
    // The last argument, false, puts this timer on real time. Its callback differs from Tick, so
    // both timers run side by side.
    TimerService::Instance().Register(
        countdown, 1, 5, [&] { ++realTicks; }, false);
    countdown->Start(5);
    engine::Time::set_timeScale(0);
    Run(2);
    EXPECT_TRUE(countdown->ticks.empty());
    EXPECT_EQ(realTicks, 2);
}

TEST_F(TimerTest, EndsWithItsOwnerAndCanBeRemovedFromItsCallback) {
    int ticks = 0;
    // Declared before registering because the callback captures it by reference and needs the
    // finished handle to remove itself.
    toolkit::TimerPtr selfRemoving;
    selfRemoving = TimerService::Instance().Register(
        countdown, 0.25, 10,
        [&] {
            ++ticks;
            TimerService::Instance().Remove(selfRemoving);
        },
        false);
    countdown->Start(10);
    world.RunFrames(1, 1.0);  // one long real-time frame spans four loops
    EXPECT_EQ(ticks, 1);
    engine::Object::Destroy(countdown->gameObject());
    world.RunFrames(1, kStep);
    EXPECT_EQ(TimerService::Instance().count(), 0u);
}

}  // namespace

// Destroys its own object at once from its first callback.
struct SelfDestroying : engine::Component {
    int ticks = 0;
    void Tick() {
        ++ticks;
        engine::Object::DestroyImmediate(gameObject());
    }
};

TEST_F(TimerTest, NoCallbackReachesAnOwnerDestroyedByAnEarlierOneOfTheSameFrame) {
    auto* owner = engine::GameObject::Create("Bomb")->AddComponent<SelfDestroying>();
    TimerService::Instance().Register(owner, 0.1, 10,
                                      RepeatingTimer::Callback::Bind(owner, &SelfDestroying::Tick));
    world.RunFrames(1, 0.3);  // three loops end in this one frame
    EXPECT_EQ(owner->ticks, 1);
}
