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

    // A screen asked for by type that the app does not have fails the test
    // when the world ends, unless the test asks for one on purpose.
    void ExpectMissingScreen() { missingScreenExpected_ = true; }

private:
    void OnLog(const std::string& text, const std::string& stack, engine::LogType type);

    engine::VirtualClock* clock_;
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
