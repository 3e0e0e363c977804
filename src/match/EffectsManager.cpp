#include "match/EffectsManager.h"

#include "engine/StaticState.h"
#include "toolkit/Tweens.h"

bool EffectsManager::TransitionScreenInTransition = false;
engine::Event<> EffectsManager::OnScreenTransitionAnimationComplete;
engine::TexturePtr EffectsManager::EffectsTexture;

namespace {

engine::StaticReset reset{[] {
    EffectsManager::TransitionScreenInTransition = false;
    EffectsManager::OnScreenTransitionAnimationComplete.Clear();
    EffectsManager::EffectsTexture.reset();
}};

void CurtainEnded() {
    EffectsManager::TransitionScreenInTransition = false;
    EffectsManager::OnScreenTransitionAnimationComplete.Invoke();
}

}  // namespace

void EffectsManager::ShowTransitionScreen() {
    if (TransitionScreenInTransition)
        return;
    TransitionScreenInTransition = true;
    toolkit::Tweens::DelayedCall(_curtainDuration, CurtainEnded, true)->SetTarget(this);
}
