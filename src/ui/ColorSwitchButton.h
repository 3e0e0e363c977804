#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "toolkit/Graphic.h"
#include "toolkit/Selectable.h"

// A button with an active and an inactive look: inactive, it takes no taps
// and its graphics wear their inactive colours.
class ColorSwitchButton : public engine::Component {
public:
    enum class State { Active = 0, Inactive = 1 };

    void SetState(State state);
    State state() const { return state_; }

    // Scene values; inactiveColors holds one colour per graphic.
    engine::Ref<toolkit::Selectable> button;
    std::vector<engine::Ref<toolkit::Graphic>> graphics;
    std::vector<engine::Color> inactiveColors;

protected:
    void Start() override;

private:
    void Paint(const std::vector<engine::Color>& colors);

    std::vector<engine::Color> activeColors_;
    State state_ = State::Active;
};
