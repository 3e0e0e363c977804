/*
 * Builds objects by running a stored factory, then places the result in world space.
 */
#include "engine/Prefab.h"

#include "engine/GameObject.h"

namespace engine {

std::shared_ptr<Prefab> Prefab::Create(std::string name, Factory factory) {
    return std::make_shared<Prefab>(std::move(name), std::move(factory));
}

Prefab::Prefab(std::string name, Factory factory) : factory_(std::move(factory)) {
    set_name(std::move(name));
}

GameObject* Prefab::Instantiate(Vector3 position, float rotation) const {
    // The factory gets a null parent. Without a factory, or when it returns null, the caller gets
    // null and nothing is placed.
    GameObject* copy = factory_ ? factory_(nullptr) : nullptr;
    if (copy == nullptr)
        return nullptr;
    copy->transform().set_position(position);
    copy->transform().set_rotation(rotation);
    return copy;
}

}  // namespace engine
