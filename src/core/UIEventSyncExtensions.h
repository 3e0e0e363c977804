#pragma once

namespace toolkit {
class Toggle;
}

// Sets a control's value without telling its own change listeners. Other
// controls that change as a result (the rest of a toggle group) notify theirs
// as usual.
class UIEventSyncExtensions {
public:
    static void SetValue(toolkit::Toggle& toggle, bool isOn);
};
