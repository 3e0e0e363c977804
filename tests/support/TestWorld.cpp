/*
 * Owns a world on a virtual clock and steps it frame by frame, collecting logged missing-screen
 * errors to report as test failures at the end. The Run and Wait loops share one shape: test the
 * condition, give up at the limit, let a millisecond of real time pass, then step. They differ in
 * when virtual time moves: in each frame, only while no unheld request is out, or not at all.
 */
#include "support/TestWorld.h"


#include <chrono>
#include <filesystem>
#include <thread>

#include "device/FileKeyStore.h"
#include "device/HttpClient.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "localserver/AnswerGate.h"
#include "support/TempFolder.h"

namespace testsupport {

TestWorld::TestWorld() : dataPath_(TempFolder::Make()) {
    // Once per test world, so a restart does not count a line twice.
    engine::Debug::LogMessageReceived +=
        engine::Delegate<const std::string&, const std::string&, engine::LogType>::Bind(
            this, &TestWorld::OnLog);
    StartWorld();
}

void TestWorld::StartWorld() {
    auto clock = std::make_unique<engine::VirtualClock>();
    // The world takes ownership of the clock, so this plain pointer is good only until world_ is
    // reset.
    clock_ = clock.get();
    world_ = std::make_unique<engine::World>(std::move(clock));
    engine::Application::set_persistentDataPath(dataPath_);
    // Secret keys stay inside the test's own folder, never the user's.
    device::Services::Set<device::KeyStore>(
        std::make_shared<device::FileKeyStore>(dataPath_ + "/keys"));
    engine::Debug::SetConsoleOutput(std::getenv("TEST_LOG") != nullptr);
}

void TestWorld::Restart() {
    world_->Quit();
    // The old world must be gone before StartWorld, whose assignment would otherwise build the new
    // one while the old still lived.
    world_.reset();
    StartWorld();
}

TestWorld::~TestWorld() {
    engine::Debug::LogMessageReceived -=
        engine::Delegate<const std::string&, const std::string&, engine::LogType>::Bind(
            this, &TestWorld::OnLog);
    // Runs after unsubscribing, so lines logged during teardown are not counted, and before the
    // data folder is removed.
    world_.reset();
    if (!missingScreenExpected_)
        for (const std::string& line : missingScreens_)
            ADD_FAILURE() << line;
    std::error_code ec;
    std::filesystem::remove_all(dataPath_, ec);
}

void TestWorld::OnLog(const std::string& text, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Error && text.find("No registered screen") != std::string::npos)
        missingScreens_.push_back(text);
}

void TestWorld::RunFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        clock_->Advance(frameSeconds);
        world_->Step();
    }
}

void TestWorld::RunFor(double seconds, double frameSeconds) {
    // The small slack absorbs rounding: half a second at 1/60 takes 30 frames, even if their sum
    // lands a hair short of the end.
    const double end = clock_->Now() + seconds - 1e-9;
    while (clock_->Now() < end) {
        clock_->Advance(frameSeconds);
        world_->Step();
    }
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = clock_->Now() + maxSeconds;
    while (!condition()) {
        if (clock_->Now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        clock_->Advance(kFrame);
        world_->Step();
    }
    return true;
}

bool TestWorld::RunUntilPatiently(const std::function<bool()>& condition, double maxSeconds,
                                  double maxRealSeconds) {
    const double end = clock_->Now() + maxSeconds;
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (!condition()) {
        if (clock_->Now() >= end || std::chrono::steady_clock::now() >= realEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Time moves only when every transfer still out is a held one: with three out and two
        // held, the clock stands, yet the world steps so the third can be handed on.
        if (device::HttpClient::activeTransfers() <= localserver::AnswerGate::HeldEverywhere())
            clock_->Advance(kFrame);
        world_->Step();
    }
    return true;
}

bool TestWorld::WaitUntil(const std::function<bool()>& condition, double maxRealSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world_->Step();
    }
    return true;
}

bool TestWorld::RunUntilAnswered(double maxRealSeconds) {
    // Idle for a few frames in a row: an answer's callback may send the next
    // request (a retry, a follow-up) a frame after its own transfer ended.
    int idleFrames = 0;
    return WaitUntil(
        [&idleFrames] {
            const bool idle =
                device::HttpClient::activeTransfers() <= localserver::AnswerGate::HeldEverywhere();
            // One busy frame restarts the count; success needs four idle checks in a row, so at
            // least three frames are stepped between them.
            idleFrames = idle ? idleFrames + 1 : 0;
            return idleFrames > 3;
        },
        maxRealSeconds);
}

void TestWorld::Settle(double seconds) {
    const char* late = "an answer that no test server holds was still out after 20 seconds";
    if (!RunUntilAnswered())
        ADD_FAILURE() << late;
    // The condition never holds, so the full time passes; unlike RunFor, this gives transfers real
    // time in each frame.
    RunUntil([] { return false; }, seconds);
    if (!RunUntilAnswered())
        ADD_FAILURE() << late;
}

}  // namespace testsupport
