#pragma once

#include <string>

#include "engine/Component.h"

// Developer component: controls that play a UI sound and, through the
// characters' sounds, a hit and a hurt.
class AudioTests : public engine::Component {
public:
    void PlayUISound();
    void PlayHitSound();
    void PlayHurtSound();

    // Scene values: the databases and sounds to play.
    std::string _uiDatabase = "UI";
    std::string _uiSound;
    std::string _charactersDatabase = "Characters";
    std::string _hitSound;
    std::string _hurtSound;
};
