/*
 * Checks how UpdateManager calls its registered catchers and keeps its running routines. Catchers
 * record their names in a list while frames are stepped, so the list shows who was called, in what
 * order and in how many passes. Routines set a flag when they get to their end, which shows
 * whether cancellation or the destruction of a host stopped them. The manager is reached through
 * static functions, with the first component created acting as the host.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/UpdateManager.h"
#include "engine/GameObject.h"
#include "support/TestWorld.h"

namespace {

// The host is created in the constructor, before the test body runs, so a manager that a test adds
// is always the second one.
class UpdateManagerTest : public testsupport::WorldTest {
protected:
    UpdateManagerTest() {
        host = engine::GameObject::Create("Managers")->AddComponent<UpdateManager>();
    }
    UpdateManager* host;
};

// A catcher whose update runs an arbitrary action, recording its calls.
struct Catcher : IUpdateCatcher {
    std::string name;
    std::vector<std::string>* calls;
    // May be left empty; it is then skipped.
    std::function<void()> action;
    Catcher(std::string n, std::vector<std::string>* c) : name(std::move(n)), calls(c) {}
    void ReceiveUpdate() override {
        // The name is recorded before the action runs, so a catcher that removes itself still
        // shows up for the current pass.
        calls->push_back(name);
        if (action) action();
    }
};

TEST_F(UpdateManagerTest, CatcherRemovingItselfStaysForThisPassOnly) {
    std::vector<std::string> calls;
    Catcher a("a", &calls), b("b", &calls);
    a.action = [&] { UpdateManager::RemoveUpdateCatcher(&a); };
    UpdateManager::AddUpdateCatcher(&a);
    UpdateManager::AddUpdateCatcher(&b);
    // Frame one calls a and b, and a asks to be removed; frame two calls b alone.
    world.RunFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(UpdateManagerTest, CatcherAddedMidDispatchIsCalledInTheSamePassAfterOlderOnes) {
    std::vector<std::string> calls;
    Catcher a("a", &calls), b("b", &calls), late("late", &calls);
    // The addition goes to the end of the list that is being walked, so the pass reaches it after
    // b.
    a.action = [&] { UpdateManager::AddUpdateCatcher(&late); };
    UpdateManager::AddUpdateCatcher(&a);
    UpdateManager::AddUpdateCatcher(&b);
    world.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "late"}));
}

TEST_F(UpdateManagerTest, DuplicatesAreRefusedAndReAddingInThePassStillRemoves) {
    std::vector<std::string> calls;
    Catcher a("a", &calls);
    UpdateManager::AddUpdateCatcher(&a);
    UpdateManager::AddUpdateCatcher(&a);
    world.RunFrames(1);
    EXPECT_EQ(calls.size(), 1u);

    // A removal during a pass takes effect after it. The catcher is therefore still listed when it
    // is added again, the addition is refused, and the removal goes ahead: one call in two frames.
    a.action = [&] {
        UpdateManager::RemoveUpdateCatcher(&a);
        UpdateManager::AddUpdateCatcher(&a);  // present already: nothing
    };
    calls.clear();
    world.RunFrames(2);
    EXPECT_EQ(calls.size(), 1u);
}

struct FixedCatcher : IFixedUpdateCatcher {
    int calls = 0;
    void ReceiveFixedUpdate() override { ++calls; }
};

TEST_F(UpdateManagerTest, FixedCatchersRunEveryFixedStep) {
    FixedCatcher c;
    UpdateManager::AddFixedUpdateCatcher(&c);
    world.RunFor(0.2);
    // Ten calls in 0.2 seconds correspond to a step of about 0.02 seconds. The tolerance of one
    // allows for where the step boundaries fall.
    EXPECT_NEAR(c.calls, 10, 1);
    UpdateManager::RemoveFixedUpdateCatcher(&c);
    const int before = c.calls;
    world.RunFor(0.2);
    EXPECT_EQ(c.calls, before);
}

// Suspends for one frame, then sets the flag and ends. The flag must outlive the routine.
engine::Routine Finishes(bool* done) {
    co_await engine::NextFrame{};
    *done = true;
}

// Sets its flag after five seconds, so a run of six seconds shows whether the routine was allowed
// to end.
engine::Routine Pending(bool* calledBack) {
    co_await engine::WaitForSeconds(5);
    *calledBack = true;
}

TEST_F(UpdateManagerTest, FinishedRoutinesLeaveTheHostsList) {
    bool done = false;
    engine::RoutineHandle first;
    // Two frames are enough for each routine to end. If finished ones stayed recorded, the count
    // would be near 100 after the loop; at most one may be left.
    for (int i = 0; i < 100; ++i) {
        engine::RoutineHandle handle = UpdateManager::PerformRoutine(Finishes(&done));
        if (i == 0)
            first = handle;
        world.RunFrames(2);
    }
    EXPECT_TRUE(done);
    EXPECT_LE(UpdateManager::recordedRoutineCount(), 1u);
    bool calledBack = false;
    UpdateManager::PerformRoutine(Pending(&calledBack));
    EXPECT_EQ(UpdateManager::recordedRoutineCount(), 1u) << "only the running one";
    // Cancelling a finished routine is harmless; the running one goes on.
    UpdateManager::CancelRoutine(first);
    world.RunFor(6);
    EXPECT_TRUE(calledBack);
}

TEST_F(UpdateManagerTest, DestroyingTheHostStopsEveryRecordedRoutine) {
    bool calledBack = false;
    UpdateManager::PerformRoutine(Pending(&calledBack));
    UpdateManager::PerformRoutine(Pending(&calledBack));
    // The routines still have about five seconds to wait here, so unset flags after six seconds
    // mean that they were stopped.
    engine::Object::Destroy(host->gameObject());
    world.RunFor(6);
    EXPECT_FALSE(calledBack);
}

TEST_F(UpdateManagerTest, SecondHostEmptiesTheListsAndNeverHosts) {
    std::vector<std::string> calls;
    Catcher a("a", &calls);
    UpdateManager::AddUpdateCatcher(&a);
    bool calledBack = false;
    UpdateManager::PerformRoutine(Pending(&calledBack));

    // Adding a second manager clears the catchers and routines registered so far, yet the first
    // one remains the instance.
    engine::GameObject::Create("second")->AddComponent<UpdateManager>();
    EXPECT_EQ(UpdateManager::instance(), host);
    EXPECT_EQ(UpdateManager::recordedRoutineCount(), 0u);
    world.RunFor(6);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(calledBack);
}

TEST_F(UpdateManagerTest, DestroyingAStraySecondHostLeavesTheRoutinesRunning) {
    // Created before anything is registered, so the clearing done by a second manager cannot
    // affect the result and only its destruction is tested.
    engine::GameObject* second = engine::GameObject::Create("second");
    second->AddComponent<UpdateManager>();
    std::vector<std::string> calls;
    Catcher a("a", &calls);
    UpdateManager::AddUpdateCatcher(&a);
    bool calledBack = false;
    UpdateManager::PerformRoutine(Pending(&calledBack));

    engine::Object::Destroy(second);
    world.RunFor(6);
    EXPECT_TRUE(calledBack);
    EXPECT_FALSE(calls.empty());
    EXPECT_EQ(UpdateManager::instance(), host);
    // The manager was given the address of a local object, so it is taken off the list before it
    // goes out of scope.
    UpdateManager::RemoveUpdateCatcher(&a);
}

}  // namespace
