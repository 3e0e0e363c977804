#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "toolkit/TweenAnimation.h"

// Starts and stops a looping tween animation set up on the object (the
// looping buttons of the match set-up popups), and brings the object back to
// where it was designed when the animation stops.
class UIAnimationController : public engine::Component {
public:
    static constexpr double kReturnSeconds = 0.3;

    void TryPlayAnimation();
    void PlayAnimation();
    void PauseAnimation(bool resetPosition);
    void StopAnimation(bool smooth);

    bool CanAnimate = false;

    // Scene values; the object's own tween animation when left empty.
    engine::Ref<toolkit::TweenAnimation> animation;

protected:
    void Awake() override;

private:
    void MoveBackThenRewind();
    void Rewind();

    engine::Vector3 startPosition_{};
};
