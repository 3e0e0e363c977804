#include "toolkit/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

float CanvasScaler::ScaleFactorFor(engine::Vector2 screen) const {
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 ||
        screen.y <= 0)
        return 1;
    // Blended in log space, so that halving one side and doubling the other evens out.
    const float byWidth = std::log2(screen.x / referenceResolution_.x);
    const float byHeight = std::log2(screen.y / referenceResolution_.y);
    const float match = std::clamp(match_, 0.0f, 1.0f);
    return std::pow(2.0f, byWidth + (byHeight - byWidth) * match);
}

}  // namespace toolkit
