/*
 * Plays the gloves' animations with a delayed punch sound and can put the gloves back. Start must
 * run first, because it records the positions that ResetAnimations restores.
 */
#include "match/PreFightAnimationController.h"

#include "engine/GameObject.h"
#include "toolkit/Tweens.h"

namespace {

// The punch lands a moment after the gloves set off.
constexpr double kPunchSoundDelay = 0.1;

}  // namespace

void PreFightAnimationController::Start() {
    _glovesInitialLocPos.clear();
    // Empty slots store a zero vector so both lists keep the same indexes: with a null second
    // entry, the third position is still at index 2.
    for (const auto& animation : _animations)
        _glovesInitialLocPos.push_back(animation ? animation->transform().localPosition()
                                                 : engine::Vector3{});
}

void PreFightAnimationController::StartAnimations() {
    toolkit::Tweens::DelayedCall(
        kPunchSoundDelay, [this] { PlayGlovesPunchSound(); }, true)
        ->SetTarget(this);
    for (const auto& animation : _animations)
        if (animation)
            animation->Restart();
}

void PreFightAnimationController::ResetAnimations() {
    for (std::size_t i = 0; i < _animations.size() && i < _glovesInitialLocPos.size(); ++i)
        if (_animations[i])
            _animations[i]->transform().set_localPosition(_glovesInitialLocPos[i]);
}

void PreFightAnimationController::PlayGlovesPunchSound() {
    _punchSound.Play();
}
