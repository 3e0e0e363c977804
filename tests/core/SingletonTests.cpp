/*
 * Fixes how Singleton finds, creates and gives up its instance. Instance() returns a component
 * already in the scene, makes an object when there is none, and returns null once the instance has
 * been destroyed. Each test starts in a new world and checks the returned pointer, in several
 * cases with the exact log text. SampleManager is shared between tests, so its static state must
 * not leak from one world into the next.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

class SampleManager : public Singleton<SampleManager> {};

// A manager whose creation step reads Instance of itself, as managers do.
class SelfReadingManager : public Singleton<SelfReadingManager> {
public:
    SelfReadingManager* seenInAwake = nullptr;

protected:
    // Runs while the outer Instance() call is still adding this component. The inner call must
    // find this object; creating another would leave two managers or never end.
    void Awake() override { seenInAwake = Instance(); }
};

namespace {

using testsupport::LogRecorder;
using testsupport::WorldTest;

TEST_F(WorldTest, SingletonWithNoObjectCreatesOneOnce) {
    LogRecorder log;
    SampleManager* first = SampleManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "(singleton) SampleManager");
    EXPECT_TRUE(first->gameObject()->survivesSceneChange());
    EXPECT_EQ(SampleManager::Instance(), first);
    EXPECT_EQ(world.world().FindObjectsOfType<SampleManager>().size(), 1u);
    EXPECT_EQ(log.Count("[Singleton] An instance of SampleManager is needed in the scene, so "
                        "'(singleton) SampleManager' was created with DontDestroyOnLoad."),
              1);
}

TEST_F(WorldTest, SingletonFoundInTheSceneIsNotMarked) {
    LogRecorder log;
    auto* placed = engine::GameObject::Create("Managers")->AddComponent<SampleManager>();
    EXPECT_EQ(SampleManager::Instance(), placed);
    // Only an object the singleton made itself is marked to survive a scene change; one placed in
    // the scene keeps its own lifetime.
    EXPECT_FALSE(placed->gameObject()->survivesSceneChange());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WorldTest, SingletonPresentTwiceReturnsTheFirstWithOneErrorLine) {
    LogRecorder log;
    auto* first = engine::GameObject::Create("a")->AddComponent<SampleManager>();
    engine::GameObject::Create("b")->AddComponent<SampleManager>();
    EXPECT_EQ(SampleManager::Instance(), first);
    // Asked a second time to show that the answer stays the same and the error is not logged
    // again.
    EXPECT_EQ(SampleManager::Instance(), first);
    EXPECT_EQ(log.Count("[Singleton] Something went really wrong  - there should never be more "
                        "than 1 singleton! Reopening the scene might fix it."),
              1);
}

TEST_F(WorldTest, SingletonAfterDestructionReturnsNullWithAWarning) {
    LogRecorder log;
    SampleManager* manager = SampleManager::Instance();
    engine::Object::Destroy(manager->gameObject());
    // The destruction takes effect during this frame, so Instance() is asked only afterwards.
    world.RunFrames(1);
    EXPECT_EQ(SampleManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Instance 'SampleManager' already destroyed on application "
                             "quit. Won't create again - returning null."));
    EXPECT_EQ(world.world().FindObjectsOfType<SampleManager>().size(), 0u);
}

TEST_F(WorldTest, SingletonCreationStepMayReadInstance) {
    SelfReadingManager* manager = SelfReadingManager::Instance();
    EXPECT_EQ(manager->seenInAwake, manager);
    EXPECT_EQ(world.world().FindObjectsOfType<SelfReadingManager>().size(), 1u);
}

TEST_F(WorldTest, SingletonStateIsFreshInANewWorld) {
    // The fixture's world is new: a manager destroyed in an earlier test's
    // world must not read as quitting here.
    EXPECT_NE(SampleManager::Instance(), nullptr);
}

}  // namespace
