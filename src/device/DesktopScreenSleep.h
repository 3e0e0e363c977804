#pragma once

#include <vector>

#include "device/ScreenSleep.h"

namespace device {

// The desktop: the engine's sleep timeout, and SDL's screen saver switch when
// a window is up. Records every change.
class DesktopScreenSleep : public ScreenSleep {
public:
    void KeepAwake(bool awake) override;
    bool keptAwake() const override { return awake_; }
    const std::vector<bool>& changes() const { return changes_; }

private:
    bool awake_ = false;
    std::vector<bool> changes_;
};

}  // namespace device
