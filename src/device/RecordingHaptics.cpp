/*
 * Supplies the default haptics and logs each timed vibration as text, 40 becoming "vibrate 40".
 */
#include "device/RecordingHaptics.h"

namespace device {

std::shared_ptr<Haptics> Haptics::CreateDefault() {
    return std::make_shared<RecordingHaptics>();
}

void RecordingHaptics::Vibrate(std::int64_t milliseconds) {
    pulses_.push_back("vibrate " + std::to_string(milliseconds));
}

}  // namespace device
