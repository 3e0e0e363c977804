#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace toolkit {

// On a root canvas: scales the canvas with the screen, so that a layout made
// for the reference resolution fits any screen. match 0 follows the width,
// 1 the height, values between blend the two.
class CanvasScaler : public engine::Component {
public:
    engine::Vector2 referenceResolution() const { return referenceResolution_; }
    void set_referenceResolution(engine::Vector2 resolution) {
        referenceResolution_ = resolution;
        MarkLayoutChanged();
    }
    float matchWidthOrHeight() const { return match_; }
    void set_matchWidthOrHeight(float match) {
        match_ = match;
        MarkLayoutChanged();
    }

    // The scale factor for a screen of the given size in pixels.
    float ScaleFactorFor(engine::Vector2 screen) const;

private:
    engine::Vector2 referenceResolution_{1080, 1920};
    float match_ = 0;
};

}  // namespace toolkit
