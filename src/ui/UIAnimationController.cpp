/*
 * CanAnimate gates TryPlayAnimation: PlayAnimation sets it and StopAnimation clears it, while a
 * pause leaves it alone so that a later try can resume. Moving back is a tween to the local
 * position read in Awake, and the rewind follows when that tween ends.
 */
#include "ui/UIAnimationController.h"

#include "engine/GameObject.h"
#include "toolkit/Tweens.h"

void UIAnimationController::Awake() {
    startPosition_ = gameObject()->transform().localPosition();
    if (!animation)
        animation = GetComponent<toolkit::TweenAnimation>();
}

void UIAnimationController::TryPlayAnimation() {
    if (CanAnimate && animation)
        animation->Play();
}

void UIAnimationController::PlayAnimation() {
    CanAnimate = true;
    if (animation)
        animation->Play();
}

void UIAnimationController::PauseAnimation(bool resetPosition) {
    if (animation)
        animation->Pause();
    if (resetPosition)
        MoveBackThenRewind();
}

void UIAnimationController::StopAnimation(bool smooth) {
    CanAnimate = false;
    if (smooth)
        MoveBackThenRewind();
    else
        Rewind();
}

void UIAnimationController::MoveBackThenRewind() {
    // The component may be gone when the tween ends 0.3 s later, so the callback tests a Ref
    // instead of using this.
    const engine::Ref<UIAnimationController> self = this;
    toolkit::Tweens::LocalMove(gameObject(), startPosition_, kReturnSeconds)->OnComplete([self] {
        if (self)
            self->Rewind();
    });
}

void UIAnimationController::Rewind() {
    if (animation)
        animation->Rewind();
}
