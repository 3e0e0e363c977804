#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Texture.h"

// The full-screen effects, so far only the curtain that stands before the
// question screen, as the screen manager relies on it: it blocks nothing,
// plays no sounds and draws nothing yet (the match work completes it). Its
// length is a scene value; the screen manager waits 2 s of it before the
// question screen shows, so it lasts longer.
class EffectsManager : public Singleton<EffectsManager> {
public:
    // True from the start of the curtain until its animation ends.
    static bool TransitionScreenInTransition;
    // Raised when the curtain animation ends.
    static engine::Event<> OnScreenTransitionAnimationComplete;
    // The effects camera's picture, shown full-screen while the curtain plays.
    static engine::TexturePtr EffectsTexture;

    // Starts the curtain; nothing while it already plays.
    void ShowTransitionScreen();

    // Scene value: seconds of the curtain, in real time.
    float _curtainDuration = 3.0f;
};
