/*
 * Checks a pool that hands out copies of a prefab and takes them back for reuse. The calls are
 * static but work through a pool component that the fixture places in the scene. A returned copy
 * is switched off and moved under the pool's object, and the next request for the same prefab gets
 * that copy instead of a new one. The tests follow this through object identity, a component that
 * counts its set-up and release, and the log.
 */
#include <gtest/gtest.h>

#include "core/IInitiable.h"
#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"
#include "ui/IDisposable.h"

namespace {

// Counts how often the pool set a copy up and released it.
class CountedInit : public engine::Component, public IInitiable, public IDisposable {
public:
    // A copy is set up once, when it is built, and released when it goes back, so reuse must leave
    // initCount at 1.
    void Init() override { ++initCount; }
    void Dispose() override { ++disposeCount; }
    int initCount = 0;
    int disposeCount = 0;
};

class ObjectPoolTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        pool = world.world().CreateObject("Pool")->AddComponent<ObjectPool>();
        list = world.world().CreateObject("List");
        rows = world.world().CreateObject("Rows");
        // The counter is added inside the builder, so each copy has its own counts and the pool
        // finds the component on the copy it has just made.
        row = engine::Prefab::Create("Row", [](engine::GameObject* parent) {
            engine::GameObject* made = engine::GameObject::Create("Row", parent);
            made->AddComponent<CountedInit>();
            return made;
        });
    }

    testsupport::LogRecorder log;
    ObjectPool* pool = nullptr;
    engine::GameObject* list = nullptr;
    engine::GameObject* rows = nullptr;
    std::shared_ptr<engine::Prefab> row;
};

TEST_F(ObjectPoolTest, AReturnedCopyIsReusedActiveAtItsNewPlaceWithoutASecondInit) {
    engine::GameObject* first = ObjectPool::Instantiate(*row, {10, 20, 0}, 0, list);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), list);
    EXPECT_EQ(first->GetComponent<CountedInit>()->initCount, 1);
    EXPECT_TRUE(ObjectPool::SpawnedWithPool(first));
    EXPECT_EQ(ObjectPool::OriginalInstanceID(first), row->GetInstanceID());

    ObjectPool::Destroy(first);
    EXPECT_EQ(first->GetComponent<CountedInit>()->disposeCount, 1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), pool->gameObject());
    // The answer is about use, not origin: it turns false when the copy goes back and true again
    // when the copy is handed out.
    EXPECT_FALSE(ObjectPool::SpawnedWithPool(first));

    // Position, angle and parent all differ from the first request, so a value left over from the
    // earlier use would show.
    engine::GameObject* again = ObjectPool::Instantiate(*row, {5, 7, 0}, 90, rows);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->parent(), rows);
    EXPECT_EQ(again->transform().localPosition(), (engine::Vector3{5, 7, 0}));
    EXPECT_FLOAT_EQ(again->transform().localRotation(), 90);
    EXPECT_EQ(again->GetComponent<CountedInit>()->initCount, 1);
    EXPECT_TRUE(ObjectPool::SpawnedWithPool(again));
}

TEST_F(ObjectPoolTest, CopiesOfEachTemplateWaitApartAndNewOnesAreBuiltWhenNoneWait) {
    auto other = engine::Prefab::Create("Other", [](engine::GameObject* parent) {
        return engine::GameObject::Create("Other", parent);
    });
    engine::GameObject* a = ObjectPool::Instantiate(*row, {}, 0);
    engine::GameObject* b = ObjectPool::Instantiate(*row, {}, 0);
    EXPECT_NE(a, b);
    ObjectPool::Destroy(a);
    engine::GameObject* fromOther = ObjectPool::Instantiate(*other, {}, 0);
    EXPECT_NE(fromOther, a);
    EXPECT_EQ(fromOther->name(), "Other");
    // The copy is still waiting after the request for the other prefab, so this one gets it back
    // rather than a newly built object.
    EXPECT_EQ(ObjectPool::Instantiate(*row, {}, 0), a);
}

TEST_F(ObjectPoolTest, AnObjectThePoolDidNotMakeIsReportedAndLeftWhereItIs) {
    engine::GameObject* stranger = world.world().CreateObject("Stranger", list);
    ObjectPool::Destroy(stranger);
    EXPECT_TRUE(log.Contains("Unable to pool Stranger (" +
                             std::to_string(stranger->GetInstanceID()) + ")"));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->parent(), list);

    // -1 is the answer for an object whose prefab the pool does not know.
    EXPECT_EQ(ObjectPool::OriginalInstanceID(stranger), -1);
    EXPECT_TRUE(
        log.Contains("Unable to get the original instance ID of Stranger: has the "
                     "object already been placed in the ObjectPool?"));
}

TEST_F(ObjectPoolTest, ACopyReturnedTwiceWaitsInThePoolOnce) {
    engine::GameObject* copy = ObjectPool::Instantiate(*row, {}, 0, list);
    ObjectPool::Destroy(copy);
    // The log is emptied here so that the count below covers the second return alone.
    log.Clear();
    ObjectPool::Destroy(copy);
    EXPECT_EQ(log.Count("Unable to pool Row"), 1);

    // Had the second return queued the copy again, both requests would get the same object and two
    // users would share it. The first request takes the waiting copy and the second must build a
    // new one.
    EXPECT_EQ(ObjectPool::Instantiate(*row, {}, 0), copy);
    EXPECT_NE(ObjectPool::Instantiate(*row, {}, 0), copy);
}

TEST_F(ObjectPoolTest, WithoutAPoolReturningDoesNothing) {
    engine::GameObject* copy = ObjectPool::Instantiate(*row, {}, 0, list);
    // The pool has to be gone at once, because the next lines already rely on Instance() being
    // null.
    engine::Object::DestroyImmediate(pool->gameObject());
    ASSERT_EQ(ObjectPool::Instance(), nullptr);
    log.Clear();
    ObjectPool::Destroy(copy);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(log.lines().size(), 0u);
}

}  // namespace
