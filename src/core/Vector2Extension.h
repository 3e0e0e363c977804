#pragma once

#include "engine/Math.h"

// Unit conversions of vectors, per component.
class Vector2Extension {
public:
    static engine::Vector2 CentimetersToIches(engine::Vector2 centimeters);
    static engine::Vector2 InchesToCentimeters(engine::Vector2 inches);
    static engine::Vector2 InchesToMeters(engine::Vector2 inches);
};
