/*
 * Keeps the scene tree consistent as objects are created, moved, reordered, switched on or off and
 * given components. A change relinks or flags the object and marks layout and picture as stale;
 * SetParent and SetActive then end in RefreshActivation, which runs the Awake, OnEnable and
 * OnDisable hooks down the subtree. Hooks can call back into these methods, so a component's flag
 * is set before its hook runs, and a nested call does not run the same hook twice.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/ScenePicture.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), transform_(*this), pictureStamp_(ScenePicture::Stamp()) {
    ScenePicture::MarkStructureChanged();
    set_name(std::move(name));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Require().CreateObject(std::move(name), parent);
}

// Of the destroyed flags only this object's own is tested, not those of the objects above it.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go != nullptr; go = go->parent_)
        if (!go->activeSelf_) return false;
    return !IsDestroyed();
}

void GameObject::MarkChanged() {
    pictureStamp_ = ScenePicture::Stamp();
    MarkLayoutPath();
}

std::uint64_t GameObject::latestStampOnPath() const {
    std::uint64_t latest = 0;
    for (const GameObject* go = this; go != nullptr; go = go->parent_)
        latest = std::max(latest, go->pictureStamp_);
    return latest;
}

void GameObject::MarkChildrenChanged() {
    // The new stamp is dropped on purpose: pictureStamp_ keeps its value, so this object does not
    // count as changed itself.
    ScenePicture::Stamp();
    MarkLayoutPath();
}

// Stopping early relies on everything above a waiting object waiting too. A new object starts out
// waiting, so marking it goes no further than itself; its parent needs a call of its own, as
// SetParent makes.
void GameObject::MarkLayoutPath() {
    for (GameObject* go = this; go != nullptr && !go->layoutPending_; go = go->parent_)
        go->layoutPending_ = true;
}

void GameObject::MarkPictureChanged() {
    pictureStamp_ = ScenePicture::Stamp();
}

void GameObject::MarkSubtreeChanged() {
    subtreeLayoutPending_ = true;
    MarkChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    ScenePicture::MarkStructureChanged();
    // The layout pass skips inactive subtrees, so what changed under this
    // object meanwhile is laid out when it shows again.
    MarkSubtreeChanged();
    if (parent_ != nullptr) parent_->MarkChildrenChanged();
    RefreshActivation();
}

// Hooks run only where liveEnabled_ differs from the wanted state, so a repeated call is harmless.
// A disabled component still gets Awake, once, when its object is first active. A destroyed object
// counts as inactive, so its live components get OnDisable.
void GameObject::RefreshActivation() {
    const bool active = activeInHierarchy();
    // Callbacks may add components or children (those attach in the state the
    // object has by then) or destroy some at once: walk the lists as they were.
    const std::vector<std::shared_ptr<Component>> components = components_;
    for (const std::shared_ptr<Component>& c : components) {
        if (c->IsDestroyed()) continue;
        if (active && !c->awoken_) {
            c->awoken_ = true;
            c->RunHook("Awake", &Component::Awake);
        }
        // Read after Awake, which may have disabled or destroyed the component.
        const bool live = active && c->enabled_ && !c->IsDestroyed();
        if (live && !c->liveEnabled_) {
            c->liveEnabled_ = true;
            world_.NoteLivenessChanged(c->started_);
            c->RunHook("OnEnable", &Component::OnEnable);
        } else if (!live && c->liveEnabled_) {
            c->liveEnabled_ = false;
            world_.NoteLivenessChanged(true);
            c->RunHook("OnDisable", &Component::OnDisable);
        }
        // Routines end when the object goes inactive; disabling the component alone does not stop
        // them here.
        if (!active) world_.routines().StopAllOwnedBy(c.get());
    }
    const std::vector<std::shared_ptr<GameObject>> children = children_;
    for (const std::shared_ptr<GameObject>& child : children) child->RefreshActivation();
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->gameObject_ = this;
    components_.push_back(component);
    ScenePicture::MarkStructureChanged();
    MarkChanged();
    if (IsDestroyed()) {
        // Kept only until the object's memory goes; never awoken or updated.
        component->destroyed_ = true;
        component->destroyHooksRun_ = true;
        return;
    }
    world_.Register(component.get());
    if (activeInHierarchy()) {
        component->awoken_ = true;
        component->RunHook("Awake", &Component::Awake);
        // Awake may have switched the object off, or off and on again. In the second case
        // RefreshActivation has already enabled the component, and the liveEnabled_ test keeps
        // OnEnable from running twice.
        if (component->enabled_ && !component->IsDestroyed() && !component->liveEnabled_ &&
            activeInHierarchy()) {
            component->liveEnabled_ = true;
            world_.NoteLivenessChanged(false);
            component->RunHook("OnEnable", &Component::OnEnable);
        }
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent != nullptr && parent->IsDestroyed()) {
        Debug::LogError("Cannot move an object under one that has been destroyed", this);
        return;
    }
    // Refuses a cycle, which would make every walk up parent_ endless. With A above B above C,
    // moving A under C walks C, B, A and stops there with an error.
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            Debug::LogError("Cannot make an object a child of its own descendant", this);
            return;
        }
    }
    // World placement is read while the old parent is still linked, then written back under the
    // new one.
    const Vector3 worldPosition = transform_.position();
    const float worldRotation = transform_.rotation();
    if (parent_ != nullptr) parent_->MarkChildrenChanged();
    auto& from = parent_ != nullptr ? parent_->children_ : world_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& c) { return c.get() == this; });
    // This copy keeps the object alive between leaving the old list and joining the new one.
    std::shared_ptr<GameObject> self = *it;
    from.erase(it);
    parent_ = parent;
    (parent != nullptr ? parent->children_ : world_.roots_).push_back(self);
    ScenePicture::MarkStructureChanged();
    // Marks below say nothing of the new place; the new parent lays it out.
    MarkSubtreeChanged();
    if (parent != nullptr) parent->MarkChildrenChanged();
    if (worldPositionStays) {
        transform_.set_position(worldPosition);
        transform_.set_rotation(worldRotation);
    }
    RefreshActivation();
}

std::size_t GameObject::siblingIndex() const {
    const auto& list = parent_ != nullptr ? parent_->children_ : world_.roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// The index counts positions after the object has been taken out. In A, B, C, moving A to 1 gives
// B, A, C; moving it to 2 or beyond gives B, C, A.
void GameObject::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ != nullptr ? parent_->children_ : world_.roots_;
    const std::size_t current = siblingIndex();
    std::shared_ptr<GameObject> self = list[current];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(current));
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), self);
    if (index == current) return;
    ScenePicture::MarkStructureChanged();
    MarkChanged();
}

// The cast turns -1 into the largest size_t, which SetSiblingIndex cuts down to the last place.
void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

// Takes one name per round: "Panel/Title" looks for Panel here, then Title under it. The first
// match is final, so a second child named Panel is not tried. Inactive children are found too, and
// an empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : node->children_) {
            if (!child->IsDestroyed() && child->name() == part) {
                next = child.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::path() const {
    return parent_ != nullptr ? parent_->path() + "/" + name() : name();
}

}  // namespace engine
