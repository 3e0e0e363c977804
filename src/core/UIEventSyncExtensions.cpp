#include "core/UIEventSyncExtensions.h"

#include <utility>

#include "toolkit/Toggle.h"

void UIEventSyncExtensions::SetValue(toolkit::Toggle& toggle, bool isOn) {
    // The control's own event is set aside while the value changes, so the
    // group's notifications of the other toggles still go out.
    engine::Event<bool> listeners = std::exchange(toggle.onValueChanged, engine::Event<bool>{});
    toggle.set_isOn(isOn);
    toggle.onValueChanged = std::move(listeners);
}
