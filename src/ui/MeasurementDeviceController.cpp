/*
 * Drives the gauge's needle, label and background from one stored percentage. SetData records it
 * and calls UpdateView, which either sets the final state at once or runs label and needle up with
 * tweens of equal length and easing. Both ways write the label through ShowValue.
 */
#include "ui/MeasurementDeviceController.h"

#include <algorithm>
#include <cmath>

#include "engine/CompositeFormat.h"
#include "engine/GameObject.h"
#include "toolkit/Tweens.h"

namespace {
constexpr int kPercentPerBand = 25;
constexpr float kFullScaleDegrees = -180;
}  // namespace

float MeasurementDeviceController::NeedleAngle(int percentage) {
    // 50 gives 50 * -180 / 100 = -90 degrees.
    return static_cast<float>(percentage) * kFullScaleDegrees / 100;
}

int MeasurementDeviceController::BandIndex(int percentage, int bandCount) {
    // With four bands, 60 gives 60 / 25 = 2.4, so band 2; 100 gives 4 and is clamped to 3. A
    // negative percentage lands in band 0, and a count of zero also yields 0, so the caller must
    // check for an empty list before indexing.
    const int band =
        static_cast<int>(std::floor(static_cast<double>(percentage) / kPercentPerBand));
    return std::clamp(band, 0, std::max(0, bandCount - 1));
}

void MeasurementDeviceController::SetData(int percentage, bool wasAnimated) {
    percentage_ = percentage;
    wasAnimated_ = wasAnimated;
    UpdateView();
}

const std::string& MeasurementDeviceController::LabelTemplate() {
    // The template must be read before the first ShowValue overwrites the label's text with a
    // number.
    if (!templateCaptured_ && valueLabel) {
        templateCaptured_ = true;
        labelTemplate_ = valueLabel->text();
    }
    return labelTemplate_;
}

void MeasurementDeviceController::ShowValue(long long value) {
    if (valueLabel)
        valueLabel->set_text(engine::CompositeFormat(LabelTemplate(), {value}));
}

void MeasurementDeviceController::UpdateView() {
    if (labelBackground && !colorBands.empty())
        labelBackground->set_color(colorBands[static_cast<std::size_t>(
            BandIndex(percentage_, static_cast<int>(colorBands.size())))]);
    const float angle = NeedleAngle(percentage_);
    if (wasAnimated_) {
        ShowValue(percentage_);
        if (needle)
            needle->set_localRotation(angle);
        return;
    }
    LabelTemplate();
    toolkit::Tweens::Float(
        0, static_cast<float>(percentage_), animationDuration,
        [this](float value) { ShowValue(static_cast<long long>(std::ceil(value))); }, this)
        ->SetEase(toolkit::Ease::OutSine);
    if (needle)
        toolkit::Tweens::Rotate(needle->gameObject(), angle, animationDuration,
                                toolkit::RotateMode::Fast)
            ->SetEase(toolkit::Ease::OutSine);
}

void MeasurementDeviceController::Dispose() {
    percentage_ = -1;
    if (needle)
        toolkit::Tweens::Kill(needle->gameObject());
}
