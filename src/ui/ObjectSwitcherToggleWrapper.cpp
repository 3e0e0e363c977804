/*
 * Keeps two objects in step with a toggle by subscribing to its change event. UpdateView reads the
 * toggle itself, and a missing toggle counts as off.
 */
#include "ui/ObjectSwitcherToggleWrapper.h"

void ObjectSwitcherToggleWrapper::Start() {
    if (toggle)
        toggle->onValueChanged +=
            engine::Delegate<bool>::Bind(this, &ObjectSwitcherToggleWrapper::ToggleSwitched);
    UpdateView();
}

void ObjectSwitcherToggleWrapper::OnDestroy() {
    if (toggle)
        toggle->onValueChanged -=
            engine::Delegate<bool>::Bind(this, &ObjectSwitcherToggleWrapper::ToggleSwitched);
}

void ObjectSwitcherToggleWrapper::UpdateView() {
    const bool isOn = toggle && toggle->isOn();
    if (normalObject)
        normalObject->SetActive(!isOn);
    if (selectedObject)
        selectedObject->SetActive(isOn);
}

void ObjectSwitcherToggleWrapper::ToggleSwitched(bool isOn) {
    // The objects are switched first, so ToggleIsOn listeners already see the new look.
    UpdateView();
    if (isOn)
        ToggleIsOn.Invoke(this);
}
