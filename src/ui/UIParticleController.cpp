/*
 * Start launches a routine that waits one frame and then scales the emission shape and the
 * particle sizes. The sizes are multiplied in place, so a second pass would scale them again.
 */
#include "ui/UIParticleController.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

void UIParticleController::Start() {
    StartRoutine(FitToScreen());
}

engine::Routine UIParticleController::FitToScreen() {
    if (!_particleSystem) {
        engine::Debug::LogError("Check references in the inspector!");
        Destroy(gameObject());
        co_return;
    }
    // The screen's size is settled once the first frame has run.
    co_await engine::NextFrame{};
    ApplyScreenSize();
}

void UIParticleController::ApplyScreenSize() {
    if (!_particleSystem)
        return;
    const float screenWidth = static_cast<float>(engine::Screen::width());
    toolkit::ParticleSystem& system = *_particleSystem;
    // Both sides must be non-zero, since the height and then the aspect are divisors. A 400 by 200
    // rect has aspect 2, so a screen 1000 wide gives a shape of 1000 by 500.
    if (_targetRect && _targetRect->rect().height != 0 && _targetRect->rect().width != 0) {
        const float aspect = _targetRect->rect().width / _targetRect->rect().height;
        system.shapeScale = {screenWidth, screenWidth / aspect, system.shapeScale.z};
    }
    // A screen 683 wide gives a factor of 0.5, which turns sizes of 2 to 4 into 1 to 2.
    const float factor = screenWidth / kDesignWidth;
    system.startSize = toolkit::MinMaxValue::TwoConstants(factor * system.startSize.constantMin,
                                                          factor * system.startSize.constantMax);
    DebugLog("fitted to a screen " + std::to_string(static_cast<int>(screenWidth)) + " wide", this);
}

void UIParticleController::Play() {
    if (_particleSystem)
        _particleSystem->Play();
}

void UIParticleController::Pause() {
    if (_particleSystem)
        _particleSystem->Pause();
}

void UIParticleController::DebugLog(const std::string& str, const engine::Object* go) const {
    if (_debug)
        engine::Debug::Log("PS Controller :: " + str, go);
}
