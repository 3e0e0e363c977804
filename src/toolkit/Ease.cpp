/*
 * Turns a tween's linear progress into eased progress. EaseValue picks the equation by a switch,
 * working the short ones out in place and handing the bounce, elastic and InOut power curves to
 * helpers. One name table serves both directions of the conversion between eases and text. The
 * functions keep no state, and t is not clamped up front, so what a value outside 0..1 gives
 * depends on the equation.
 */
#include "toolkit/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace toolkit {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// OutBounce run backwards and upside down, so the two stay mirror images when the constants
// change.
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

float InOutBounce(float t) {
    return t < 0.5f ? InBounce(t * 2) * 0.5f : OutBounce(t * 2 - 1) * 0.5f + 0.5f;
}

// The elastic phase shift: with an amplitude above 1 the wave is shifted so
// that it still starts at 0 and ends at 1.
float ElasticShift(float& amplitude, float period) {
    // The caller's amplitude is raised too, as it scales the wave afterwards. A quarter period is
    // what the formula below gives for amplitude 1, and zero or negative amplitudes end here
    // before they can reach the division or asin.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / kTwoPi * std::asin(1 / amplitude);
}

float InElastic(float t, float amplitude, float period) {
    // The ends are returned exactly: at t = 0 the wave has shrunk to about a thousandth of its
    // amplitude but need not be 0.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // The default has to be in place before ElasticShift, which scales the shift by the period,
    // and before the division by it.
    if (period == 0)
        period = 0.3f;
    const float s = ElasticShift(amplitude, period);
    t -= 1;
    return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    if (period == 0)
        period = 0.3f;
    const float s = ElasticShift(amplitude, period);
    return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    if (period == 0)
        period = 0.3f * 1.5f;
    const float s = ElasticShift(amplitude, period);
    // Maps t to -1..1: the wave grows up to the middle and dies away after it. Both halves give
    // 0.5 at the middle, so they join without a jump.
    t = t * 2 - 1;
    if (t < 0)
        return -0.5f * (amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period));
    return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1;
}

float InOutPower(float t, int power) {
    if (t < 0.5f)
        return 0.5f * std::pow(2 * t, static_cast<float>(power));
    return 1 - 0.5f * std::pow(2 - 2 * t, static_cast<float>(power));
}

// A new ease needs a row here and a higher count. With fewer rows than the count, the entries left
// over would hold null names, which EaseFromName must not compare with.
constexpr std::array<std::pair<Ease, const char*>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period) {
    const float s = overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return std::pow(t, 4.0f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // The power alone would start at 2^-10, about 0.001, instead of 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0)
                return 0;
            if (t >= 1)
                return 1;
            if (t < 0.5f)
                return 0.5f * std::pow(2.0f, 20 * t - 10);
            return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InCirc:
            // The max keeps the root's argument from going below 0 when t lies outside the range,
            // which would give NaN.
            return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1)));
        case Ease::InOutCirc:
            if (t < 0.5f)
                return 0.5f * (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t)));
            return 0.5f * (std::sqrt(std::max(0.0f, 1 - (2 * t - 2) * (2 * t - 2))) + 1);
        case Ease::InElastic:
            // Elastic reads the shared argument as its amplitude, so a call that leaves it out
            // gets kDefaultOvershoot here as well.
            return InElastic(t, overshootOrAmplitude, period);
        case Ease::OutElastic:
            return OutElastic(t, overshootOrAmplitude, period);
        case Ease::InOutElastic:
            return InOutElastic(t, overshootOrAmplitude, period);
        case Ease::InBack:
            // Below 0 until t reaches s / (s + 1). With the default overshoot, t = 0.5 gives 0.25
            // * (1.35079 - 1.70158), about -0.088.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to keep the
            // pull-back near 10 % with the default value.
            const float k = s * 1.525f;
            float u = t * 2;
            if (u < 1)
                return 0.5f * (u * u * ((k + 1) * u - k));
            u -= 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    // Reached only by a value that is not one of the enumerators; it then eases linearly, in line
    // with ToString's fallback.
    return t;
}

const char* ToString(Ease ease) {
    for (const auto& [value, name] : kNames)
        if (value == ease)
            return name;
    return "Linear";
}

// The match is exact, case included; an unknown name gives nullopt, so the caller chooses the
// fallback.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (name == text)
            return value;
    return std::nullopt;
}

}  // namespace toolkit
