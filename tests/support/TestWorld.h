#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/World.h"

namespace testsupport {

// A fresh world on a virtual clock, with its own empty data folder, for one
// test. Creating it resets every class's static state.
class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    TestWorld();
    ~TestWorld();

    engine::World& world() { return *world_; }
    engine::VirtualClock& clock() { return *clock_; }
    const std::string& dataPath() const { return dataPath_; }

    // One frame advances the virtual clock by frameSeconds, then steps.
    void RunFrames(int frames, double frameSeconds = kFrame);
    void RunFor(double seconds, double frameSeconds = kFrame);
    // Steps frames until the condition holds or maxSeconds of virtual time
    // have passed. Each frame also lets a millisecond of real time pass, so
    // that network transfers and server threads make progress.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 10);
    // The app's next start on the same machine: the world quits (its stores
    // keep what they saved) and a fresh one starts on a fresh clock, with the
    // same data folder and key folder. Static state starts clean again.
    void Restart();
    // As RunUntil, but the clock stands still while a request is out that no
    // test server holds: a slow answer costs real time (at most
    // maxRealSeconds), never virtual time, so it is no time-out either.
    bool RunUntilPatiently(const std::function<bool()>& condition, double maxSeconds = 10,
                           double maxRealSeconds = 60);
    // Steps frames with the clock standing still (a millisecond of real time
    // each) until the condition holds; false after maxRealSeconds. For a
    // wait on a server doing real work, however slow the machine: no virtual
    // time passes, so no time-out on the world clock fires meanwhile.
    bool WaitUntil(const std::function<bool()>& condition, double maxRealSeconds = 60);
    // Steps frames, with the clock standing still, until every request in
    // flight has been answered and handed on, apart from those a test server
    // holds; false when some answer was still out after maxRealSeconds. For
    // a test that depends on answers having arrived, however slow the
    // machine: no virtual time passes, so no time-out fires meanwhile.
    bool RunUntilAnswered(double maxRealSeconds = 20);
    // Lets the answers in flight arrive, then `seconds` of virtual time pass
    // (as RunUntil does), then waits for the answers that time brought about.
    void Settle(double seconds);

    // A screen asked for by type that the app does not have fails the test
    // when the world ends, unless the test asks for one on purpose.
    void ExpectMissingScreen() { missingScreenExpected_ = true; }

private:
    void StartWorld();
    void OnLog(const std::string& text, const std::string& stack, engine::LogType type);

    engine::VirtualClock* clock_ = nullptr;
    std::unique_ptr<engine::World> world_;
    std::string dataPath_;
    std::vector<std::string> missingScreens_;
    bool missingScreenExpected_ = false;
};

// Base fixture: `world` is fresh for every test.
class WorldTest : public ::testing::Test {
protected:
    TestWorld world;
};

}  // namespace testsupport
