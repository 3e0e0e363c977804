/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and the handle.
 * Pointer input becomes a fraction along the slider, then a value, and ends in Set like the other
 * value changes. Set clamps, stores, redraws and only then notifies, so listeners find the slider
 * up to date.
 */
#include "toolkit/Slider.h"

#include <algorithm>
#include <cmath>

#include "toolkit/RectTransform.h"

namespace toolkit {

void Slider::set_minValue(float value) {
    range_.min = value;
    Set(value_, true);
    // Needed even when Set returns early, since an unchanged value can sit at another place in the
    // new range.
    ShowValue();
}
void Slider::set_maxValue(float value) {
    range_.max = value;
    Set(value_, true);
    ShowValue();
}
void Slider::set_wholeNumbers(bool value) {
    range_.wholeNumbers = value;
    Set(value_, true);
    ShowValue();
}
void Slider::set_direction(Direction direction) {
    direction_ = direction;
    ShowValue();
}

float Slider::normalizedValue() const {
    return range_.Normalize(value_);
}

void Slider::set_normalizedValue(float value) {
    set_value(range_.At(value));
}

void Slider::Set(float value, bool notify) {
    const float clamped = range_.Clamp(value);
    // Setting the same value again neither moves the rectangles nor calls listeners.
    if (clamped == value_)
        return;
    value_ = clamped;
    ShowValue();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::set_fillRect(RectTransform* rect) {
    fillRect_ = rect;
    ShowValue();
}
void Slider::set_handleRect(RectTransform* rect) {
    handleRect_ = rect;
    ShowValue();
}

void Slider::ShowValue() {
    const bool vertical =
        direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const Axis axis = vertical ? Axis::Vertical : Axis::Horizontal;
    const float n = normalizedValue();
    if (fillRect_ != nullptr) {
        engine::Vector2 min{0, 0}, max{1, 1};
        // The toolkit:: prefix is needed because the member Set hides the free function. Reversed,
        // the fill grows from the far end: n 0.25 spans 0.75 to 1.
        if (reversed)
            toolkit::Set(min, axis, 1 - n);
        else
            toolkit::Set(max, axis, n);
        fillRect_->set_anchors(min, max);
    }
    if (handleRect_ != nullptr) {
        engine::Vector2 min{0, 0}, max{1, 1};
        // Both anchors get the same place along the axis, so the handle sits at a point there and
        // spans the full range across it.
        toolkit::Set(min, axis, reversed ? 1 - n : n);
        toolkit::Set(max, axis, reversed ? 1 - n : n);
        handleRect_->set_anchors(min, max);
    }
}

void Slider::SetFromPointer(engine::Vector2 screenPoint) {
    if (!IsInteractable())
        return;
    RectTransform* rt = RectTransform::Of(gameObject());
    const engine::Rect r = rt->rect();
    const engine::Vector2 p = rt->WorldToLocal(screenPoint);
    const bool vertical =
        direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // A left edge at -100, width 200 and pointer at -50 give 0.25, or 0.75 when reversed. An empty
    // rectangle gives 0 instead of a division by zero.
    float n = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0)
                       : (r.width > 0 ? (p.x - r.x) / r.width : 0);
    if (reversed)
        n = 1 - n;
    set_normalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    SetFromPointer(data.position);
}
void Slider::OnDrag(PointerEventData& data) {
    SetFromPointer(data.position);
}

}  // namespace toolkit
