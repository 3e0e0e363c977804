#pragma once

// Rounding of integers.
class IntExtension {
public:
    // value - 1 when value is not a multiple of by (by must not be 0), else value.
    static int MakeDivisable(int value, int by) { return value % by > 0 ? value - 1 : value; }
};
