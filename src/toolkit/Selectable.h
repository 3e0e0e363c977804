#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace toolkit {

class Graphic;

// Base of the controls a player operates. A control takes input only while it
// is interactable, enabled and active and every canvas group above it allows
// interaction. Its state and the tint for it are readable for drawing.
class Selectable : public engine::Component {
public:
    enum class State { Normal, Pressed, Disabled };
    struct ColorBlock {
        engine::Color normal = engine::Color::white();
        engine::Color pressed{0.78f, 0.78f, 0.78f, 1};
        engine::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable() const { return interactable_; }
    void set_interactable(bool value) { interactable_ = value; }
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_; }
    void set_targetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    const ColorBlock& colors() const { return colors_; }
    void set_colors(const ColorBlock& colors) { colors_ = colors; }
    State state() const;
    engine::Color currentTint() const;

protected:
    void set_pressed(bool pressed) { pressed_ = pressed; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Graphic* targetGraphic_ = nullptr;
    ColorBlock colors_{};
};

}  // namespace toolkit
