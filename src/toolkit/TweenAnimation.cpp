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
TweenPtr Shape(const TweenerPtr<T>& tween, const TweenAnimationSpec& spec, T endValue) {
    if (spec.relative)
        tween->SetRelative();
    if (spec.isFrom)
        tween->From(endValue);
    return tween;
}

}  // namespace

TweenPtr TweenAnimation::Make() {
    using Kind = TweenAnimationSpec::Kind;
    engine::GameObject* object = gameObject();
    const engine::Vector3 end = spec.endValue;
    const double seconds = spec.duration;
    // A From animation ends where the object stands now: the tweens start from
    // the spec's value and head for the current one.
    auto endOr = [this](auto current, auto fromSpec) { return spec.isFrom ? current : fromSpec; };
    TweenPtr made;
    switch (spec.kind) {
        case Kind::LocalMove: {
            const engine::Vector3 now = object->transform().localPosition();
            made = Shape(Tweens::LocalMove(object, endOr(now, end), seconds), spec, end);
            break;
        }
        case Kind::Scale: {
            const engine::Vector3 now = object->transform().localScale();
            made = Shape(Tweens::Scale(object, endOr(now, end), seconds), spec, end);
            break;
        }
        case Kind::Rotate: {
            const float now = object->transform().localRotation();
            const auto mode = spec.relative ? RotateMode::LocalAxisAdd : RotateMode::FastBeyond360;
            made = Shape(Tweens::Rotate(object, endOr(now, end.z), seconds, mode), spec, end.z);
            break;
        }
        case Kind::AnchorPos: {
            RectTransform* rect = RectTransform::Of(object);
            made = Shape(
                WidgetTweens::AnchorPos(rect, endOr(rect->anchoredPosition(), end.xy()), seconds),
                spec, end.xy());
            break;
        }
        case Kind::SizeDelta: {
            RectTransform* rect = RectTransform::Of(object);
            made = Shape(WidgetTweens::SizeDelta(rect, endOr(rect->sizeDelta(), end.xy()), seconds),
                         spec, end.xy());
            break;
        }
        case Kind::Fade: {
            if (auto* group = GetComponent<CanvasGroup>())
                made = Shape(WidgetTweens::Fade(group, endOr(group->alpha(), end.x), seconds), spec,
                             end.x);
            else if (auto* graphic = GetComponent<Graphic>())
                made = Shape(WidgetTweens::Fade(graphic, endOr(graphic->color().a, end.x), seconds),
                             spec, end.x);
            break;
        }
        case Kind::Color: {
            if (auto* graphic = GetComponent<Graphic>())
                made = Shape(
                    WidgetTweens::Color(graphic, endOr(graphic->color(), spec.endColor), seconds),
                    spec, spec.endColor);
            break;
        }
    }
    if (!made) {
        engine::Debug::LogError("TweenAnimation: nothing to animate on " + object->path(), this);
        return nullptr;
    }
    made->SetEase(spec.ease)
        ->SetLoops(spec.loops, spec.loopType)
        ->SetDelay(spec.delay)
        ->SetAutoKill(spec.autoKill)
        ->SetUpdate(spec.ignoreTimeScale);
    if (!spec.autoPlay)
        made->Pause();
    return made;
}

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
    if (pendingPlay_)
        pendingPlay_->Kill();
    pendingPlay_ = Tweens::DelayedCall(
        delay, [this] { Play(); }, realTime);
    pendingPlay_->SetTarget(this);
}

void TweenAnimation::OnDestroy() {
    if (tween_)
        tween_->Kill();
    if (pendingPlay_)
        pendingPlay_->Kill();
}

}  // namespace toolkit
