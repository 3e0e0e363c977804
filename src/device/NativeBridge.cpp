/*
 * Resolves a name to an active scene object, gathers its components that are
 * NativeMessageReceivers and offers the method to each in turn. One that accepts does not stop the
 * rest. An object without receivers ends in the same error as one whose receivers lack the method.
 */
#include "device/NativeBridge.h"

#include <vector>

#include "device/NativeMessageReceiver.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace device {

namespace {

// Searches depth first, a parent before its children, and the first match wins: with roots A
// (child X) and X in that order, "X" finds A's child. An inactive node hides its whole subtree,
// even children that are active themselves.
engine::GameObject* FindActiveByName(engine::GameObject* node, std::string_view name) {
    if (!node->activeSelf() || node->IsDestroyed())
        return nullptr;
    if (node->name() == name)
        return node;
    for (std::size_t i = 0; i < node->childCount(); ++i)
        if (engine::GameObject* found = FindActiveByName(node->GetChild(i), name))
            return found;
    return nullptr;
}

// A slash anywhere selects the path lookup. Its result is tested with activeInHierarchy() because,
// unlike the walk by name, no parent was checked on the way.
engine::GameObject* FindTarget(engine::World& world, std::string_view objectName) {
    if (objectName.find('/') != std::string_view::npos) {
        engine::GameObject* found = world.Find(objectName);
        return found != nullptr && found->activeInHierarchy() ? found : nullptr;
    }
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        if (engine::GameObject* found = FindActiveByName(world.GetRoot(i), objectName))
            return found;
    return nullptr;
}

}  // namespace

bool NativeBridge::SendMessage(std::string_view objectName, std::string_view method,
                               const std::string& message) {
    engine::World* world = engine::World::Current();
    engine::GameObject* target = world != nullptr ? FindTarget(*world, objectName) : nullptr;
    if (target == nullptr) {
        engine::Debug::LogError("SendMessage: object " + std::string(objectName) + " not found!");
        return false;
    }
    // Receivers are gathered first: a method may add or remove components.
    std::vector<engine::Ref<engine::Component>> receivers;
    for (const auto& component : target->components())
        if (dynamic_cast<NativeMessageReceiver*>(component.get()) != nullptr &&
            !component->IsDestroyed())
            receivers.emplace_back(component.get());
    bool ran = false;
    for (const auto& ref : receivers) {
        // An earlier receiver's method may have destroyed this component; a Ref that now yields
        // null passes through the cast as null and is skipped.
        auto* receiver = dynamic_cast<NativeMessageReceiver*>(ref.get());
        if (receiver != nullptr && receiver->ReceiveNativeMessage(method, message))
            ran = true;
    }
    if (!ran)
        engine::Debug::LogError("SendMessage: method " + std::string(method) + " on object " +
                                std::string(objectName) + " not found!");
    return ran;
}

}  // namespace device
