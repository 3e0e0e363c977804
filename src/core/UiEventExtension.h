#pragma once

// Reads of UI events.
class UiEventExtension {
public:
    // The number of listeners registered on the event.
    template <typename Event>
    static int GetListenerNumber(const Event& event) {
        return static_cast<int>(event.Count());
    }
};
