#pragma once

#include <optional>
#include <string_view>

namespace toolkit {

// The standard easing equations, by their usual names. Each maps the linear
// progress of a tween (0 to 1) to the progress of its value; Back and Elastic
// leave the 0..1 range on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The overshoot of the Back equations that makes them pull back by 10 %.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased progress for linear progress t (0..1). For Back, overshootOrAmplitude
// is the overshoot; for Elastic it is the amplitude (values below 1 count as 1)
// and period the period (0 picks the usual 0.3, or 0.45 for InOut).
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
                float period = 0);

// "OutBack" <-> Ease::OutBack, for scene data that names its eases.
const char* ToString(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace toolkit
