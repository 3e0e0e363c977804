#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace toolkit {

// Alpha, interaction and ray blocking for a whole subtree. Groups multiply
// down the tree until one that ignores its parents.
class CanvasGroup : public engine::Component {
public:
    float alpha() const { return alpha_; }
    void set_alpha(float alpha);
    bool interactable() const { return interactable_; }
    void set_interactable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void set_blocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void set_ignoreParentGroups(bool value) {
        ignoreParentGroups_ = value;
        MarkPictureChanged();
    }

    // What the groups above an object (itself included) allow.
    static float EffectiveAlpha(const engine::GameObject* object);
    static bool AllowsInteraction(const engine::GameObject* object);
    static bool AllowsRaycasts(const engine::GameObject* object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace toolkit
