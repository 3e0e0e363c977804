#pragma once

#include "engine/Event.h"
#include "toolkit/EventHandlers.h"
#include "toolkit/Selectable.h"
#include "toolkit/ValueRange.h"

namespace toolkit {

class RectTransform;

// A value between a minimum and a maximum shown by a fill rectangle (and a
// handle), as progress bars and sliders show it. While interactable, a press
// or drag on it sets the value from the pointer.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    engine::Event<float> onValueChanged;

    float minValue() const { return range_.min; }
    void set_minValue(float value);
    float maxValue() const { return range_.max; }
    void set_maxValue(float value);
    bool wholeNumbers() const { return range_.wholeNumbers; }
    void set_wholeNumbers(bool value);
    float value() const { return value_; }
    void set_value(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void set_normalizedValue(float value);
    Direction direction() const { return direction_; }
    void set_direction(Direction direction);

    RectTransform* fillRect() const { return fillRect_; }
    void set_fillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_; }
    void set_handleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float value, bool notify);
    void ShowValue();
    void SetFromPointer(engine::Vector2 screenPoint);

    ValueRange range_;
    float value_ = 0;
    Direction direction_ = Direction::LeftToRight;
    RectTransform* fillRect_ = nullptr;
    RectTransform* handleRect_ = nullptr;
};

}  // namespace toolkit
