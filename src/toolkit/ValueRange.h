#pragma once

#include <algorithm>
#include <cmath>

namespace toolkit {

// A range of values (min may exceed max), optionally of whole numbers, as
// sliders and progress indicators keep them.
struct ValueRange {
    float min = 0;
    float max = 1;
    bool wholeNumbers = false;

    float Clamp(float value) const {
        const float v = std::clamp(value, std::min(min, max), std::max(min, max));
        return wholeNumbers ? std::round(v) : v;
    }
    // 0 at min, 1 at max; 0 for an empty range.
    float Normalize(float value) const { return max == min ? 0.0f : (value - min) / (max - min); }
    float At(float normalized) const {
        return min + (max - min) * std::clamp(normalized, 0.0f, 1.0f);
    }
};

}  // namespace toolkit
