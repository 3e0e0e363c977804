/*
 * Takes a panel between shown and hidden, at once or along a tween sequence. Show and Hide drop
 * requests that would change nothing; Begin then stops what is running, announces the start, and
 * either calls Finish directly or builds a sequence that calls it on completion. Begin, Finish and
 * the silent hide each raise generation_, which lets code holding an older number see that its run
 * is over. The rest values hold the pose to return to, and a registry of views serves lookups by
 * category and name.
 */
#include "toolkit/UIView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Tweens.h"
#include "toolkit/WidgetTweens.h"

namespace toolkit {

engine::Event<UIView*, VisibilityState> UIView::OnAnyVisibilityChanged;

namespace {
std::vector<engine::Ref<UIView>> registry;
engine::StaticReset resetRegistry{[] {
    registry.clear();
    UIView::OnAnyVisibilityChanged.Clear();
}};
}  // namespace

const char* ToString(VisibilityState state) {
    switch (state) {
        case VisibilityState::Visible:
            return "Visible";
        case VisibilityState::NotVisible:
            return "NotVisible";
        case VisibilityState::Showing:
            return "Showing";
        case VisibilityState::Hiding:
            return "Hiding";
    }
    return "?";
}

// The view's canvas and group are made with it, or on first use when the
// view is asked to change before its object has ever been active.
Canvas* UIView::canvas() {
    auto* canvas = GetComponent<Canvas>();
    return canvas != nullptr ? canvas : gameObject()->AddComponent<Canvas>();
}

CanvasGroup* UIView::group() {
    auto* group = GetComponent<CanvasGroup>();
    return group != nullptr ? group : gameObject()->AddComponent<CanvasGroup>();
}

// Rest values given earlier through SetRestValues are kept; otherwise the pose at this moment is
// taken. An empty view name falls back to the object's name.
void UIView::Awake() {
    canvas();
    if (!restKnown_)
        CaptureRest();
    if (viewName_.empty())
        viewName_ = gameObject()->name();
    registry.push_back(this);
}

// A view that was already hidden, or has begun to show, before Start is left alone. The hide is
// instant but still reports its start and finish.
void UIView::Start() {
    if (startBehavior_ == StartBehavior::Hide && state_ == VisibilityState::Visible)
        Hide(true);
}

// The sweep also drops registry entries whose view is already gone.
void UIView::OnDestroy() {
    StopAnimation();
    registry.erase(
        std::remove_if(registry.begin(), registry.end(),
                       [this](const engine::Ref<UIView>& v) { return !v || v.get() == this; }),
        registry.end());
}

void UIView::SetRestValues(engine::Vector2 anchoredPosition, engine::Vector3 scale, float alpha) {
    restPosition_ = anchoredPosition;
    restScale_ = scale;
    restAlpha_ = alpha;
    restKnown_ = true;
}

bool UIView::IsVisible() const {
    return state_ == VisibilityState::Visible || state_ == VisibilityState::Showing;
}

bool UIView::IsRaycastLocationValid(engine::Vector2) {
    return state_ != VisibilityState::Hiding;
}

// The state is stored before the event, so listeners that query the view read the new one.
void UIView::SetState(VisibilityState state) {
    state_ = state;
    OnAnyVisibilityChanged.Invoke(this, state);
}

// The object is activated before the canvas is enabled and deactivated after it is disabled, so
// the canvas is switched while its object is active.
void UIView::SetShownInScene(bool shown) {
    if (disableObject_ && shown)
        gameObject()->SetActive(true);
    canvas()->set_enabled(shown);
    if (disableObject_ && !shown)
        gameObject()->SetActive(false);
}

void UIView::StopAnimation() {
    if (running_)
        running_->Kill();
    running_.reset();
}

void UIView::ApplyRest() {
    RectTransform* rt = RectTransform::Of(gameObject());
    rt->set_anchoredPosition(restPosition_);
    rt->set_localScale(restScale_);
    group()->set_alpha(restAlpha_);
}

// A named direction shifts the rest position by the canvas size plus the view's own size. On a
// canvas 1920 wide, a view 400 wide resting at x 0 goes to -2320 for Left and 2320 for Right,
// which clears the edge wherever on the canvas it rests.
engine::Vector2 UIView::HiddenPosition(const ViewAnimation& animation) {
    const ViewAnimation::Move& move = animation.move;
    if (move.direction == ViewAnimation::Direction::Custom)
        return restPosition_ + move.offset;
    // Off the named edge of the root canvas, by the canvas size.
    RectTransform* rt = RectTransform::Of(gameObject());
    Canvas* root = canvas()->rootCanvas();
    const engine::Rect screen = RectTransform::Of(root->gameObject())->rect();
    const engine::Rect own = rt->rect();
    const engine::Vector2 across{screen.width + own.width, 0};
    const engine::Vector2 down{0, screen.height + own.height};
    switch (move.direction) {
        case ViewAnimation::Direction::Left:
            return restPosition_ - across;
        case ViewAnimation::Direction::Right:
            return restPosition_ + across;
        case ViewAnimation::Direction::Top:
            return restPosition_ + down;
        case ViewAnimation::Direction::Bottom:
            return restPosition_ - down;
        case ViewAnimation::Direction::Custom:
            break;
    }
    return restPosition_;
}

// Parts that are not enabled are left as they are, so a fade-only show keeps its position and
// scale.
void UIView::ApplyHidden(const ViewAnimation& animation) {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (animation.move.enabled)
        rt->set_anchoredPosition(HiddenPosition(animation));
    if (animation.scale.enabled)
        rt->set_localScale(animation.scale.scale);
    if (animation.fade.enabled)
        group()->set_alpha(animation.fade.alpha);
}

// Each enabled part is inserted at its own delay, so the parts overlap instead of queueing.
// Showing heads for the rest values, hiding for the values in the animation.
SequencePtr UIView::BuildAnimation(const ViewAnimation& animation, bool showing) {
    RectTransform* rt = RectTransform::Of(gameObject());
    CanvasGroup* fadeGroup = group();
    SequencePtr sequence = Tweens::NewSequence();
    sequence->SetUpdate(ignoreTimeScale_);
    if (animation.move.enabled) {
        const engine::Vector2 to = showing ? restPosition_ : HiddenPosition(animation);
        sequence->Insert(
            animation.move.delay,
            WidgetTweens::AnchorPos(rt, to, animation.move.duration)->SetEase(animation.move.ease));
    }
    if (animation.scale.enabled) {
        const engine::Vector3 to = showing ? restScale_ : animation.scale.scale;
        sequence->Insert(animation.scale.delay,
                         Tweens::Scale(gameObject(), to, animation.scale.duration)
                             ->SetEase(animation.scale.ease));
    }
    if (animation.fade.enabled) {
        const float to = showing ? restAlpha_ : animation.fade.alpha;
        sequence->Insert(animation.fade.delay,
                         WidgetTweens::Fade(fadeGroup, to, animation.fade.duration)
                             ->SetEase(animation.fade.ease));
    }
    // The sequence lasts the whole animation even when its parts end sooner.
    sequence->InsertCallback(animation.TotalDuration(), [] {});
    return sequence;
}

void UIView::Show(bool instant) {
    if (state_ == VisibilityState::Visible)
        return;
    if (state_ == VisibilityState::Showing) {
        // An instant show cuts the animation short: the pose jumps to rest and the finish is
        // reported, with no second start.
        if (instant) {
            StopAnimation();
            ApplyRest();
            Finish(true);
        }
        return;
    }
    Begin(true, instant);
}

void UIView::Hide(bool instant) {
    if (state_ == VisibilityState::NotVisible)
        return;
    if (state_ == VisibilityState::Hiding) {
        // No ApplyRest is needed here, since Finish restores the rest pose when hiding.
        if (instant) {
            StopAnimation();
            Finish(false);
        }
        return;
    }
    Begin(false, instant);
}

void UIView::CaptureRest() {
    RectTransform* rt = RectTransform::Of(gameObject());
    SetRestValues(rt->anchoredPosition(), rt->localScale(), group()->alpha());
}

// Common path of Show and Hide. The start is reported before any pose is applied or tween built,
// so a listener can still redirect the view.
void UIView::Begin(bool showing, bool instant) {
    // Must be read before StopAnimation clears running_; it later decides whether a show begins
    // from the hidden pose.
    const bool interrupting = running_ != nullptr;
    // A view at rest may have been moved by its owner since it was made.
    if (!showing && state_ == VisibilityState::Visible)
        CaptureRest();
    StopAnimation();
    // The local copy marks this run. If a listener calls Hide during run 5, the counter moves past
    // 5 and the check after the events ends this call.
    const int generation = ++generation_;
    if (showing)
        SetShownInScene(true);
    SetState(showing ? VisibilityState::Showing : VisibilityState::Hiding);
    (showing ? OnShowStart : OnHideStart).Invoke();
    // A listener may have changed the view's course already.
    if (generation != generation_ || IsDestroyed())
        return;

    const ViewAnimation& animation = showing ? show_ : hide_;
    if (instant || !animation.animated()) {
        if (showing)
            ApplyRest();
        Finish(showing);
        return;
    }
    // A fresh show starts from out of sight; an interrupted hide turns back from where it is.
    if (showing && !interrupting)
        ApplyHidden(animation);
    running_ = BuildAnimation(animation, showing);
    running_->SetTarget(this);
    // Guards against a late completion: a callback made for run 5 does nothing once the counter
    // has moved on.
    running_->OnComplete([this, generation, showing] {
        if (generation != generation_)
            return;
        // Cleared before Finish, so a listener that shows the view again from the hide-finished
        // event is not taken for an interruption and starts from the hidden pose.
        running_.reset();
        Finish(showing);
    });
}

// Raising the counter here also covers a start listener that asks for the same change instantly:
// the view finishes inside the event, and the outer Begin sees a different number and does not
// animate again.
void UIView::Finish(bool showing) {
    ++generation_;
    if (showing) {
        SetState(VisibilityState::Visible);
        OnShowFinished.Invoke();
        return;
    }
    // Out of sight it rests where it will be shown from next time.
    ApplyRest();
    // The canvas goes off before the events, so listeners find the view already out of the scene.
    SetShownInScene(false);
    SetState(VisibilityState::NotVisible);
    OnHideFinished.Invoke();
}

// The pose is captured while the view still counts as visible, replacing any rest values set
// before. Capturing also marks them as known, so a later Awake does not read them again.
void UIView::SetHiddenWithoutNotify() {
    if (state_ == VisibilityState::Visible)
        CaptureRest();
    StopAnimation();
    ++generation_;
    state_ = VisibilityState::NotVisible;
    ApplyRest();
    SetShownInScene(false);
}

// Both strings must match exactly, and several views may share them. The result is a separate
// list, so views that register while ShowView or HideView walks it do not disturb the loop.
std::vector<UIView*> UIView::FindViews(const std::string& category, const std::string& name) {
    std::vector<UIView*> found;
    for (const auto& view : registry)
        if (view && view->category_ == category && view->viewName_ == name)
            found.push_back(view.get());
    return found;
}

void UIView::ShowView(const std::string& category, const std::string& name, bool instant) {
    for (UIView* view : FindViews(category, name))
        view->Show(instant);
}

void UIView::HideView(const std::string& category, const std::string& name, bool instant) {
    for (UIView* view : FindViews(category, name))
        view->Hide(instant);
}

}  // namespace toolkit
