#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

namespace {

using testsupport::WorldTest;

// The journal of the running test; null outside LifecycleTest, and cleared
// before the test's world tears the scene down.
std::vector<std::string>* gJournal = nullptr;

// Records its life-cycle calls into the journal.
class Probe : public engine::Component {
public:
    void Note(const std::string& what) {
        if (gJournal != nullptr) gJournal->push_back(name() + "." + what);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};


class LifecycleTest : public WorldTest {
protected:
    LifecycleTest() { gJournal = &journal; }
    ~LifecycleTest() override { gJournal = nullptr; }
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
    auto* go = engine::GameObject::Create("a");
    go->AddComponent<Probe>();
    world.RunFrames(1);
    engine::Object::Destroy(go);
    world.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.Update", "a.LateUpdate",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeAndSkipsUpdates) {
    auto* parent = engine::GameObject::Create("p");
    parent->SetActive(false);
    auto* child = engine::GameObject::Create("c", parent);
    child->AddComponent<Probe>();
    world.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
}

// Components that override some frame hooks and not others, one of them
// adding another component during its Update: each hook reaches exactly the
// components that override it, in the order they were added, frame after
// frame; a component added during a pass starts the next frame; one
// disabled misses its hooks until enabled again, and one enabled by a hook
// earlier in a pass is reached in that pass.
class UpdateOnly : public engine::Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (gJournal != nullptr) gJournal->push_back(name() + ".Update");
        if (onUpdate) {
            auto step = std::move(onUpdate);
            step();
        }
    }
};
class LateUpdateOnly : public engine::Component {
protected:
    void Start() override {
        if (gJournal != nullptr) gJournal->push_back(name() + ".Start");
    }
    void LateUpdate() override {
        if (gJournal != nullptr) gJournal->push_back(name() + ".LateUpdate");
    }
};
class NoFrameHooks : public engine::Component {};

TEST_F(LifecycleTest, FrameHooksReachTheirOverridersInOrderAsComponentsComeAndGo) {
    auto* go = engine::GameObject::Create("a");
    go->AddComponent<NoFrameHooks>();
    auto* adder = go->AddComponent<UpdateOnly>();
    go->AddComponent<NoFrameHooks>();
    auto* late = engine::GameObject::Create("b")->AddComponent<LateUpdateOnly>();
    world.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Start", "a.Update", "b.LateUpdate",
                                                 "a.Update", "b.LateUpdate"}));
    journal.clear();
    adder->onUpdate = [] { engine::GameObject::Create("c")->AddComponent<LateUpdateOnly>(); };
    world.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.LateUpdate", "c.Start", "a.Update",
                                                 "b.LateUpdate", "c.LateUpdate"}));
    journal.clear();
    late->set_enabled(false);
    world.RunFrames(1);
    late->set_enabled(true);
    world.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.LateUpdate", "a.Update",
                                                 "b.LateUpdate", "c.LateUpdate"}));
    // Enabled again by an Update earlier in the same pass, it updates at once.
    auto* later = engine::GameObject::Create("d")->AddComponent<UpdateOnly>();
    world.RunFrames(1);
    later->set_enabled(false);
    journal.clear();
    adder->onUpdate = [later] { later->set_enabled(true); };
    world.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "d.Update", "b.LateUpdate",
                                                 "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadNullAfterwards) {
    auto* go = engine::GameObject::Create("a");
    auto* probe = go->AddComponent<Probe>();
    engine::Ref<engine::GameObject> goRef(go);
    engine::Ref<Probe> probeRef(probe);
    engine::Object::Destroy(go);
    EXPECT_TRUE(goRef) << "still alive until the end of the frame";
    world.RunFrames(1);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(world.world().rootCount(), 0u);
}

// A component that notes its OnDestroy under its own label and may run a
// tear-down step there.
class Teardown : public engine::Component {
public:
    std::string label;
    std::vector<std::string>* destroyed = nullptr;
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override {
        destroyed->push_back(label);
        if (onDestroy)
            onDestroy();
    }
};

TEST_F(WorldTest, EveryComponentHearsOnDestroyWhenOneDestroysAnotherAtOnce) {
    std::vector<std::string> destroyed;
    auto* go = engine::GameObject::Create("panel");
    std::vector<Teardown*> parts;
    for (const char* label : {"a", "b", "c", "d"}) {
        parts.push_back(go->AddComponent<Teardown>());
        parts.back()->label = label;
        parts.back()->destroyed = &destroyed;
    }
    // b takes a, already torn down, off the object; c removes itself.
    parts[1]->onDestroy = [a = parts[0]] { engine::Object::DestroyImmediate(a); };
    parts[2]->onDestroy = [c = parts[2]] { engine::Object::DestroyImmediate(c); };
    // d leaves a helper behind on a new child, which goes with the panel too.
    parts[3]->onDestroy = [go, &destroyed] {
        auto* helper = engine::GameObject::Create("helper", go)->AddComponent<Teardown>();
        helper->label = "helper";
        helper->destroyed = &destroyed;
    };
    engine::Object::Destroy(go);
    world.RunFrames(1);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "b", "c", "d", "helper"}));
}

// Counts its updates; its OnDisable may run a step of the caller's.
class Ticking : public engine::Component {
public:
    int updates = 0;
    std::function<void()> onDisable;

protected:
    void Update() override { ++updates; }
    void OnDisable() override {
        if (onDisable)
            onDisable();
    }
};

TEST_F(WorldTest, DeactivatingStopsEveryComponentEvenWhenAHookDestroysAnotherAtOnce) {
    auto* go = engine::GameObject::Create("panel");
    auto* first = go->AddComponent<Ticking>();
    auto* second = go->AddComponent<Ticking>();
    auto* third = go->AddComponent<Ticking>();
    second->onDisable = [first] { engine::Object::DestroyImmediate(first); };
    world.RunFrames(1);
    go->SetActive(false);
    world.RunFrames(3);
    EXPECT_EQ(third->updates, 1) << "an inactive object's components get no updates";
}

TEST_F(WorldTest, WhatIsMadeUnderAnObjectDestroyedAtOnceGoesWithIt) {
    auto* panel = engine::GameObject::Create("panel");
    engine::Object::DestroyImmediate(panel);
    // A late step (a callback, say) still holds the panel and fills it.
    auto* row = engine::GameObject::Create("row", panel);
    auto* counter = row->AddComponent<Ticking>();
    engine::Ref<engine::GameObject> rowRef(row);
    engine::Ref<Ticking> counterRef(counter);
    EXPECT_FALSE(rowRef);
    EXPECT_FALSE(counterRef);
    // A live object is not moved under it either: it would go with the panel.
    auto* kept = engine::GameObject::Create("kept");
    auto* keptCounter = kept->AddComponent<Ticking>();
    kept->SetParent(panel);
    world.RunFrames(3);  // the panel's memory is gone by now: nothing may reach the row
    EXPECT_EQ(counter->updates, 0);
    EXPECT_EQ(keptCounter->updates, 3);
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST_F(WorldTest, LookupsByTypeAndPath) {
    auto* root = engine::GameObject::Create("Canvas");
    auto* panel = engine::GameObject::Create("Panel", root);
    auto* hidden = engine::GameObject::Create("Hidden", panel);
    panel->AddComponent<Probe>();
    hidden->AddComponent<Probe>();
    hidden->SetActive(false);

    EXPECT_EQ(world.world().Find("Canvas/Panel/Hidden"), hidden);
    EXPECT_EQ(hidden->path(), "Canvas/Panel/Hidden");
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(world.world().FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(engine::TypeName<Probe>(), "(anonymous namespace)::Probe");
}

TEST_F(WorldTest, SetParentKeepsWorldPositionWhenAsked) {
    auto* a = engine::GameObject::Create("a");
    auto* b = engine::GameObject::Create("b");
    a->transform().set_localPosition({10, 0});
    b->transform().set_localPosition({3, 4});
    b->SetParent(a, true);
    EXPECT_EQ(b->transform().position(), engine::Vector3(3, 4));
    EXPECT_EQ(b->transform().localPosition(), engine::Vector3(-7, 4));
    b->SetParent(nullptr, false);
    EXPECT_EQ(b->transform().position(), engine::Vector3(-7, 4));
}

// A move or turn given in world terms is a change of the object like any
// other: it is stamped for the picture and waits for layout; the same place
// again is no change.
TEST_F(WorldTest, WorldPlacementSettersMarkTheObjectChangedOnlyWhenItMoves) {
    auto* parent = engine::GameObject::Create("parent");
    parent->transform().set_localPosition({10, 0});
    auto* child = engine::GameObject::Create("child", parent);
    struct Case {
        const char* name;
        std::function<void()> set;
        bool changes;
    };
    const Case cases[] = {
        {"moved", [&] { child->transform().set_position({3, 4}); }, true},
        {"moved to where it is", [&] { child->transform().set_position({3, 4}); }, false},
        {"turned", [&] { child->transform().set_rotation(30); }, true},
        {"turned to where it is", [&] { child->transform().set_rotation(30); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.RunFrames(1);
        child->ClearLayoutPending();
        const std::uint64_t before = child->pictureStamp();
        c.set();
        EXPECT_EQ(child->pictureStamp() > before, c.changes);
        EXPECT_EQ(child->layoutPending(), c.changes);
    }
    // A scale leaves every rectangle where layout put it: it changes the
    // picture only, so a pulsing tile does not lay its screen out each frame.
    world.RunFrames(1);
    child->ClearLayoutPending();
    parent->ClearLayoutPending();
    const std::uint64_t beforeScale = child->pictureStamp();
    child->transform().set_localScale({1.1f, 1.1f, 1});
    EXPECT_GT(child->pictureStamp(), beforeScale);
    EXPECT_FALSE(child->layoutPending());
    EXPECT_FALSE(parent->layoutPending());
    EXPECT_EQ(child->transform().localPosition(), engine::Vector3(-7, 4));
}

// Counts fixed steps and frames, to check the frame clock.
class StepCounter : public engine::Component {
public:
    int fixed = 0;
    int frames = 0;

protected:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

TEST_F(WorldTest, FixedStepsFollowScaledTime) {
    auto* counter = engine::GameObject::Create("c")->AddComponent<StepCounter>();
    world.RunFor(1.0);
    EXPECT_NEAR(counter->fixed, 50, 1);
    EXPECT_NEAR(engine::Time::time(), 1.0, 1e-6);

    engine::Time::set_timeScale(0);
    const int before = counter->fixed;
    world.RunFor(1.0);
    EXPECT_EQ(counter->fixed, before);
    EXPECT_NEAR(engine::Time::time(), 1.0, 1e-6);
    EXPECT_NEAR(engine::Time::unscaledTime(), 2.0, 1e-6);
}

}  // namespace
