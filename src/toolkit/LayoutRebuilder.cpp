#include "toolkit/LayoutRebuilder.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/GameObject.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/LayoutGroup.h"

namespace toolkit {

namespace {

enum LayoutRole : unsigned { kNoRole = 0, kFitter = 1, kGroup = 2 };

// What a component's type does in the layout pass, found by a cast once per
// type. A pass runs along the path of anything that moved (a tween moves
// something every frame), and a cast that fails walks the type's whole
// hierarchy: asked of every component on the path each frame, the casts were
// most of a moving frame's layout. A type met under two type records (one
// per shared library) is merely looked up twice.
unsigned RolesOf(engine::Component& component) {
    static std::unordered_map<const std::type_info*, unsigned> known;
    const std::type_info* type = &typeid(component);
    if (auto found = known.find(type); found != known.end())
        return found->second;
    const unsigned roles = (dynamic_cast<ContentSizeFitter*>(&component) ? kFitter : kNoRole) |
                           (dynamic_cast<LayoutGroup*>(&component) ? kGroup : kNoRole);
    known.emplace(type, roles);
    return roles;
}

// The object's enabled components of one role, in their order. By index: a
// controller that adds a component leaves the walk valid.
template <typename Controller>
void RunRole(engine::GameObject* object, LayoutRole role) {
    const auto& components = object->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        engine::Component* component = components[i].get();
        if (component->IsDestroyed() || (RolesOf(*component) & role) == 0)
            continue;
        auto* controller = static_cast<Controller*>(component);
        if (controller->enabled())
            controller->SetLayout();
    }
}

// Every fitter sizes its object before any group places its children.
void RunControllers(engine::GameObject* object) {
    unsigned roles = kNoRole;
    for (const auto& component : object->components())
        if (!component->IsDestroyed())
            roles |= RolesOf(*component);
    if ((roles & kFitter) != 0)
        RunRole<ContentSizeFitter>(object, kFitter);
    if ((roles & kGroup) != 0)
        RunRole<LayoutGroup>(object, kGroup);
}

// Clears the object's marks before its controllers run, so that whatever
// they move marks the path again for the next pass. An inactive subtree is
// left as it is: showing it again marks it whole.
void LayOutChanged(engine::GameObject* object, bool whole) {
    whole = whole || object->subtreeLayoutPending();
    object->ClearLayoutPending();
    if (!object->activeSelf() || object->IsDestroyed())
        return;
    RunControllers(object);
    for (std::size_t i = 0; i < object->childCount(); ++i) {
        engine::GameObject* child = object->GetChild(i);
        if (whole || child->layoutPending())
            LayOutChanged(child, whole);
    }
}

}  // namespace

void LayoutRebuilder::Rebuild(engine::GameObject* root) {
    if (root == nullptr || !root->activeInHierarchy())
        return;
    RunControllers(root);
    for (std::size_t i = 0; i < root->childCount(); ++i)
        Rebuild(root->GetChild(i));
}

void LayoutRebuilder::RebuildChanged(engine::GameObject* root) {
    if (root == nullptr || !root->layoutPending() || !root->activeInHierarchy())
        return;
    LayOutChanged(root, false);
}

}  // namespace toolkit
