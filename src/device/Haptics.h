#pragma once

#include <cstdint>
#include <memory>

namespace device {

// The phone's vibration motor.
class Haptics {
public:
    virtual ~Haptics() = default;
    // A recorder: a desktop has no motor.
    static std::shared_ptr<Haptics> CreateDefault();

    virtual void Init() = 0;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    // The short "nope" pattern: a few quick pulses, not repeated.
    virtual void VibrateNope() = 0;
};

}  // namespace device
