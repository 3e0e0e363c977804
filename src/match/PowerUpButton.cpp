/*
 * Keeps a power-up's count on a button and runs its attention pulse. Set, Add and Remove change
 * the count and go through Redraw, which also decides whether the button can be pressed. The pulse
 * has two parts, a tween sequence built once and optional skeleton animations; StartLoopAnimation
 * runs both, and StopLoopAnimation only raises _shouldStop, which each part reads at the end of
 * its own cycle.
 */
#include "match/PowerUpButton.h"

#include <algorithm>

#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/Graphic.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/TrackEntry.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIButton.h"

namespace {
constexpr float kInactiveAlpha = 0.5f;
}  // namespace

void PowerUpButton::Start() { BuildSequence(); }

void PowerUpButton::OnDestroy() {
    if (_sequence)
        _sequence->Kill();
    _sequence.reset();
}

void PowerUpButton::BuildSequence() {
    // Start and StartLoopAnimation both come here, so the pulse can be asked for before Start has
    // run and is still built once.
    if (_sequence)
        return;
    _animations = gameObject()->GetComponentsInChildren<toolkit::TweenAnimation>(true);
    _sequence = toolkit::Tweens::NewSequence();
    // Inserted at time 0, the tweens run side by side, and a cycle lasts as long as the longest of
    // them.
    for (toolkit::TweenAnimation* animation : _animations)
        if (toolkit::TweenPtr tween = animation->tween())
            _sequence->Insert(0, tween);
    _sequence->SetLoops(-1, toolkit::LoopType::Restart);
    _sequence->SetAutoKill(false);
    _sequence->OnStepComplete([self = engine::Ref<PowerUpButton>(this)] {
        if (self)
            self->OnSequenceStep();
    });
    _sequence->Pause();
}

void PowerUpButton::OnSequenceStep() {
    DebugLog("Sequence step completed");
    if (_shouldStop && _sequence)
        _sequence->Pause();
}

bool PowerUpButton::IsLoopAnimationActive() const { return _sequence && _sequence->IsPlaying(); }

bool PowerUpButton::IsInteractable() const { return _uiButton && _uiButton->interactable(); }

void PowerUpButton::Set(int count) {
    _currentValue = std::max(0, count);
    Redraw();
}

void PowerUpButton::Add(int count) {
    _currentValue = std::max(0, _currentValue + count);
    Redraw();
}

void PowerUpButton::Remove(int count) {
    // Stops at zero: removing 5 from 3 leaves 0, not -2.
    _currentValue = std::max(0, _currentValue - count);
    Redraw();
}

void PowerUpButton::Redraw() {
    if (_label)
        _label->set_text(engine::CompositeFormat(_initialRichText, {static_cast<long long>(_currentValue)}));
    // A SetActive from outside lasts only until the next count change, which sets the state from
    // the count again.
    SetActive(_currentValue > 0);
}

void PowerUpButton::SetActive(bool active) {
    if (_uiButton)
        _uiButton->set_interactable(active);
    toolkit::Graphic* background = _background ? _background.get() : _bgSkeleton.get();
    // White is written along with the alpha, so a tint on the graphic is replaced.
    if (background != nullptr)
        background->set_color({1, 1, 1, active ? 1.0f : kInactiveAlpha});
}

void PowerUpButton::StartLoopAnimation() {
    DebugLog("StartLoopAnimation");
    BuildSequence();
    // Without this, a pulse stopped earlier would pause again after its first cycle.
    _shouldStop = false;
    _sequence->SetLoops(-1, toolkit::LoopType::Restart);
    _sequence->Play();
    PlaySkeletonLoop(_bgSkeleton.get(), _bgAnimationName);
    PlaySkeletonLoop(_iconSkeleton.get(), _iconAnimationName);
}

void PowerUpButton::PlaySkeletonLoop(toolkit::SkeletonGraphic* graphic, const std::string& animation) {
    if (graphic == nullptr || animation.empty() || graphic->animationState() == nullptr)
        return;
    if (toolkit::TrackEntryPtr entry = graphic->animationState()->SetAnimation(0, animation, true))
        entry->Complete += engine::Delegate<toolkit::TrackEntry*>::Bind(this, &PowerUpButton::OnSkeletonComplete);
}

void PowerUpButton::OnSkeletonComplete(toolkit::TrackEntry* entry) {
    DebugLog(engine::CompositeFormat("OnComplete. Animation Name: {0}, _shouldStop: {1}",
                                     {entry->name(), std::string(_shouldStop ? "True" : "False")}));
    if (!_shouldStop)
        return;
    entry->Complete -= engine::Delegate<toolkit::TrackEntry*>::Bind(this, &PowerUpButton::OnSkeletonComplete);
    // With the loop off, the animation ends with this cycle instead of repeating.
    entry->loop = false;
}

void PowerUpButton::StopLoopAnimation() {
    DebugLog("StopLoopAnimation");
    _shouldStop = true;
}

void PowerUpButton::ShowParticles() {
    if (_particle)
        _particle->Play();
}

void PowerUpButton::PauseLoopAnimation() {
    DebugLog("PauseLoopAnimation");
    // Acts at once and only on the tweens; the skeletons and _shouldStop are left as they are.
    if (_sequence)
        _sequence->Pause();
}

void PowerUpButton::RestartLoopAnimation() {
    DebugLog("RestartLoopAnimation");
    if (_sequence)
        _sequence->Restart(true);
}

void PowerUpButton::CompleteLoopAnimation() {
    DebugLog("CompleteLoopAnimation");
    if (_sequence)
        _sequence->Complete();
}

void PowerUpButton::ClickHandler() {
    // The stop comes before the event, so a listener that starts the pulse again has the last
    // word.
    if (IsLoopAnimationActive())
        StopLoopAnimation();
    OnButtonClick.Invoke(this);
}

void PowerUpButton::DebugLog(const std::string& text) const {
    if (_debug)
        engine::Debug::Log(gameObject()->name() + " :: " + text);
}
