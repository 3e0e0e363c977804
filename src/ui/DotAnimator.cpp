/*
 * Keeps a grow tween and a shrink tween for one image and replays whichever SetActive asks for.
 * Both drive the same scale, so the other is paused first.
 */
#include "ui/DotAnimator.h"

#include "engine/GameObject.h"
#include "toolkit/Tweens.h"

void DotAnimator::Start() {
    EnsureTweens();
}

void DotAnimator::EnsureTweens() {
    // Builds the pair once, whether Start or an earlier SetActive gets here first.
    if (showTween_ || !activeImage)
        return;
    engine::GameObject* image = activeImage->gameObject();
    // Without auto-kill off, a finished tween could not be replayed.
    showTween_ = toolkit::Tweens::Scale(image, 1.0f, duration)
                     ->SetEase(toolkit::Ease::OutBack)
                     ->SetAutoKill(false);
    showTween_->Pause();
    hideTween_ = toolkit::Tweens::Scale(image, 0.0f, duration)
                     ->SetEase(toolkit::Ease::InBack)
                     ->SetAutoKill(false);
    hideTween_->Pause();
}

void DotAnimator::SetActive(bool active, bool instantAction) {
    isActive_ = active;
    if (!activeImage)
        return;
    EnsureTweens();
    engine::GameObject* image = activeImage->gameObject();
    if (active) {
        hideTween_->Pause();
        // An instant hide switches the image off, so it must be switched on before it can show.
        image->SetActive(true);
        if (instantAction) {
            showTween_->Pause();
            image->transform().set_localScale(engine::Vector3::one());
        } else {
            showTween_->Restart();
        }
        return;
    }
    showTween_->Pause();
    if (instantAction) {
        hideTween_->Pause();
        image->transform().set_localScale(engine::Vector3::zero());
        image->SetActive(false);
    } else {
        // The animated way leaves the image object active at zero scale; only the instant way
        // deactivates it.
        hideTween_->Restart();
    }
}
