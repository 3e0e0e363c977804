#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

// A template of scene objects. The engine has no cloning of object trees, so
// a template is a factory that builds a fresh tree under a parent; as an
// Object it has an instance id of its own, by which pools tell templates
// apart. It is not part of the scene: whoever registers it keeps it.
//
//   auto coin = engine::Prefab::Create("Coin", [](GameObject* parent) {
//       return GameObject::Create("Coin", parent);  // layout is scene data
//   });
//   GameObject* copy = coin->Instantiate({10, 20, 0}, 0);
class Prefab final : public Object {
public:
    using Factory = std::function<GameObject*(GameObject* parent)>;

    static std::shared_ptr<Prefab> Create(std::string name, Factory factory);

    // A fresh copy at the root of the scene, at this world position and
    // rotation (degrees about z); null when the factory made none.
    GameObject* Instantiate(Vector3 position, float rotation) const;

    // Use Create; public only for make_shared.
    Prefab(std::string name, Factory factory);

private:
    Factory factory_;
};

}  // namespace engine
