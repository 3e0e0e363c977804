/*
 * Builds one looping sequence for the hint arrows and lets the view decide when it plays. Awake
 * ties StartAnimation and StopAnimation to the view's show and hide events, and Start lays out the
 * tweens and leaves the sequence paused. Show and Hide only ask the view; the animation then
 * follows from the view's events.
 */
#include "ui/ArrowAnimator.h"

#include "engine/GameObject.h"
#include "toolkit/Tweens.h"
#include "toolkit/WidgetTweens.h"

namespace {
constexpr double kStagger = 0.15;  // between one arrow's start and the next
constexpr double kGrowTime = 0.5;
constexpr double kShrinkAt = 0.6;  // after the arrow's own start
constexpr double kShrinkTime = 0.5;
constexpr double kPausePerArrow = 0.2;  // empty time at the end of a pass, per arrow
constexpr float kSmallScale = 0.5f;
constexpr float kDimAlpha = 0.5f;
}  // namespace

void ArrowAnimator::Awake() {
    if (!view)
        return;
    view->OnShowStart += engine::Delegate<>::Bind(this, &ArrowAnimator::StartAnimation);
    view->OnHideStart += engine::Delegate<>::Bind(this, &ArrowAnimator::StopAnimation);
}

void ArrowAnimator::OnDestroy() {
    if (!view)
        return;
    // Takes off the handlers Awake added, so the view is not left calling a destroyed animator.
    view->OnShowStart -= engine::Delegate<>::Bind(this, &ArrowAnimator::StartAnimation);
    view->OnHideStart -= engine::Delegate<>::Bind(this, &ArrowAnimator::StopAnimation);
}

void ArrowAnimator::Start() {
    using toolkit::Ease;
    sequence_ = toolkit::Tweens::NewSequence();
    sequence_->SetAutoKill(false);
    sequence_->SetTarget(this);
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        toolkit::Image* arrow = arrows[i].get();
        if (arrow == nullptr)
            continue;
        engine::GameObject* object = arrow->gameObject();
        // The tweens name only their end values, so the small starting scale is set here. The
        // starting alpha is whatever the image carries.
        object->transform().set_localScale({kSmallScale, kSmallScale, kSmallScale});
        // The third arrow (i = 2) grows from 0.30 s to 0.80 s, then shrinks from 0.90 s to 1.40 s.
        // An empty slot is skipped but still counts in i, so the later arrows keep their start
        // times.
        const double growAt = static_cast<double>(i) * kStagger;
        sequence_->Insert(growAt,
                          toolkit::Tweens::Scale(object, 1.0f, kGrowTime)->SetEase(Ease::OutBack));
        sequence_->Insert(
            growAt, toolkit::WidgetTweens::Fade(arrow, 1.0f, kGrowTime)->SetEase(Ease::Linear));
        const double shrinkAt = growAt + kShrinkAt;
        sequence_->Insert(
            shrinkAt,
            toolkit::Tweens::Scale(object, kSmallScale, kShrinkTime)->SetEase(Ease::OutBack));
        sequence_->Insert(
            shrinkAt,
            toolkit::WidgetTweens::Fade(arrow, kDimAlpha, kShrinkTime)->SetEase(Ease::OutCubic));
        sequence_->AppendInterval(kPausePerArrow);
    }
    sequence_->SetLoops(-1, toolkit::LoopType::Restart);
    // Nothing moves until StartAnimation restarts the sequence.
    sequence_->Pause();
}

void ArrowAnimator::Show() {
    if (view)
        view->Show(false);
}

void ArrowAnimator::Hide() {
    if (view)
        view->Hide(false);
}

void ArrowAnimator::StartAnimation() {
    // The sequence is null until Start has run, and a call before that does nothing.
    if (sequence_)
        sequence_->Restart();
}

void ArrowAnimator::StopAnimation() {
    if (sequence_)
        sequence_->Pause();
}
