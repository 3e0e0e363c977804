#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "toolkit/Ease.h"
#include "toolkit/Tween.h"
#include "toolkit/ValueRange.h"

namespace toolkit {

class Image;
class RectTransform;
class Slider;
class Text;

// The framework's progress indicator: a value between a minimum and a
// maximum, and its progress 0..1, set at once or animated, shown by targets
// (an image's fill, a slider, a rectangle's width, a label's text).
class UIProgressor : public engine::Component {
public:
    // A label's text: `format` with {0} the value, {1} the maximum and {2}
    // the progress in whole percent, between prefix and suffix.
    struct TextTarget {
        Text* text = nullptr;
        std::string prefix;
        std::string format = "{0}";
        std::string suffix;
        bool wholeNumbers = true;
    };
    // A rectangle whose width runs from minWidth (progress 0) to maxWidth.
    struct WidthTarget {
        RectTransform* rect = nullptr;
        float minWidth = 0;
        float maxWidth = 100;
    };

    engine::Event<float> OnProgressChanged;
    engine::Event<float> OnValueChanged;

    float minValue() const { return range_.min; }
    float maxValue() const { return range_.max; }
    void SetMin(float value);
    void SetMax(float value);
    bool wholeNumbers() const { return range_.wholeNumbers; }
    void set_wholeNumbers(bool value) { range_.wholeNumbers = value; }

    float value() const { return value_; }
    float progress() const;
    void SetValueAt(float value);
    void SetValueTo(float value);
    void SetValue(float value, bool animate) { animate ? SetValueTo(value) : SetValueAt(value); }
    void SetProgressAt(float progress);
    void SetProgressTo(float progress);

    float animationDuration() const { return duration_; }
    void set_animationDuration(float seconds) { duration_ = seconds; }
    Ease animationEase() const { return ease_; }
    void set_animationEase(Ease ease) { ease_ = ease; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void set_ignoreTimeScale(bool value) { ignoreTimeScale_ = value; }
    bool isAnimating() const;

    void AddTarget(Image* fill) {
        fills_.push_back(fill);
        ShowValue();
    }
    void AddTarget(Slider* slider) {
        sliders_.push_back(slider);
        ShowValue();
    }
    void AddTarget(const WidthTarget& target) {
        widths_.push_back(target);
        ShowValue();
    }
    void AddTarget(const TextTarget& target) {
        texts_.push_back(target);
        ShowValue();
    }

    // The text targets as added; a change shows from the next value set.
    std::vector<TextTarget>& textTargets() { return texts_; }
    // Changes the suffix of the text target on that label and shows it.
    void SetTextSuffix(const Text* text, std::string suffix);
    // The text target that writes into `text`, to change its prefix or
    // suffix in place (the next value change redraws it); null when none does.
    TextTarget* FindTextTarget(const Text* text);

    // The label text the text target shows for a value.
    static std::string FormatText(const TextTarget& target, float value, float max, float progress);

protected:
    void OnDestroy() override;

private:
    void Apply(float value);
    void ShowValue();

    ValueRange range_;
    float value_ = 0;
    float duration_ = 0.5f;
    Ease ease_ = Ease::OutQuad;
    bool ignoreTimeScale_ = false;
    TweenPtr tween_;
    std::vector<Image*> fills_;
    std::vector<Slider*> sliders_;
    std::vector<WidthTarget> widths_;
    std::vector<TextTarget> texts_;
};

}  // namespace toolkit
