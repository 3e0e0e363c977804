/*
 * Tracks whether a control accepts input and whether it is held, and pushes the matching tint to a
 * graphic. The setters store their value and then go through ShowState, which writes the tint.
 * state() and currentTint() instead work out their answer on each call from the flags, the active
 * state and the canvas groups.
 */
#include "toolkit/Selectable.h"

#include "engine/GameObject.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Graphic.h"

namespace toolkit {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::State Selectable::state() const {
    if (!IsInteractable())
        return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::set_interactable(bool value) {
    interactable_ = value;
    ShowState();
}

void Selectable::set_transition(Transition transition) {
    transition_ = transition;
    if (transition_ == Transition::None) {
        // ShowState writes nothing under None, so the tint left by the earlier state has to be
        // cleared here.
        if (Graphic* graphic = tintedGraphic())
            graphic->set_stateTint(engine::Color::white());
        return;
    }
    ShowState();
}

void Selectable::set_colors(const ColorBlock& colors) {
    colors_ = colors;
    ShowState();
}

void Selectable::set_pressed(bool pressed) {
    pressed_ = pressed;
    ShowState();
}

Graphic* Selectable::targetGraphic() const {
    return targetGraphic_.get();
}

void Selectable::set_targetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    ShowState();
}

Graphic* Selectable::tintedGraphic() const {
    if (Graphic* target = targetGraphic_.get())
        return target;
    return gameObject() != nullptr ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::ShowState() {
    Graphic* graphic = transition_ == Transition::ColorTint ? tintedGraphic() : nullptr;
    if (graphic == nullptr)
        return;
    // Only the control's own flag counts here, while state() asks IsInteractable. Under a blocking
    // canvas group currentTint() therefore gives the disabled colour though this leaves the
    // graphic as it was.
    if (!interactable_)
        graphic->set_stateTint(colors_.disabled);
    else
        graphic->set_stateTint(pressed_ ? colors_.pressed : engine::Color::white());
}

engine::Color Selectable::currentTint() const {
    switch (state()) {
        case State::Pressed:
            return colors_.pressed;
        case State::Disabled:
            return colors_.disabled;
        case State::Normal:
            break;
    }
    return colors_.normal;
}

}  // namespace toolkit
