#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "toolkit/Image.h"
#include "toolkit/Tween.h"

// A glow that pulses on an image: it fades in to the image's designed colour
// and out to transparent, endlessly, optionally waiting `interval` seconds
// before each fade in.
class GlowAnimator : public engine::Component {
public:
    // The image's colour as designed, read on first use.
    engine::Color InitialColor();
    void StartGlow();
    toolkit::TweenPtr TweenStartGlow();
    void StopGlow();

    const toolkit::TweenPtr& tween() const { return tween_; }

    // Scene values.
    bool autoStart = false;
    float duration = 0.5f;
    float startDelay = 0;
    float interval = 0;
    engine::Ref<toolkit::Image> image;

protected:
    void Start() override;

private:
    engine::Color initialColor_{0, 0, 0, 0};
    toolkit::TweenPtr tween_;
};
