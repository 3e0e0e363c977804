#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
class UIView;
}  // namespace toolkit

// A counter badge (games awaiting a turn). Setting the value never changes
// visibility; Show brings the badge up only for a value of 1 or more.
class Badge : public engine::Component {
public:
    void Show();
    void Hide(bool instantAction);
    void SetValue(int val);
    int value() const { return value_; }

    // Scene values.
    engine::Ref<toolkit::Text> label;
    engine::Ref<toolkit::UIView> view;

private:
    int value_ = 0;
};
