#pragma once

// A component under a screen that returns to its initial state whenever the
// screen has hidden.
class IResetableUI {
public:
    virtual ~IResetableUI() = default;
    virtual void Reset() = 0;
};
