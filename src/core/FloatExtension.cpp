/*
 * Converts lengths both ways with one shared factor, so the two conversions undo each other up to
 * float rounding, and rounds floats that leave a remainder.
 */
#include "core/FloatExtension.h"

#include <cmath>
#include <limits>

namespace {
constexpr float kInchesPerCentimeter = 0.393701f;
}

float FloatExtension::CentimetersToIches(float centimeters) {
    return centimeters * kInchesPerCentimeter;
}
float FloatExtension::InchesToCentimeters(float inches) {
    return inches / kInchesPerCentimeter;
}

float FloatExtension::MakeDivisable(float value, float by) {
    if (std::fmod(value, by) > std::numeric_limits<float>::denorm_min())
        return std::floor(value);
    return value;
}
