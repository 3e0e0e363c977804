/*
 * Hands out scene objects by template, reusing a returned copy when one waits and building a new
 * one otherwise. Two maps carry the state: a copy that is out has its id mapped to its template's
 * id, and a waiting copy sits on the stack kept for that template id. Instantiate takes from the
 * stacks and records the copy as out; Destroy looks that record up, removes it and puts the copy
 * back. The static operations work through the pool that OnEnable registers, so they need an
 * enabled pool in the scene first.
 */
#include "core/ObjectPool.h"

#include "core/IInitiable.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "engine/Time.h"
#include "ui/IDisposable.h"

namespace {

engine::Ref<ObjectPool> s_Instance;
engine::StaticReset resetPool{[] { s_Instance.reset(); }};

}  // namespace

ObjectPool* ObjectPool::Instance() {
    return s_Instance.get();
}

void ObjectPool::OnEnable() {
    // The pool enabled last is the one the static operations use; an earlier one is simply
    // replaced.
    s_Instance = engine::Ref<ObjectPool>(this);
}

engine::GameObject* ObjectPool::Instantiate(const engine::Prefab& original,
                                            engine::Vector3 position, float rotation,
                                            engine::GameObject* parent) {
    ObjectPool* pool = Instance();
    if (pool == nullptr) {
        engine::Debug::LogError("There is no ObjectPool in the scene to instantiate " +
                                original.name());
        return nullptr;
    }
    // Stacks are keyed by the template's id, not the copy's, so all copies of one template are
    // interchangeable.
    const int templateId = original.GetInstanceID();
    engine::GameObject* copy = pool->TakeFromPool(templateId);
    if (copy != nullptr) {
        copy->transform().set_position(position);
        copy->transform().set_rotation(rotation);
        copy->SetParent(parent, false);
        // Activation comes last, so the copy is already placed and parented when it becomes
        // active.
        copy->SetActive(true);
    } else {
        copy = pool->Build(original, position, rotation);
        if (copy == nullptr)
            return nullptr;
        copy->SetParent(parent, false);
    }
    // Reused and new copies are both recorded, because Destroy accepts only recorded ones. Copy 57
    // made from template 12 is stored as 57 -> 12.
    pool->m_InstantiatedObjects[copy->GetInstanceID()] = templateId;
    return copy;
}

engine::GameObject* ObjectPool::Spawn(const engine::Prefab& original, engine::Vector3 position,
                                      float rotation, engine::GameObject* parent) {
    return Instantiate(original, position, rotation, parent);
}

engine::GameObject* ObjectPool::TakeFromPool(int templateId) {
    // Uses find rather than operator[], so asking for a template with no returned copies adds no
    // empty stack.
    auto stack = m_PooledObjects.find(templateId);
    if (stack == m_PooledObjects.end())
        return nullptr;
    // A waiting copy may have gone with the scene; such entries are dropped.
    while (!stack->second.empty()) {
        engine::GameObject* copy = stack->second.back().get();
        stack->second.pop_back();
        if (copy != nullptr)
            return copy;
    }
    return nullptr;
}

engine::GameObject* ObjectPool::Build(const engine::Prefab& original, engine::Vector3 position,
                                      float rotation) {
    engine::GameObject* copy = original.Instantiate(position, rotation);
    if (copy == nullptr) {
        engine::Debug::LogError("The template " + original.name() + " made no object to pool");
        return nullptr;
    }
    // Init runs once, when a copy is built. A copy taken from a stack does not pass through here
    // and is not initialised again.
    if (auto* initiable = copy->GetComponent<IInitiable>())
        initiable->Init();
    return copy;
}

void ObjectPool::Destroy(engine::GameObject* copy) {
    ObjectPool* pool = Instance();
    if (pool == nullptr || copy == nullptr)
        return;
    // A second Destroy of the same copy ends here, since the first one erased the entry. That
    // keeps one object from waiting on a stack twice and being handed out to two users.
    auto entry = pool->m_InstantiatedObjects.find(copy->GetInstanceID());
    if (entry == pool->m_InstantiatedObjects.end()) {
        engine::Debug::LogError("Unable to pool " + copy->name() + " (" +
                                    std::to_string(copy->GetInstanceID()) +
                                    ") as it was not created with ObjectPool.Instantiate. Time: " +
                                    std::to_string(engine::Time::time()),
                                copy);
        return;
    }
    // Read before the erase, which invalidates the iterator.
    const int templateId = entry->second;
    pool->m_InstantiatedObjects.erase(entry);
    pool->ReturnToPool(copy, templateId);
}

void ObjectPool::ReturnToPool(engine::GameObject* copy, int templateId) {
    // Dispose runs while the copy is still active and under its old parent; only then is it
    // switched off and moved.
    if (auto* disposable = copy->GetComponent<IDisposable>())
        disposable->Dispose();
    copy->SetActive(false);
    copy->SetParent(gameObject(), false);
    // The first return for a template creates its stack here.
    m_PooledObjects[templateId].push_back(engine::Ref<engine::GameObject>(copy));
}

bool ObjectPool::SpawnedWithPool(const engine::GameObject* object) {
    ObjectPool* pool = Instance();
    return pool != nullptr && object != nullptr &&
           pool->m_InstantiatedObjects.contains(object->GetInstanceID());
}

int ObjectPool::OriginalInstanceID(const engine::GameObject* object) {
    ObjectPool* pool = Instance();
    if (pool != nullptr && object != nullptr) {
        auto entry = pool->m_InstantiatedObjects.find(object->GetInstanceID());
        if (entry != pool->m_InstantiatedObjects.end())
            return entry->second;
    }
    // Reached for a null object, a missing pool, or an object with no record, such as a copy
    // already returned.
    engine::Debug::LogError("Unable to get the original instance ID of " +
                            (object != nullptr ? object->name() : std::string("null")) +
                            ": has the object already been placed in the ObjectPool?");
    return -1;
}
