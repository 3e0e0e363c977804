/*
 * Moves a content rectangle behind a viewport in answer to drags, the wheel, set positions and its
 * own momentum. Input handlers shift the content at once and leave the drag distance for
 * LateUpdate, which turns it into velocity, then glides or springs back once the drag ends and
 * reports changes. All edge logic works in the viewport's local space, with y pointing up, and
 * MoveContent converts each shift to the content's own placement. A view that has come to rest
 * skips the frame's work until something on its paths changes.
 */
#include "toolkit/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ScenePicture.h"
#include "engine/Time.h"
#include "toolkit/Mask.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"

namespace toolkit {

using engine::Rect;
using engine::Vector2;

namespace {

// Pixels by which content and view sizes may differ and still count as equal.
constexpr float kFitTolerance = 1e-3f;

// Either kind of mask already present is enough, so calling this again for the same viewport adds
// nothing.
void ClipTo(RectTransform* viewport) {
    if (viewport == nullptr)
        return;
    engine::GameObject* go = viewport->gameObject();
    if (go->GetComponent<RectMask2D>() == nullptr && go->GetComponent<Mask>() == nullptr)
        go->AddComponent<RectMask2D>();
}

}  // namespace

void ScrollRect::Awake() {
    ClipTo(viewport());
}

void ScrollRect::set_viewport(RectTransform* viewport) {
    viewport_ = viewport;
    restSeen_ = 0;
    ClipTo(viewport_);
}

RectTransform* ScrollRect::viewport() const {
    // Without an assigned viewport the component's own rectangle serves, which is why Awake clips
    // through this getter and not the field.
    return viewport_ != nullptr ? viewport_ : RectTransform::Of(gameObject());
}

Rect ScrollRect::viewBounds() const {
    return viewport()->rect();
}

Rect ScrollRect::contentBounds() const {
    if (content_ == nullptr)
        return {};
    RectTransform* view = viewport();
    // Taking the extremes of all four corners gives an upright box in view space even when the
    // content is scaled or rotated against the viewport.
    const auto corners = content_->GetWorldCorners();
    Vector2 min = view->WorldToLocal(corners[0].xy()), max = min;
    for (const auto& corner : corners) {
        const Vector2 p = view->WorldToLocal(corner.xy());
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect content = contentBounds();
    const Rect view = viewBounds();
    // The inverse of SetAxis, also for content shorter than its view (whose
    // top then reads 1, its bottom 0). Content that fits exactly has nowhere
    // to go: it reads as at the start, the top or the left edge.
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize,
                   float start) {
        const float range = contentSize - viewSize;
        if (std::abs(range) < kFitTolerance)
            return start;
        return (viewMin - contentMin) / range;
    };
    return {axis(view.x, view.width, content.x, content.width, 0.0f),
            axis(view.y, view.height, content.y, content.height, 1.0f)};
}

// Ignores the enabled axes and does not limit the value to 0..1, so a caller can place the content
// past an edge.
void ScrollRect::SetAxis(int axis, float value) {
    if (content_ == nullptr)
        return;
    const Rect content = contentBounds();
    const Rect view = viewBounds();
    const float viewMin = axis == 0 ? view.x : view.y;
    const float viewSize = axis == 0 ? view.width : view.height;
    const float contentMin = axis == 0 ? content.x : content.y;
    const float contentSize = axis == 0 ? content.width : content.height;
    // With a view from 0 to 100 and content 300 long, 0.25 puts the content's low edge at 0 - 0.25
    // * 200 = -50. Reading it back gives 50 / 200 = 0.25.
    const float target = viewMin - value * (contentSize - viewSize);
    Vector2 offset{};
    (axis == 0 ? offset.x : offset.y) = target - contentMin;
    MoveContent(offset);
}

void ScrollRect::set_normalizedPosition(Vector2 position) {
    SetAxis(0, position.x);
    SetAxis(1, position.y);
}
void ScrollRect::set_horizontalNormalizedPosition(float value) {
    SetAxis(0, value);
}
void ScrollRect::set_verticalNormalizedPosition(float value) {
    SetAxis(1, value);
}

void ScrollRect::MoveContent(Vector2 offset) {
    if (content_ == nullptr || (offset.x == 0 && offset.y == 0))
        return;
    RectTransform* view = viewport();
    RectTransform* parent = content_->parentRect();
    // The shift is converted as the difference of two points, so the positions of the viewport and
    // the parent cancel out and just scale and rotation remain.
    const Vector2 from = view->LocalToWorld({0, 0});
    const Vector2 to = view->LocalToWorld(offset);
    Vector2 local = to - from;
    if (parent != nullptr)
        local = parent->WorldToLocal(to) - parent->WorldToLocal(from);
    content_->set_anchoredPosition(content_->anchoredPosition() + local);
}

Vector2 ScrollRect::AllowedAxes(Vector2 v) const {
    return {horizontal_ ? v.x : 0.0f, vertical_ ? v.y : 0.0f};
}

// Returns the shift that would bring the content back to its edges, as it would stand after moving
// by `extra`; zero means no correction. With a view from 0 to 100 and content from 10 to 210, the
// result is -10.
Vector2 ScrollRect::Overshoot(Vector2 extra) const {
    Rect content = contentBounds();
    content.x += extra.x;
    content.y += extra.y;
    const Rect view = viewBounds();
    auto axis = [](float viewMin, float viewMax, float contentMin, float contentMax) {
        const float contentSize = contentMax - contentMin, viewSize = viewMax - viewMin;
        if (contentSize < viewSize) {
            // Smaller than the view: it rests at the view's top or left edge.
            return 0.0f;
        }
        if (contentMin > viewMin)
            return viewMin - contentMin;
        if (contentMax < viewMax)
            return viewMax - contentMax;
        return 0.0f;
    };
    Vector2 out{axis(view.x, view.xMax(), content.x, content.xMax()),
                axis(view.y, view.yMax(), content.y, content.yMax())};
    // The rest edge differs by axis, the high one for y and the low one for x, so short content is
    // settled here. In a view 100 high, content 60 high rests from 40 to 100.
    if (content.height < view.height)
        out.y = view.yMax() - content.yMax();
    if (content.width < view.width)
        out.x = view.x - content.x;
    return out;
}

// Finds the enclosing view that should take a movement this one cannot scroll along. Null means
// this view keeps it, also when no ancestor fits. Equal x and y count as sideways.
ScrollRect* ScrollRect::OuterFor(Vector2 movement) const {
    const bool upAndDown = std::abs(movement.y) > std::abs(movement.x);
    if (upAndDown ? vertical_ : horizontal_)
        return nullptr;
    for (engine::GameObject* go = gameObject()->parent(); go != nullptr; go = go->parent()) {
        auto* outer = go->GetComponent<ScrollRect>();
        if (outer != nullptr && outer->isActiveAndEnabled() &&
            (upAndDown ? outer->vertical_ : outer->horizontal_))
            return outer;
    }
    return nullptr;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled())
        return;
    // The direction is judged once, at the start; the later events of the same drag follow this
    // choice even if the finger turns.
    dragHandedTo_ = OuterFor(data.position - data.pressPosition);
    if (dragHandedTo_) {
        dragHandedTo_->OnBeginDrag(data);
        return;
    }
    dragging_ = true;
    // Taking hold of a gliding list stops it.
    velocity_ = {};
    restSeen_ = 0;
    // From the press, not from where the drag threshold was passed: the
    // content follows the finger exactly.
    lastDragPoint_ = viewport()->WorldToLocal(data.pressPosition);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (dragHandedTo_) {
        dragHandedTo_->OnDrag(data);
        return;
    }
    if (!dragging_ || !isActiveAndEnabled())
        return;
    const Vector2 point = viewport()->WorldToLocal(data.position);
    Vector2 offset = AllowedAxes(point - lastDragPoint_);
    lastDragPoint_ = point;
    if (movementType_ == MovementType::Elastic) {
        // Past an edge the content follows the finger at half speed.
        const Vector2 over = Overshoot(offset);
        // The test uses the position the full offset would lead to, so a 10 unit step that would
        // end past the edge already moves 5.
        if (over.x != 0)
            offset.x *= 0.5f;
        if (over.y != 0)
            offset.y *= 0.5f;
    }
    MoveContent(offset);
    if (movementType_ == MovementType::Clamped)
        MoveContent(AllowedAxes(Overshoot()));
    // Several drag events can arrive in one frame; their sum is what LateUpdate divides by the
    // frame time.
    pendingDragOffset_ = pendingDragOffset_ + offset;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    dragging_ = false;
    // The member is cleared before the outer view is told, so no later event is forwarded. The
    // velocity is kept for the glide.
    if (engine::Ref<ScrollRect> outer = dragHandedTo_) {
        dragHandedTo_ = nullptr;
        outer->OnEndDrag(data);
    }
}

void ScrollRect::OnScroll(Vector2 delta) {
    if (!isActiveAndEnabled())
        return;
    if (ScrollRect* outer = OuterFor(delta)) {
        outer->OnScroll(delta);
        return;
    }
    // Wheel up shows what lies above: the content moves down.
    Vector2 offset{-delta.x * scrollSensitivity_, -delta.y * scrollSensitivity_};
    if (vertical_ && !horizontal_)
        offset = {0, offset.y};
    MoveContent(AllowedAxes(offset));
    // Elastic views are corrected at once here too, so the wheel leaves no overshoot to spring
    // back from.
    if (movementType_ != MovementType::Unrestricted)
        MoveContent(AllowedAxes(Overshoot()));
}

bool ScrollRect::StillAtRest() const {
    // The caller has checked that there is content; this reads it unguarded. A zero `restSeen_`
    // means no rest is recorded, which is how other methods force a full pass.
    if (restSeen_ == 0 || dragging_ || engine::ScenePicture::structureVersion() != restStructure_)
        return false;
    // Every change of placement or size stamps the object changed, and the
    // content's bounds in the view follow from those on the two paths alone.
    return content_->gameObject()->latestStampOnPath() <= restSeen_ &&
           viewport()->gameObject()->latestStampOnPath() <= restSeen_;
}

void ScrollRect::NoteRest(std::uint64_t seen) {
    restSeen_ = seen;
    restStructure_ = engine::ScenePicture::structureVersion();
}

void ScrollRect::LateUpdate() {
    if (content_ == nullptr)
        return;
    // A view at rest that nothing has moved stays at rest: its bounds, its
    // position and what it reported are as they were.
    if (StillAtRest())
        return;
    restSeen_ = 0;
    bool resting = false;
    // Unscaled time keeps the glide and the spring running while game time is paused or slowed.
    const double dt = engine::Time::unscaledDeltaTime();
    if (dragging_) {
        if (dt > 0 && inertia_) {
            const Vector2 current = pendingDragOffset_ / static_cast<float>(dt);
            // Blends towards the latest speed: 10 units in 0.02 s is 500 per second, and the
            // weight 0.2 lifts a velocity of 0 to 100. A finger held still feeds in zeros, so the
            // glide fades before release.
            velocity_ =
                velocity_ + (current - velocity_) * std::min(1.0f, static_cast<float>(dt * 10));
        }
    } else if (dt > 0) {
        const Vector2 over = AllowedAxes(Overshoot());
        if (movementType_ == MovementType::Elastic && (over.x != 0 || over.y != 0)) {
            // Springs back over about `elasticity` seconds.
            const float k = std::min(1.0f, static_cast<float>(dt) / std::max(elasticity_, 1e-3f));
            Vector2 step = over * k;
            // The last half unit is taken whole; shrinking by a fraction alone would keep the view
            // from settling.
            if (std::fabs(over.x) < 0.5f)
                step.x = over.x;
            if (std::fabs(over.y) < 0.5f)
                step.y = over.y;
            MoveContent(step);
            velocity_ = {};
        } else if (inertia_ && (velocity_.x != 0 || velocity_.y != 0)) {
            MoveContent(AllowedAxes(velocity_ * static_cast<float>(dt)));
            // The rate is the share of speed left after one second, so the slowdown does not
            // depend on frame rate: 0.25 leaves half after 0.5 s.
            velocity_ = velocity_ * static_cast<float>(std::pow(decelerationRate_, dt));
            if (velocity_.magnitude() < 1)
                velocity_ = {};
            if (movementType_ == MovementType::Clamped) {
                const Vector2 clamp = AllowedAxes(Overshoot());
                if (clamp.x != 0 || clamp.y != 0) {
                    MoveContent(clamp);
                    // Hitting an edge on one axis ends the glide on both.
                    velocity_ = {};
                }
            }
        } else {
            velocity_ = {};
            resting = true;
        }
    }
    pendingDragOffset_ = {};
    // Read before the bounds: what changes from here on (a listener moving
    // the content, say) is stamped later.
    const std::uint64_t seen = engine::ScenePicture::version();
    const Rect bounds = contentBounds();
    const Vector2 normalized = normalizedPosition();
    if (bounds != lastContentBounds_ || !(normalized == lastNormalized_)) {
        // A last position of -1 on both axes counts as nothing recorded yet, so the first reading
        // is stored without raising the event.
        const bool first = lastNormalized_.x == -1 && lastNormalized_.y == -1;
        lastContentBounds_ = bounds;
        lastNormalized_ = normalized;
        // The new values are stored first, so a move made by a listener is compared with them on
        // the next pass.
        if (!first)
            onValueChanged.Invoke(normalized);
    }
    if (resting)
        NoteRest(seen);
}

}  // namespace toolkit
