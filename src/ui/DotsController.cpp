/*
 * Gathers the dot animators among its children once, at Start or at the first call to dots(),
 * whichever comes earlier, then switches them by index.
 */
#include "ui/DotsController.h"

#include "engine/GameObject.h"
#include "ui/DotAnimator.h"

void DotsController::Start() {
    CollectDots();
}

void DotsController::CollectDots() {
    if (collected_)
        return;
    collected_ = true;
    for (DotAnimator* dot : GetComponentsInChildren<DotAnimator>())
        dots_.emplace_back(dot);
}

const std::vector<engine::Ref<DotAnimator>>& DotsController::dots() {
    CollectDots();
    return dots_;
}

void DotsController::SetActive(int activeCount, bool instantAction) {
    const std::vector<engine::Ref<DotAnimator>>& all = dots();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i])
            continue;
        // With activeCount 2 and four dots, indexes 0 and 1 are active; zero or less leaves none.
        const bool active = static_cast<int>(i) < activeCount;
        all[i]->SetActive(active, active ? instantAction : true);
    }
}
