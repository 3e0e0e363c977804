#include "ui/UIParticleController.h"

#include "engine/Debug.h"
#include "toolkit/ParticleSystem.h"

void UIParticleController::Play() {
    if (_particleSystem)
        _particleSystem->Play();
}

void UIParticleController::Pause() {
    if (_particleSystem)
        _particleSystem->Pause();
}

void UIParticleController::DebugLog(const std::string& text, const engine::Object* context) const {
    if (_debug)
        engine::Debug::Log("PS Controller :: " + text, context);
}
