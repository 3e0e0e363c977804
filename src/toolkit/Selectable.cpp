#include "toolkit/Selectable.h"

#include "toolkit/CanvasGroup.h"

namespace toolkit {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::State Selectable::state() const {
    if (!IsInteractable())
        return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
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
