/*
 * Keeps one number inside a range and redraws the widgets that display it. The setters for bounds,
 * value and progress all lead to Apply, at once or through a tween, and Apply stores the number,
 * updates the widgets through ShowValue and then tells listeners. Setting a value kills the tween
 * in progress first, so that two tweens never pull the number in different directions. Progress is
 * worked out from value and range when needed and is not stored.
 */
#include "toolkit/UIProgressor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Slider.h"
#include "toolkit/Text.h"
#include "toolkit/Tweens.h"

namespace toolkit {

namespace {
std::string Number(float value, bool whole) {
    char buffer[32];
    if (whole)
        std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// The search resumes after the inserted text, so a replacement that contains the placeholder is
// not replaced again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
}  // namespace

void UIProgressor::SetMin(float value) {
    range_.min = value;
    Apply(range_.Clamp(value_));
}

// Apply redraws even if the clamped value stays the same, because a moved bound changes its
// progress: 5 is 0.5 of 0..10 but 0.25 of 0..20.
void UIProgressor::SetMax(float value) {
    range_.max = value;
    Apply(range_.Clamp(value_));
}

float UIProgressor::progress() const {
    return range_.Normalize(value_);
}

bool UIProgressor::isAnimating() const {
    return tween_ && tween_->IsActive();
}

void UIProgressor::SetValueAt(float value) {
    if (tween_)
        tween_->Kill();
    tween_.reset();
    Apply(range_.Clamp(value));
}

// The tween feeds Apply directly; going through SetValueAt would kill it on its first step.
void UIProgressor::SetValueTo(float value) {
    if (tween_)
        tween_->Kill();
    const float target = range_.Clamp(value);
    if (duration_ <= 0) {
        Apply(target);
        return;
    }
    // The tween runs on the raw value; whole numbers are rounded when shown.
    tween_ = Tweens::Float(
                 value_, target, duration_, [this](float v) { Apply(v); }, this)
                 ->SetEase(ease_)
                 ->SetUpdate(ignoreTimeScale_);
}

void UIProgressor::SetProgressAt(float p) {
    SetValueAt(range_.At(p));
}

void UIProgressor::SetProgressTo(float p) {
    SetValueTo(range_.At(p));
}

// An unchanged value redraws the targets but raises no event.
void UIProgressor::Apply(float value) {
    if (value == value_) {
        ShowValue();
        return;
    }
    value_ = value;
    ShowValue();
    OnValueChanged.Invoke(value_);
    OnProgressChanged.Invoke(progress());
}

// With format "{0}/{1}", value 3 and maximum 10 in whole numbers the body is "3/10". Prefix and
// suffix are joined last, so placeholders in them stay as written.
std::string UIProgressor::FormatText(const TextTarget& target, float value, float max, float p) {
    std::string body = target.format;
    ReplaceAll(body, "{0}", Number(value, target.wholeNumbers));
    ReplaceAll(body, "{1}", Number(max, target.wholeNumbers));
    ReplaceAll(body, "{2}", Number(p * 100, true));
    return target.prefix + body + target.suffix;
}

UIProgressor::TextTarget* UIProgressor::FindTextTarget(const Text* text) {
    for (TextTarget& target : texts_)
        if (target.text == text)
            return &target;
    return nullptr;
}

// Widths are interpolated: 20 to 120 at progress 0.25 gives 45. Sliders are set without notifying,
// so a redraw is not reported as a slider change.
void UIProgressor::ShowValue() {
    const float p = progress();
    for (Image* fill : fills_)
        fill->set_fillAmount(p);
    for (Slider* slider : sliders_)
        slider->SetValueWithoutNotify(slider->minValue() +
                                      (slider->maxValue() - slider->minValue()) * p);
    for (const WidthTarget& w : widths_)
        w.rect->SetSizeWithCurrentAnchors(Axis::Horizontal,
                                          w.minWidth + (w.maxWidth - w.minWidth) * p);
    for (const TextTarget& t : texts_)
        if (t.text != nullptr)
            t.text->set_text(FormatText(t, value_, range_.max, p));
}

// The tween's callback holds this object, so it must not outlive it.
void UIProgressor::OnDestroy() {
    if (tween_)
        tween_->Kill();
    tween_.reset();
}

void UIProgressor::SetTextSuffix(const Text* text, std::string suffix) {
    for (TextTarget& target : texts_) {
        if (target.text == text)
            target.suffix = suffix;
    }
    ShowValue();
}

}  // namespace toolkit
