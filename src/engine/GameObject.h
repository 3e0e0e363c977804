#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class World;

// A named node of the scene tree that carries components.
class GameObject final : public Object {
public:
    // Creates an active object in the current world, under parent or at the root.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    GameObject* parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays is true, as the engine does.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const { return children_.at(index).get(); }
    std::size_t siblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // A child by name or by a path of names ("Panel/Title").
    GameObject* Find(std::string_view path) const;
    // "Root/Panel/Title": the object's path from the scene root.
    std::string path() const;

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;

    // Something that layout or drawing reads of this object has changed (its
    // placement, size, contents, components or children): the object and the
    // path above it wait for the next layout pass, and the picture changed.
    // The walk up stops at the first object already waiting, so a burst of
    // changes under one parent costs little.
    void MarkChanged();
    // As MarkChanged, and the next layout pass lays out everything under the
    // object, not only the marked paths: for a subtree that comes into view
    // or moves under another parent, whose marks say nothing of its new place.
    void MarkSubtreeChanged();
    // A child came, went or moved away: the layout pass lays the object out
    // again, but what it shows itself is as it was (the child is marked
    // itself, or is gone from the picture).
    void MarkChildrenChanged();
    // Something only drawing reads of this object has changed (a colour, a
    // fill amount): the picture changed, the layout did not.
    void MarkPictureChanged();
    // The picture count at this object's last change (ScenePicture::Stamp);
    // what it shows changed since a drawing when any object on its path to
    // the root has a later stamp than the drawing.
    std::uint64_t pictureStamp() const { return pictureStamp_; }
    // The latest stamp of this object and every object above it: where it
    // lies and how big it is changed since a count only if this is later.
    std::uint64_t latestStampOnPath() const;
    // What the layout pass reads and clears.
    bool layoutPending() const { return layoutPending_; }
    bool subtreeLayoutPending() const { return subtreeLayoutPending_; }
    void ClearLayoutPending() { layoutPending_ = subtreeLayoutPending_ = false; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Marks the object to survive scene changes.
    void DontDestroyOnLoad() { survivesSceneChange_ = true; }
    bool survivesSceneChange() const { return survivesSceneChange_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
                found.push_back(t);
        return found;
    }
    // Depth first, this object first, as the engine orders them.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go != nullptr; go = go->parent_)
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Use Create; public only for make_shared.
    GameObject(World& world, std::string name);

private:
    friend class World;
    friend class Component;

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
                found.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(found, includeInactive);
    }

    void Attach(std::shared_ptr<Component> component);
    // Brings every component of this subtree in line with its effective state.
    void RefreshActivation();

    void MarkLayoutPath();

    World& world_;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_;
    bool activeSelf_ = true;
    bool survivesSceneChange_ = false;
    bool tornDown_ = false;  // its destroy hooks have run
    // A new object has never been laid out.
    bool layoutPending_ = true;
    bool subtreeLayoutPending_ = true;
    std::uint64_t pictureStamp_;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
