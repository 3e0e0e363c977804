/*
 * Plays sounds by the names set in the scene; hit and hurt share one database.
 */
#include "core/AudioTests.h"

#include "toolkit/SoundManager.h"

void AudioTests::PlayUISound() {
    toolkit::SoundManager::Play(_uiDatabase, _uiSound);
}

void AudioTests::PlayHitSound() {
    toolkit::SoundManager::Play(_charactersDatabase, _hitSound);
}

void AudioTests::PlayHurtSound() {
    toolkit::SoundManager::Play(_charactersDatabase, _hurtSound);
}
