#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/RectTransform.h"

// Fits a particle effect to the screen: its emission area spans the screen's
// width at the _targetRect's aspect, and its particles scale with the width
// (designed for 1366 pixels).
class UIParticleController : public engine::Component {
public:
    static constexpr float kDesignWidth = 1366;

    void Play();
    void Pause();
    // "PS Controller :: " + text, while the debug switch is on.
    void DebugLog(const std::string& str, const engine::Object* go = nullptr) const;

    // Scene values.
    bool _debug = false;
    engine::Ref<toolkit::ParticleSystem> _particleSystem;
    engine::Ref<toolkit::RectTransform> _targetRect;

protected:
    void Start() override;

private:
    engine::Routine FitToScreen();
    void ApplyScreenSize();
};
