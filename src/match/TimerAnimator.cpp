#include "match/TimerAnimator.h"

#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"
#include "toolkit/TimerService.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIView.h"

namespace {

toolkit::TweenPtr TurnEndlessly(toolkit::RectTransform* hand, float secondsPerTurn) {
    if (hand == nullptr)
        return nullptr;
    return toolkit::Tweens::Rotate(hand->gameObject(), -360.0f, secondsPerTurn,
                                   toolkit::RotateMode::LocalAxisAdd)
        ->SetEase(toolkit::Ease::Linear)
        ->SetLoops(-1, toolkit::LoopType::Incremental);
}

void Stop(toolkit::TweenPtr& tween) {
    if (tween)
        tween->Kill();
    tween.reset();
}

}  // namespace

void TimerAnimator::Start() {
    if (_bigArrow)
        _bigArrowInitialRotation = _bigArrow->localRotation();
    if (_smallArrow)
        _smallArrowInitialRotation = _smallArrow->localRotation();
}

std::string TimerAnimator::FormatSeconds(int seconds) {
    if (seconds < 0)
        seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (seconds / 60) % 100, seconds % 60);
    return text;
}

void TimerAnimator::SetTime(int seconds) {
    _timer = toolkit::TimerService::Instance().Register(
        this, 1.0, seconds, engine::Delegate<>::Bind(this, &TimerAnimator::UpdateLabel),
        /*gameTime=*/false);
    UpdateLabel();
}

void TimerAnimator::UpdateLabel() {
    if (_label && _timer)
        _label->set_text(FormatSeconds(_timer->remainingLoops()));
}

void TimerAnimator::Show() {
    StopHands();
    if (_bigArrow)
        _bigArrow->set_localRotation(_bigArrowInitialRotation);
    if (_smallArrow)
        _smallArrow->set_localRotation(_smallArrowInitialRotation);
    if (_uiView)
        _uiView->Show(false);
    _bigArrowTurn = TurnEndlessly(_bigArrow.get(), kBigArrowTurn);
    _smallArrowTurn = TurnEndlessly(_smallArrow.get(), kSmallArrowTurn);
}

void TimerAnimator::Hide() {
    if (_uiView)
        _uiView->Hide(false);
    StopHands();
}

void TimerAnimator::StopTimer() {
    StopHands();
    if (_timer)
        toolkit::TimerService::Instance().Remove(_timer);
}

void TimerAnimator::SetPaused(bool pause) {
    for (const toolkit::TweenPtr& hand : {_bigArrowTurn, _smallArrowTurn}) {
        if (!hand)
            continue;
        if (pause)
            hand->Pause();
        else
            hand->Play();
    }
    if (_timer)
        _timer->set_paused(pause);
}

void TimerAnimator::AddExtraTime(float seconds) {
    const int whole = static_cast<int>(seconds);
    if (!_timer) {
        SetTime(whole);
        return;
    }
    _timer->AddLoops(whole);
    UpdateLabel();
}

void TimerAnimator::NotifyTimeLeft() {
    if (_clockTransform)
        toolkit::Tweens::Scale(_clockTransform->gameObject(), 1.2f, 0.2)
            ->SetEase(toolkit::Ease::InOutCirc)
            ->SetLoops(2, toolkit::LoopType::Yoyo);
    PlaySound(_notificationSound);
}

void TimerAnimator::NotifyEndTurn() {
    StopTimer();
    if (_clockTransform)
        toolkit::Tweens::ShakeRotation(_clockTransform->gameObject(), 2.0, {0, 0, 90}, 10, 30, true)
            ->SetEase(toolkit::Ease::InOutCubic);
    PlaySound(_timeElapsedSound);
}

bool TimerAnimator::handsTurning() const {
    return (_bigArrowTurn && _bigArrowTurn->IsPlaying()) ||
           (_smallArrowTurn && _smallArrowTurn->IsPlaying());
}

void TimerAnimator::StopHands() {
    Stop(_bigArrowTurn);
    Stop(_smallArrowTurn);
}

void TimerAnimator::PlaySound(const std::string& name) const {
    if (!name.empty())
        toolkit::SoundManager::Play(_soundDatabase, name);
}
