#pragma once

#include <string>

#include "toolkit/SoundController.h"

namespace toolkit {

// A named sound of a sound database, as scene data refers to one: playing
// it starts the sound, or does nothing when no sound is named.
struct SoundCue {
    std::string database;
    std::string name;

    bool IsSet() const { return !name.empty(); }
    SoundControllerPtr Play() const;
    // Played through an audio mixer's group (see SoundManager::Play).
    SoundControllerPtr Play(const std::string& mixerGroup) const;
};

}  // namespace toolkit
