/*
 * Wraps a Toggle component and splits its change event into separate on and off events.
 */
#include "toolkit/UIToggle.h"

#include "engine/GameObject.h"
#include "toolkit/Toggle.h"

namespace toolkit {

void UIToggle::Awake() {
    toggle();
    if (toggleName_.empty())
        toggleName_ = gameObject()->name();
}

// Finds or adds the Toggle on first use and subscribes only then, so repeated calls do not report
// a change twice.
Toggle* UIToggle::toggle() {
    if (toggle_ == nullptr) {
        toggle_ = GetComponent<Toggle>();
        if (toggle_ == nullptr)
            toggle_ = gameObject()->AddComponent<Toggle>();
        toggle_->onValueChanged.Add(engine::Event<bool>::Handler::Bind(this, &UIToggle::Changed));
    }
    return toggle_;
}

// Being const, this does not create the Toggle; until toggle() has run it reads off.
bool UIToggle::isOn() const {
    return toggle_ != nullptr && toggle_->isOn();
}

void UIToggle::SetIsOn(bool on, bool notify) {
    if (notify)
        toggle()->set_isOn(on);
    else
        toggle()->SetIsOnWithoutNotify(on);
}

bool UIToggle::interactable() const {
    return toggle_ == nullptr || toggle_->interactable();
}
void UIToggle::set_interactable(bool value) {
    toggle()->set_interactable(value);
}

// The general event goes out before the specific one.
void UIToggle::Changed(bool on) {
    OnValueChanged.Invoke(on);
    (on ? OnToggleOn : OnToggleOff).Invoke();
}

}  // namespace toolkit
