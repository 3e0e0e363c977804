#pragma once

#include <string_view>

namespace toolkit {
class DropDownList;
class InputField;
class Slider;
class Toggle;
}  // namespace toolkit

// Sets a control's value without telling its own change listeners. Other
// controls that change as a result (the rest of a toggle group) notify theirs
// as usual.
class UIEventSyncExtensions {
public:
    static void SetValue(toolkit::Slider& slider, float value);
    static void SetValue(toolkit::Toggle& toggle, bool isOn);
    static void SetValue(toolkit::InputField& inputField, std::string_view text);
    static void SetValue(toolkit::DropDownList& dropDown, int index);
};
