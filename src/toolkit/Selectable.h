#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace toolkit {

class Graphic;

// Base of the controls a player operates. A control takes input only while it
// is interactable, enabled and active and every canvas group above it allows
// interaction. With the colour-tint transition its state shows as a tint on
// its graphic: pressed while held, disabled while its own interactable flag
// is off (a canvas group that only pauses input, as a view does while it
// moves, leaves the look alone).
class Selectable : public engine::Component {
public:
    enum class State { Normal, Pressed, Disabled };
    // Whether the state shows on the graphic; controls whose look is their
    // own (display-only bars, pictures) keep None.
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        engine::Color normal = engine::Color::white();
        engine::Color pressed{0.78f, 0.78f, 0.78f, 1};
        engine::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable() const { return interactable_; }
    void set_interactable(bool value);
    bool IsInteractable() const;

    Graphic* targetGraphic() const;
    void set_targetGraphic(Graphic* graphic);
    Transition transition() const { return transition_; }
    void set_transition(Transition transition);
    const ColorBlock& colors() const { return colors_; }
    void set_colors(const ColorBlock& colors);
    State state() const;
    engine::Color currentTint() const;
    // The graphic that shows the control's state: the target graphic, else a
    // graphic on the control's own object.
    Graphic* tintedGraphic() const;

protected:
    void set_pressed(bool pressed);

private:
    void ShowState();

    bool interactable_ = true;
    bool pressed_ = false;
    Transition transition_ = Transition::None;
    engine::Ref<Graphic> targetGraphic_;
    ColorBlock colors_{};
};

}  // namespace toolkit
