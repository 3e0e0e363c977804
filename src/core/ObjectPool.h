#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

// Lets lists and scenes reuse scene objects instead of building and
// destroying them. Copies are made from templates (engine::Prefab factories,
// told apart by their instance ids); a copy returned to the pool waits,
// inactive, under the pool's own object until the same template is asked for
// again, and comes back in the state it was returned in. Exactly one pool
// stands in the scene; the static operations work on it.
class ObjectPool : public engine::Component {
public:
    static ObjectPool* Instance();

    // A copy of the template, placed at the world position and rotation and
    // then put under parent (or at the root) keeping those as its local values.
    static engine::GameObject* Instantiate(const engine::Prefab& original, engine::Vector3 position,
                                           float rotation, engine::GameObject* parent = nullptr);
    static engine::GameObject* Spawn(const engine::Prefab& original, engine::Vector3 position,
                                     float rotation, engine::GameObject* parent = nullptr);
    // Returns a copy to the pool.
    static void Destroy(engine::GameObject* copy);
    // Whether the object is a copy that is out of the pool.
    static bool SpawnedWithPool(const engine::GameObject* object);
    // The instance id of the copy's template, or -1 (with an error line).
    static int OriginalInstanceID(const engine::GameObject* object);

protected:
    void OnEnable() override;

private:
    engine::GameObject* TakeFromPool(int templateId);
    engine::GameObject* Build(const engine::Prefab& original, engine::Vector3 position,
                              float rotation);
    void ReturnToPool(engine::GameObject* copy, int templateId);

    // Template id -> copies waiting for reuse, the last returned on top.
    std::map<int, std::vector<engine::Ref<engine::GameObject>>> m_PooledObjects;
    // Copy id -> template id, for every copy out of the pool.
    std::map<int, int> m_InstantiatedObjects;

protected:
    // Pools of plain (non-scene) objects by their type, kept beside the
    // scene-object pools for pooled helpers; nothing takes from it yet.
    std::map<std::type_index, std::vector<std::shared_ptr<void>>> m_GenericPool;
};
