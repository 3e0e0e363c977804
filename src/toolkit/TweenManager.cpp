/*
 * Keeps the tweens of the world in one list, tweens_, and steps them. Add appends to the list;
 * Update advances its top-level tweens and then sweeps out the finished and the nested ones, the
 * only place where the list shrinks. The controls for one target go through ForTarget, which picks
 * tweens with Matches and counts those it acted on.
 */
#include "toolkit/TweenManager.h"

#include <algorithm>
#include <memory>

#include "engine/Component.h"
#include "engine/Time.h"
#include "toolkit/WorldService.h"

namespace toolkit {

TweenManager& TweenManager::Instance() {
    return WorldService<TweenManager>::Instance();
}

void TweenManager::Add(const TweenPtr& tween) {
    if (tween)
        tweens_.push_back(tween);
}

// A null target matches nothing, so Kill(nullptr) returns 0 instead of stopping the tweens made
// without a target.
bool TweenManager::Matches(const Tween& tween, const engine::Object* target) {
    if (target == nullptr || tween.IsNested())
        return false;
    if (tween.targetKey() == target)
        return true;
    // The widening goes one way: asking for a scene object finds its components' tweens, but
    // asking for a component does not find tweens made on the scene object.
    if (auto* component = dynamic_cast<const engine::Component*>(tween.target()))
        return component->gameObject() == target;
    return false;
}

template <typename F>
int TweenManager::ForTarget(const engine::Object* target, F&& action) {
    int count = 0;
    // The actions run callbacks that may add or kill tweens: act on a snapshot.
    const std::vector<TweenPtr> snapshot = tweens_;
    for (const TweenPtr& tween : snapshot) {
        // Tested at each step, not when the copy is made, because an earlier action may have ended
        // this tween or nested it.
        if (!tween->IsActive() || !Matches(*tween, target))
            continue;
        action(*tween);
        // Counts matches, not changes: pausing a tween that is paused already still adds one.
        ++count;
    }
    return count;
}

int TweenManager::Kill(const engine::Object* target, bool complete) {
    return ForTarget(target, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::KillAll(bool complete) {
    const std::vector<TweenPtr> snapshot = tweens_;
    int count = 0;
    for (const TweenPtr& tween : snapshot) {
        if (!tween->IsActive() || tween->IsNested())
            continue;
        tween->Kill(complete);
        ++count;
    }
    return count;
}

int TweenManager::Complete(const engine::Object* target) {
    return ForTarget(target, [](Tween& t) { t.Complete(); });
}

int TweenManager::Pause(const engine::Object* target) {
    return ForTarget(target, [](Tween& t) { t.Pause(); });
}

int TweenManager::Play(const engine::Object* target) {
    return ForTarget(target, [](Tween& t) { t.Play(); });
}

std::vector<TweenPtr> TweenManager::TweensOf(const engine::Object* target, bool playingOnly) const {
    std::vector<TweenPtr> found;
    for (const TweenPtr& tween : tweens_)
        if (tween->IsActive() && Matches(*tween, target) && (!playingOnly || tween->IsPlaying()))
            found.push_back(tween);
    return found;
}

bool TweenManager::IsTweening(const engine::Object* target, bool alsoPaused) const {
    return !TweensOf(target, !alsoPaused).empty();
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const TweenPtr& t) { return t->IsActive() && !t->IsNested(); }));
}

void TweenManager::Update() {
    const double scaled = engine::Time::deltaTime();
    const double real = engine::Time::unscaledDeltaTime();
    // Tweens made by callbacks during this pass start moving next frame.
    const std::vector<TweenPtr> snapshot = tweens_;
    for (const TweenPtr& tween : snapshot) {
        if (!tween->IsActive() || tween->IsNested())
            continue;
        if (tween->TargetLost()) {
            // Its target is gone: stop without touching it, and without
            // callbacks, which would reach for the target too.
            tween->active_ = false;
            tween->playing_ = false;
            continue;
        }
        tween->Advance(tween->ignoresTimeScale() ? real : scaled);
    }
    // A tween placed in a sequence stays listed until this sweep, which is why the loops above
    // test IsNested themselves. The sweep works on tweens_, so active tweens added during the pass
    // are kept.
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); });
}

}  // namespace toolkit
