#pragma once

#include <string>
#include <vector>

#include "device/Haptics.h"

namespace device {

// Haptics that record what would have been felt.
class RecordingHaptics : public Haptics {
public:
    void Init() override { ++initCount_; }
    void Vibrate(std::int64_t milliseconds) override;
    void VibrateNope() override { pulses_.push_back("nope"); }

    // "vibrate 600", "nope", in order.
    const std::vector<std::string>& pulses() const { return pulses_; }
    int initCount() const { return initCount_; }

private:
    std::vector<std::string> pulses_;
    int initCount_ = 0;
};

}  // namespace device
