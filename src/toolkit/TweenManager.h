#pragma once

#include <cstddef>
#include <vector>

#include "engine/Object.h"
#include "toolkit/Tween.h"

namespace toolkit {

// Runs the tweens of the current world: every frame, before the components'
// updates, each playing tween advances by the frame's scaled step, or by its
// real step when it ignores the time scale. One runner per world; a new world
// starts with none.
//
// "Target" lookups match the tweens made on that object, and, for a scene
// object, also those made on its components: killing an object's tweens stops
// every tween on it. Tweens placed in a sequence belong to the sequence and
// are not found here.
class TweenManager {
public:
    static TweenManager& Instance();

    void Add(const TweenPtr& tween);

    int Kill(const engine::Object* target, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const engine::Object* target);
    int Pause(const engine::Object* target);
    int Play(const engine::Object* target);
    std::vector<TweenPtr> TweensOf(const engine::Object* target, bool playingOnly = false) const;
    bool IsTweening(const engine::Object* target, bool alsoPaused = false) const;
    std::size_t activeCount() const;

    // The per-frame step (the world calls it; tests need not).
    void Update();

private:
    template <typename F>
    int ForTarget(const engine::Object* target, F&& action);
    static bool Matches(const Tween& tween, const engine::Object* target);

    std::vector<TweenPtr> tweens_;
};

}  // namespace toolkit
