/*
 * Down and up only switch the pressed state; clicks share Press, with its interactable check, with
 * code.
 */
#include "toolkit/Button.h"

namespace toolkit {

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    set_pressed(true);
}
void Button::OnPointerUp(PointerEventData&) {
    set_pressed(false);
}
void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace toolkit
