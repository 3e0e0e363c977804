#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class ParticleSystem;
class RectTransform;
}  // namespace toolkit

// A particle effect on a screen. Screens play their effects when they start
// to show and pause them when they have hidden, so that effects on hidden
// screens stand still.
class UIParticleController : public engine::Component {
public:
    void Play();
    void Pause();
    // "PS Controller :: " + text, while the debug switch is on.
    void DebugLog(const std::string& text, const engine::Object* context = nullptr) const;

    // Scene values.
    bool _debug = false;
    engine::Ref<toolkit::ParticleSystem> _particleSystem;
    engine::Ref<toolkit::RectTransform> _targetRect;
};
