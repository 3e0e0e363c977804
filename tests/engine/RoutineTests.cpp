/*
 * Pins down how routines started on a component run: up to their first wait inside StartRoutine,
 * then onward as the test steps the world by frames or by time. The small coroutines report
 * through raw pointers to the test's locals, so each test declares those first, steps the world
 * and then reads them. Stopping, owner destruction, time scale, nesting and the kinds of wait are
 * covered one by one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

namespace {

using testsupport::WorldTest;

class Host : public engine::Component {};

// Counts how often it was destroyed: a routine's locals must be released.
struct DestructionCounter {
    // Must outlive the routine, since the destructor writes through it; a routine holding a
    // counter has to end before the test body returns.
    int* count;
    explicit DestructionCounter(int* c) : count(c) {}
    DestructionCounter(const DestructionCounter&) = delete;
    ~DestructionCounter() { ++*count; }
};

engine::Routine WaitScaled(double seconds, int* destroyed, bool* resumed) {
    // Lives in the coroutine's frame, so the count rises when the routine finishes and also when
    // it is stopped while suspended at the wait.
    DestructionCounter local(destroyed);
    co_await engine::WaitForSeconds(seconds);
    *resumed = true;
}

engine::Routine WaitReal(double seconds, bool* resumed) {
    co_await engine::WaitForSecondsRealtime(seconds);
    *resumed = true;
}

engine::Routine CountFrames(int* frames) {
    for (;;) {
        // Counts before waiting, so the start itself gives 1 and three frames bring it to 4.
        ++*frames;
        co_await engine::NextFrame{};
    }
}

Host* MakeHost() { return engine::GameObject::Create("host")->AddComponent<Host>(); }

TEST_F(WorldTest, RoutineRunsToFirstWaitAtOnceThenOncePerFrame) {
    int frames = 0;
    MakeHost()->StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);
    world.RunFrames(3);
    EXPECT_EQ(frames, 4);
}

TEST_F(WorldTest, StoppedRoutineNeverResumesAndReleasesItsLocals) {
    int destroyed = 0;
    bool resumed = false;
    Host* host = MakeHost();
    engine::RoutineHandle handle = host->StartRoutine(WaitScaled(1.0, &destroyed, &resumed));
    // Half of the one-second wait has passed, so the stop meets a suspended routine.
    world.RunFor(0.5);
    host->StopRoutine(handle);
    EXPECT_EQ(destroyed, 1);
    // Runs well past the moment the wait would have ended; a wait left scheduled would set the
    // flag.
    world.RunFor(2.0);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(handle.IsRunning());
    host->StopRoutine(handle);  // stopping again does nothing
    EXPECT_EQ(destroyed, 1);
}

TEST_F(WorldTest, DestroyingTheOwnerStopsItsRoutines) {
    int destroyed = 0;
    bool resumed = false;
    Host* host = MakeHost();
    host->StartRoutine(WaitScaled(1.0, &destroyed, &resumed));
    engine::Object::Destroy(host->gameObject());
    // The results are read after this run, so the test does not require destruction to happen at
    // once.
    world.RunFor(2.0);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(WorldTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    int destroyed = 0;
    bool scaledDone = false, realDone = false;
    Host* host = MakeHost();
    host->StartRoutine(WaitScaled(1.0, &destroyed, &scaledDone));
    host->StartRoutine(WaitReal(1.0, &realDone));
    engine::Time::set_timeScale(0);
    world.RunFor(1.5);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    engine::Time::set_timeScale(1);
    // None of the 1.5 seconds at scale zero count towards the scaled wait, so it still needs its
    // full second.
    world.RunFor(1.1);
    EXPECT_TRUE(scaledDone);
}

engine::Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner start");
    co_await engine::WaitForSeconds(0.1);
    log->push_back("inner end");
}

engine::Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer start");
    // The inner routine starts within this await, which is why both start entries are logged
    // before StartRoutine returns.
    co_await Inner(log);
    log->push_back("outer end");
}

TEST_F(WorldTest, AwaitingARoutineRunsItNested) {
    std::vector<std::string> log;
    MakeHost()->StartRoutine(Outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    world.RunFor(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

engine::Routine WaitFlag(const bool* flag, bool* done) {
    // Captures the pointer and not the value, so a flag raised between frames is seen at the next
    // check.
    auto raised = [flag] { return *flag; };
    co_await engine::WaitUntil(raised);
    *done = true;
}

engine::Routine EndOfFrame(std::vector<long long>* frames) {
    co_await engine::WaitForEndOfFrame{};
    frames->push_back(engine::Time::frameCount());
}

TEST_F(WorldTest, PredicateAndEndOfFrameWaits) {
    bool flag = false, done = false;
    std::vector<long long> frames;
    Host* host = MakeHost();
    host->StartRoutine(WaitFlag(&flag, &done));
    world.RunFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    world.RunFrames(1);
    EXPECT_TRUE(done);

    const long long frame = engine::Time::frameCount();
    host->StartRoutine(EndOfFrame(&frames));  // between frames: resumes at the end of the next
    world.RunFrames(1);
    EXPECT_EQ(frames, std::vector<long long>{frame + 1});
}

engine::Routine StopSelf(engine::RoutineHandle* self, Host* host, int* destroyed, bool* after) {
    DestructionCounter local(destroyed);
    // The code above this wait runs inside StartRoutine, before the caller has stored the returned
    // handle. Using the handle earlier would read an empty one.
    co_await engine::NextFrame{};
    host->StopRoutine(*self);
    co_await engine::NextFrame{};
    *after = true;
}

TEST_F(WorldTest, RoutineCanStopItself) {
    int destroyed = 0;
    bool after = false;
    Host* host = MakeHost();
    engine::RoutineHandle handle;
    handle = host->StartRoutine(StopSelf(&handle, host, &destroyed, &after));
    world.RunFrames(4);
    EXPECT_FALSE(after);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(WorldTest, StartingOnAnInactiveObjectIsRefused) {
    int frames = 0;
    Host* host = MakeHost();
    host->gameObject()->SetActive(false);
    // Not even the part before the first wait runs, hence the count of 0.
    EXPECT_FALSE(host->StartRoutine(CountFrames(&frames)).IsRunning());
    EXPECT_EQ(frames, 0);
}

}  // namespace
