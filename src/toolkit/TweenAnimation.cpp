/*
 * Builds one tween from the component's settings and passes the controls on to it. Start, Play and
 * Restart go through tween(), which calls Make when there is no tween yet; Pause, Rewind and
 * Complete act only on one that exists. A delayed play is a second tween, kept in pendingPlay_,
 * and both are killed with the component.
 */
#include "toolkit/TweenAnimation.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Graphic.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Tweens.h"
#include "toolkit/WidgetTweens.h"

namespace toolkit {

namespace {

// Applies the from-and-relative settings that all value tweens share.
template <typename T>
TweenPtr Shape(const TweenerPtr<T>& tween, const TweenAnimationSettings& settings, T endValue) {
    if (settings.relative)
        tween->SetRelative();
    if (settings.isFrom)
        tween->From(endValue);
    return tween;
}

}  // namespace

TweenPtr TweenAnimation::Make() {
    using Kind = TweenAnimationSettings::Kind;
    engine::GameObject* object = gameObject();
    const engine::Vector3 end = settings.endValue;
    const double seconds = settings.duration;
    // A From animation ends where the object stands now: the tweens start from
    // the set value and head for the current one.
    auto endOr = [this](auto current, auto setValue) {
        // For a From fade with endValue.x 0.2 on an object at alpha 1, this returns 1 as the end,
        // and Shape then passes 0.2 to From.
        return settings.isFrom ? current : setValue;
    };
    TweenPtr made;
    switch (settings.kind) {
        case Kind::LocalMove: {
            const engine::Vector3 now = object->transform().localPosition();
            made = Shape(Tweens::LocalMove(object, endOr(now, end), seconds), settings, end);
            break;
        }
        case Kind::Scale: {
            const engine::Vector3 now = object->transform().localScale();
            made = Shape(Tweens::Scale(object, endOr(now, end), seconds), settings, end);
            break;
        }
        case Kind::Rotate: {
            const float now = object->transform().localRotation();
            // A relative rotation is asked for through the mode as well as through SetRelative in
            // Shape.
            const auto mode =
                settings.relative ? RotateMode::LocalAxisAdd : RotateMode::FastBeyond360;
            made = Shape(Tweens::Rotate(object, endOr(now, end.z), seconds, mode), settings, end.z);
            break;
        }
        case Kind::AnchorPos: {
            RectTransform* rect = RectTransform::Of(object);
            made = Shape(
                WidgetTweens::AnchorPos(rect, endOr(rect->anchoredPosition(), end.xy()), seconds),
                settings, end.xy());
            break;
        }
        case Kind::SizeDelta: {
            RectTransform* rect = RectTransform::Of(object);
            made = Shape(WidgetTweens::SizeDelta(rect, endOr(rect->sizeDelta(), end.xy()), seconds),
                         settings, end.xy());
            break;
        }
        case Kind::Fade: {
            // The canvas group wins when the object has both. With neither, made stays null and
            // the error below is logged.
            if (auto* group = GetComponent<CanvasGroup>())
                made = Shape(WidgetTweens::Fade(group, endOr(group->alpha(), end.x), seconds),
                             settings, end.x);
            else if (auto* graphic = GetComponent<Graphic>())
                made = Shape(WidgetTweens::Fade(graphic, endOr(graphic->color().a, end.x), seconds),
                             settings, end.x);
            break;
        }
        case Kind::Color: {
            if (auto* graphic = GetComponent<Graphic>())
                made = Shape(WidgetTweens::Color(
                                 graphic, endOr(graphic->color(), settings.endColor), seconds),
                             settings, settings.endColor);
            break;
        }
    }
    // Reached with null by Fade and Color when the component they act on is not there.
    if (!made) {
        engine::Debug::LogError("TweenAnimation: nothing to animate on " + object->path(), this);
        return nullptr;
    }
    made->SetEase(settings.ease)
        ->SetLoops(settings.loops, settings.loopType)
        ->SetDelay(settings.delay)
        ->SetAutoKill(settings.autoKill)
        ->SetUpdate(settings.ignoreTimeScale);
    // A new tween has playing_ set from the start, so without autoPlay it must be paused before
    // the runner first advances it.
    if (!settings.autoPlay)
        made->Pause();
    return made;
}

// The tween is kept even after it is killed, and its controls then do nothing, so with autoKill
// set Play and Restart have no effect once it has completed. When Make returns null nothing is
// kept, and the next call tries again.
TweenPtr TweenAnimation::tween() {
    if (!tween_)
        tween_ = Make();
    return tween_;
}

void TweenAnimation::Start() {
    tween();
}

void TweenAnimation::Play() {
    if (tween())
        tween_->Play();
}

void TweenAnimation::Pause() {
    if (tween_)
        tween_->Pause();
}

void TweenAnimation::Restart() {
    if (tween())
        tween_->Restart();
}

void TweenAnimation::Rewind() {
    if (tween_)
        tween_->Rewind();
}

void TweenAnimation::Complete() {
    if (tween_)
        tween_->Complete();
}

void TweenAnimation::PlayAfter(float delay, bool realTime) {
    // A new request replaces one still waiting, so only the latest delay counts. Killing a call
    // that has already run does nothing.
    if (pendingPlay_)
        pendingPlay_->Kill();
    pendingPlay_ = Tweens::DelayedCall(
        delay, [this] { Play(); }, realTime);
    // The callback holds a bare this; with the component as target, the call is dropped once the
    // component is destroyed.
    pendingPlay_->SetTarget(this);
}

void TweenAnimation::OnDestroy() {
    // Kill without completing leaves the animated value where it stands and does not fire
    // onComplete_.
    if (tween_)
        tween_->Kill();
    if (pendingPlay_)
        pendingPlay_->Kill();
}

}  // namespace toolkit
