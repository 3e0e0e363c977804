#include "toolkit/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace toolkit {

void CanvasGroup::set_alpha(float alpha) {
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    if (clamped == alpha_)
        return;
    alpha_ = clamped;
    MarkPictureChanged();
}

namespace {
// Visits every enabled group from the object upwards, stopping after one
// that ignores its parents or when the visitor says so.
template <typename F>
void ForEachGroup(const engine::GameObject* object, F&& visit) {
    for (const engine::GameObject* go = object; go != nullptr; go = go->parent()) {
        bool stop = false;
        // Straight over the object's components: this runs for every box
        // drawn, and a list of the groups found would be built each time.
        for (const auto& component : go->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group == nullptr || component->IsDestroyed() || !group->enabled())
                continue;
            if (!visit(*group))
                return;
            stop = stop || group->ignoreParentGroups();
        }
        if (stop)
            return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const engine::GameObject* object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

namespace {
// Allowed while every group up to the first that ignores its parents allows it.
bool AllGroupsAllow(const engine::GameObject* object, bool (CanvasGroup::*allows)() const) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = (g.*allows)();
        return allowed;
    });
    return allowed;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const engine::GameObject* object) {
    return AllGroupsAllow(object, &CanvasGroup::interactable);
}

bool CanvasGroup::AllowsRaycasts(const engine::GameObject* object) {
    return AllGroupsAllow(object, &CanvasGroup::blocksRaycasts);
}

}  // namespace toolkit
