/*
 * Converts both components of a vector by the same factor, leaving centimeter and inch conversions
 * to FloatExtension.
 */
#include "core/Vector2Extension.h"

#include "core/FloatExtension.h"

engine::Vector2 Vector2Extension::CentimetersToIches(engine::Vector2 v) {
    return {FloatExtension::CentimetersToIches(v.x), FloatExtension::CentimetersToIches(v.y)};
}
engine::Vector2 Vector2Extension::InchesToCentimeters(engine::Vector2 v) {
    return {FloatExtension::InchesToCentimeters(v.x), FloatExtension::InchesToCentimeters(v.y)};
}
engine::Vector2 Vector2Extension::InchesToMeters(engine::Vector2 v) {
    // Inches are divided by this, so (39.3701, 78.7402) becomes (1, 2).
    constexpr float kInchesPerMeter = 39.3701f;
    return {v.x / kInchesPerMeter, v.y / kInchesPerMeter};
}
