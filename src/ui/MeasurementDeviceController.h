#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"

// A percentage gauge: a needle from 0 (0 %) to −180 degrees (100 %), a value
// label filled from its designed template, and a label background coloured
// by quarter bands.
class MeasurementDeviceController : public engine::Component {
public:
    // wasAnimated: the player has seen this value run up already; show it at once.
    void SetData(int percentage, bool wasAnimated);
    void UpdateView();
    void Dispose();

    int percentage() const { return percentage_; }
    // The needle's angle for a percentage, in degrees about z.
    static float NeedleAngle(int percentage);
    // The band index for a percentage, given the number of bands.
    static int BandIndex(int percentage, int bandCount);

    // Scene values.
    engine::Ref<toolkit::RectTransform> needle;
    engine::Ref<toolkit::Text> valueLabel;
    std::vector<engine::Color> colorBands;
    engine::Ref<toolkit::Image> labelBackground;
    float animationDuration = 2;

private:
    const std::string& LabelTemplate();
    void ShowValue(long long value);

    std::string labelTemplate_;
    bool templateCaptured_ = false;
    int percentage_ = 0;
    bool wasAnimated_ = false;
};
