#include "match/TestIntros.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"

void TestIntros::Start() {
    if (_intro && _intro->animationState())
        _intro->animationState()->Complete +=
            engine::Delegate<toolkit::TrackEntry*>::Bind(this, &TestIntros::OnIntroComplete);
}

void TestIntros::PlayIntro(const char* animation) {
    if (!_intro || !_intro->animationState())
        return;
    _intro->gameObject()->SetActive(true);
    _intro->animationState()->SetAnimation(0, animation, false);
}

void TestIntros::PlayFight() {
    PlayIntro("Fight_Intro");
}

void TestIntros::PlayTie() {
    PlayIntro("Tie_Outro");
}

void TestIntros::ShowVS() {
    if (_vs && _vs->animationState())
        _vs->animationState()->SetAnimation(0, "VS", false);
}

void TestIntros::ResetA() {
    if (_intro && _intro->animationState())
        _intro->animationState()->SetEmptyAnimation(0, 0);
}

void TestIntros::OnIntroComplete(toolkit::TrackEntry* /*entry*/) {
    engine::Debug::Log("IntroAnimationCompleted");
    if (_intro)
        _intro->gameObject()->SetActive(false);
}
