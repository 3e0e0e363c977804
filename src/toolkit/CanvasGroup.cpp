#include "toolkit/CanvasGroup.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ScenePicture.h"
#include "engine/StaticState.h"

namespace toolkit {

void CanvasGroup::set_alpha(float alpha) {
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    if (clamped == alpha_)
        return;
    alpha_ = clamped;
    MarkPictureChanged();
}

namespace {

// The enabled groups at and above an object, nearest first, each with how
// far up it sits. Which groups those are changes only with the scene's
// structure (components added, destroyed or switched, objects moved), so
// they are found once per object while it stays; each visit still reads
// whether a group ignores its parents, which is a setting of the moment.
struct GroupOnPath {
    const CanvasGroup* group;
    int level;
};
struct GroupPaths {
    std::uint64_t structure = 0;
    std::unordered_map<const engine::GameObject*, std::vector<GroupOnPath>> paths;
};
GroupPaths& KeptGroupPaths() {
    static GroupPaths kept;
    return kept;
}
engine::StaticReset resetGroupPaths{[] { KeptGroupPaths() = GroupPaths(); }};

const std::vector<GroupOnPath>& GroupsOnPath(const engine::GameObject* object) {
    GroupPaths& kept = KeptGroupPaths();
    const std::uint64_t structure = engine::ScenePicture::structureVersion();
    if (kept.structure != structure) {
        kept.paths.clear();
        kept.structure = structure;
    }
    auto [found, added] = kept.paths.try_emplace(object);
    if (!added)
        return found->second;
    int level = 0;
    for (const engine::GameObject* go = object; go != nullptr; go = go->parent(), ++level)
        for (const auto& component : go->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group != nullptr && !component->IsDestroyed() && group->enabled())
                found->second.push_back({group, level});
        }
    return found->second;
}

// Visits every enabled group from the object upwards, stopping after the
// object holding one that ignores its parents or when the visitor says so.
template <typename F>
void ForEachGroup(const engine::GameObject* object, F&& visit) {
    int stopAfter = -1;
    for (const GroupOnPath& onPath : GroupsOnPath(object)) {
        if (stopAfter >= 0 && onPath.level > stopAfter)
            return;
        if (!visit(*onPath.group))
            return;
        if (stopAfter < 0 && onPath.group->ignoreParentGroups())
            stopAfter = onPath.level;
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
