/*
 * Switches a toggle and keeps its group and graphic in step. Changes of value go through Set,
 * which settles the group's rule before it shows the state and tells the listeners.
 */
#include "toolkit/Toggle.h"

#include "toolkit/Graphic.h"
#include "toolkit/ToggleGroup.h"

namespace toolkit {

void Toggle::set_group(ToggleGroup* group) {
    if (group_ == group)
        return;
    if (group_ != nullptr)
        group_->UnregisterToggle(this);
    group_ = group;
    if (group_ != nullptr) {
        group_->RegisterToggle(this);
        if (isOn_)
            group_->NotifyToggleOn(this, true);
    }
}

void Toggle::set_graphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowState();
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value)
        return;
    isOn_ = value;
    if (group_ != nullptr && group_->isActiveAndEnabled() && isActiveAndEnabled()) {
        // isOn_ is already written, so AnyTogglesOn counts this toggle as off. If it was the last
        // one on and the group forbids that, it goes back on and listeners hear true.
        if (isOn_ || (!group_->AnyTogglesOn() && !group_->allowSwitchOff())) {
            isOn_ = true;
            group_->NotifyToggleOn(this, notify);
        }
    }
    ShowState();
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (graphic_ != nullptr)
        graphic_->set_enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        set_isOn(!isOn_);
}

void Toggle::OnDestroy() {
    // The group holds a raw pointer, which must go before the toggle does.
    if (group_ != nullptr)
        group_->UnregisterToggle(this);
    group_ = nullptr;
}

}  // namespace toolkit
