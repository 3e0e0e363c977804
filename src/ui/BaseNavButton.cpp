/*
 * Follows a toggle and passes its changes on as selection. Start sets the look without an event
 * and binds to the toggle a frame later. From then on a change runs through ToggleHandler, Select
 * and UpdateView to TriggerOnSelected, which raises OnSelected. The selected state is read from
 * the toggle each time, so no copy of it can go stale.
 */
#include "ui/BaseNavButton.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/Toggle.h"

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

bool BaseNavButton::IsSelected() const {
    return Toggle && Toggle->isOn();
}

void BaseNavButton::Start() {
    StartRoutine(FollowToggleFromNextFrame());
}

engine::Routine BaseNavButton::FollowToggleFromNextFrame() {
    Trace(">>>> Start in toggle button, go: " + gameObject()->name() + " <<<<");
    UpdateView(true, false);
    co_await engine::NextFrame{};
    // Checked after the wait, as the toggle is used only from here on.
    if (!Toggle)
        co_return;
    // Bound through the virtual slot, so derived buttons receive the change.
    Toggle->onValueChanged += engine::Delegate<bool>::Bind(this, &BaseNavButton::ToggleHandler);
    following_ = true;
}

void BaseNavButton::OnDestroy() {
    // A button destroyed during its first frame has bound nothing yet, so there is nothing to take
    // off.
    if (following_ && Toggle)
        Toggle->onValueChanged -= engine::Delegate<bool>::Bind(this, &BaseNavButton::ToggleHandler);
}

void BaseNavButton::ToggleHandler(bool isOn) {
    Trace(">>>> ToggleHandler in toggle nav button to " + std::string(TrueFalse(isOn)) +
          ", go: " + gameObject()->name() + " <<<<");
    Select(isOn);
}

void BaseNavButton::Select(bool active) {
    Trace(">>>> SELECT, active: " + std::string(TrueFalse(active)) +
          " go: " + gameObject()->name() + " <<<<");
    UpdateView(false, true);
}

void BaseNavButton::UpdateView(bool /*instantAction*/, bool triggerEvent) {
    Trace("UpdateView. Trigger event? " + std::string(TrueFalse(triggerEvent)) +
          ", go: " + gameObject()->name() + " <<<<");
    if (triggerEvent)
        TriggerOnSelected();
}

void BaseNavButton::TriggerOnSelected() {
    Trace(">>>> TriggerOnSelected, go: " + gameObject()->name() + " <<<<");
    // Switching the toggle off comes this way too, and then raises nothing.
    if (IsSelected())
        OnSelected(this);
}

void BaseNavButton::Trace(std::string_view text) const {
    if (_debug)
        engine::Debug::Log(text, this);
}
