#include "core/UIEventSyncExtensions.h"

#include <utility>

#include "toolkit/DropDownList.h"
#include "toolkit/InputField.h"
#include "toolkit/Slider.h"
#include "toolkit/Toggle.h"

namespace {

// The control's own event is set aside while the value changes and put back
// afterwards, so only its listeners miss the change; whatever else reacts to
// it (a toggle group turning the others off) still notifies as usual.
template <typename EventT, typename SetFn>
void WithListenersSetAside(EventT& listeners, SetFn&& set) {
    EventT kept = std::exchange(listeners, EventT{});
    set();
    listeners = std::move(kept);
}

}  // namespace

void UIEventSyncExtensions::SetValue(toolkit::Slider& slider, float value) {
    WithListenersSetAside(slider.onValueChanged, [&] { slider.set_value(value); });
}

void UIEventSyncExtensions::SetValue(toolkit::Toggle& toggle, bool isOn) {
    WithListenersSetAside(toggle.onValueChanged, [&] { toggle.set_isOn(isOn); });
}

void UIEventSyncExtensions::SetValue(toolkit::InputField& inputField, std::string_view text) {
    WithListenersSetAside(inputField.onValueChanged, [&] { inputField.set_text(text); });
}

void UIEventSyncExtensions::SetValue(toolkit::DropDownList& dropDown, int index) {
    WithListenersSetAside(dropDown.OnItemSelected, [&] { dropDown.Select(index); });
}
