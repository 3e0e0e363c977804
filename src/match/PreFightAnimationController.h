#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "toolkit/SoundCue.h"
#include "toolkit/TweenAnimation.h"

// The gloves of the pre-fight scene: their tween animations restart from the
// beginning together with a punch sound, and can be put back in place.
class PreFightAnimationController : public engine::Component {
public:
    void StartAnimations();
    void ResetAnimations();
    void PlayGlovesPunchSound();

    // Scene values.
    toolkit::SoundCue _punchSound;
    std::vector<engine::Ref<toolkit::TweenAnimation>> _animations;

    std::vector<engine::Vector3> _glovesInitialLocPos;

protected:
    void Start() override;
};
