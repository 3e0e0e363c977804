#pragma once

// Unit conversions and rounding of floats.
class FloatExtension {
public:
    static float CentimetersToIches(float centimeters);
    static float InchesToCentimeters(float inches);
    // The largest whole number not above value when value is not a multiple
    // of by, else value.
    static float MakeDivisable(float value, float by);
};
