#pragma once

#include <memory>

namespace device {

// Whether the screen may dim and lock while the app shows something long.
class ScreenSleep {
public:
    virtual ~ScreenSleep() = default;
    static std::shared_ptr<ScreenSleep> CreateDefault();

    // True: never sleep; false: back to the system's setting.
    virtual void KeepAwake(bool awake) = 0;
    virtual bool keptAwake() const = 0;
};

}  // namespace device
