/*
 * Starts a cue's sound through SoundManager; a cue without a name gives null before the manager
 * can log an error.
 */
#include "toolkit/SoundCue.h"

#include "toolkit/SoundManager.h"

namespace toolkit {

SoundControllerPtr SoundCue::Play() const {
    if (!IsSet())
        return nullptr;
    return SoundManager::Play(database, name);
}

SoundControllerPtr SoundCue::Play(const std::string& mixerGroup) const {
    if (!IsSet())
        return nullptr;
    return SoundManager::Play(database, name, mixerGroup);
}

}  // namespace toolkit
