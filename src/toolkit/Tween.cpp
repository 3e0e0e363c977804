/*
 * Moves a tween along its timeline and turns the position into eased progress. Advance, the
 * controls and a sequence's calls meet in MoveTo, which stores the position, lets ApplyCurrent
 * pass the value to the subclass through ApplyProgress, and then fires the callbacks. Any callback
 * may pause, restart or kill the tween, so active_ and complete_ are read again after each one
 * that matters.
 */
#include "toolkit/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace toolkit {

Tween::Tween() = default;

TweenPtr Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    ease_ = ease;
    overshoot_ = overshootOrAmplitude;
    period_ = period;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 becomes 1, so a finite tween has at
    // least one loop.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(engine::Object* target) {
    // target_ reads as null once the object is destroyed while targetKey_ keeps the address;
    // TargetLost tells a lost target from none by comparing the two.
    target_ = target;
    targetKey_ = target;
    return shared_from_this();
}

// Each generated setter replaces the callback set before it; callbacks do not add up.
#define TOOLKIT_TWEEN_CALLBACK(Name, member)               \
    TweenPtr Tween::Name(std::function<void()> callback) { \
        member = std::move(callback);                      \
        return shared_from_this();                         \
    }
TOOLKIT_TWEEN_CALLBACK(OnStart, onStart_)
TOOLKIT_TWEEN_CALLBACK(OnPlay, onPlay_)
TOOLKIT_TWEEN_CALLBACK(OnPause, onPause_)
TOOLKIT_TWEEN_CALLBACK(OnUpdate, onUpdate_)
TOOLKIT_TWEEN_CALLBACK(OnStepComplete, onStepComplete_)
TOOLKIT_TWEEN_CALLBACK(OnComplete, onComplete_)
TOOLKIT_TWEEN_CALLBACK(OnRewind, onRewind_)
TOOLKIT_TWEEN_CALLBACK(OnKill, onKill_)
#undef TOOLKIT_TWEEN_CALLBACK

void Tween::Play() {
    if (!active_ || playing_ || complete_)
        return;
    playing_ = true;
    Fire(onPlay_);
}

void Tween::Pause() {
    if (!active_ || !playing_)
        return;
    playing_ = false;
    Fire(onPause_);
}

void Tween::TogglePause() {
    if (playing_)
        Pause();
    else
        Play();
}

void Tween::Restart(bool includeDelay) {
    if (!active_)
        return;
    delayElapsed_ = includeDelay ? 0 : delay_;
    if (startedUp_)
        MoveTo(0, false);
    // Reset after MoveTo, because a tween of zero duration counts as complete even at position 0
    // and would otherwise not play again. startFired_ is left alone, so onStart_ fires once in a
    // tween's life.
    elapsed_ = 0;
    complete_ = false;
    playing_ = true;
    Fire(onPlay_);
}

void Tween::Rewind(bool includeDelay) {
    if (!active_)
        return;
    playing_ = false;
    delayElapsed_ = includeDelay ? 0 : delay_;
    if (startedUp_)
        MoveTo(0, false);
    elapsed_ = 0;
    complete_ = false;
    Fire(onRewind_);
}

void Tween::Goto(float position, bool andPlay) {
    if (!active_)
        return;
    delayElapsed_ = delay_;
    // A silent move to the end marks the tween complete but neither fires onComplete_ nor kills
    // it.
    MoveTo(std::max(0.0f, position), false);
    playing_ = andPlay && !complete_;
}

void Tween::Complete() {
    if (!active_ || loops_ < 0 || complete_)
        return;
    delayElapsed_ = delay_;
    MoveTo(Duration(true), true);
    playing_ = false;
}

void Tween::Kill(bool complete) {
    if (!active_)
        return;
    if (complete)
        Complete();
    if (!active_)
        return;  // completing killed it already
    // Cleared before the callback, so a Kill called from onKill_ returns at once.
    active_ = false;
    playing_ = false;
    Fire(onKill_);
}

double Tween::Duration(bool includeLoops) const {
    if (!includeLoops)
        return duration_;
    if (loops_ < 0)
        return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

double Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || duration_ <= 0)
        return elapsed_;
    // The subtraction below would give 0 at the end of the last loop. While running, 5 s into
    // loops of 2 s gives 5 - 2 * 2 = 1.
    if (complete_)
        return duration_;
    return elapsed_ - LoopAt(elapsed_) * duration_;
}

int Tween::CompletedLoops() const {
    return complete_ ? loops_ : LoopAt(elapsed_);
}

int Tween::LoopAt(double position) const {
    if (duration_ <= 0)
        return 0;
    // A position a rounding error short of a loop's end counts as that end, so
    // that frame steps summing to the duration complete the loop.
    return static_cast<int>(std::floor(position / duration_ + 1e-9));
}

void Tween::Advance(double seconds) {
    if (!active_ || !playing_)
        return;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += seconds;
        if (delayElapsed_ + 1e-9 < delay_)
            return;
        // Time left over from the delay goes to the timeline: with a delay of 0.5, 0.4 already
        // spent and a step of 0.25, the tween moves by 0.15.
        seconds = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    MoveTo(elapsed_ + seconds, true);
}

void Tween::EnsureStartedUp() {
    if (startedUp_)
        return;
    startedUp_ = true;
    Startup();
}

void Tween::MoveTo(double position, bool fireCallbacks) {
    if (TargetLost())
        return;
    // A callback may drop the last outside reference to this tween.
    auto keepAlive = shared_from_this();
    EnsureStartedUp();
    if (fireCallbacks && !startFired_) {
        startFired_ = true;
        Fire(onStart_);
        if (!active_)
            return;
    }
    const double full = Duration(true);
    // The loop counts before and after the move tell how many loop ends it passed. With loops of 1
    // s, going from 0.5 to 2.2 gives 0 and 2, so onStepComplete_ fires twice; a move backwards
    // fires none.
    const int loopBefore = complete_ ? std::max(loops_, 0) : LoopAt(elapsed_);
    elapsed_ = std::clamp(position, 0.0, full);
    const bool reachedEnd = loops_ >= 0 && elapsed_ + 1e-9 >= full;
    if (reachedEnd)
        elapsed_ = full;
    const int loopAfter = reachedEnd ? loops_ : LoopAt(elapsed_);
    const bool wasComplete = complete_;
    complete_ = reachedEnd;
    firing_ = fireCallbacks;
    ApplyCurrent();
    firing_ = false;
    if (!fireCallbacks || !active_)
        return;
    Fire(onUpdate_);
    for (int loop = loopBefore; loop < loopAfter && active_; ++loop)
        Fire(onStepComplete_);
    // wasComplete keeps a second move to the end from completing again, and complete_ is false
    // here if a callback above restarted the tween.
    if (reachedEnd && !wasComplete && active_ && complete_) {
        playing_ = false;
        Fire(onComplete_);
        // A nested tween stays alive so that its sequence can move it again, and a restart from
        // onComplete_ clears complete_ and so prevents the kill.
        if (autoKill_ && !nested_ && complete_)
            Kill();
    }
}

void Tween::MoveToWithDelay(double position, bool fireCallbacks) {
    // With a delay of 1, position 0.4 still lies in the delay, while 1.5 puts the timeline at 0.5.
    if (position < delay_) {
        delayElapsed_ = std::max(0.0, position);
        // Before its delay has passed a tween shows its start, once it has one.
        if (startedUp_)
            MoveTo(0, false);
        return;
    }
    delayElapsed_ = delay_;
    MoveTo(position - delay_, fireCallbacks);
}

void Tween::ResetToUnreached() {
    if (startedUp_ && !TargetLost())
        MoveTo(0, false);
    elapsed_ = 0;
    delayElapsed_ = 0;
    complete_ = false;
}

void Tween::ApplyCurrent() {
    int loop = 0;
    double inLoop = duration_;
    // At the very end LoopAt would name a loop past the last one, at progress 0. Using the last
    // loop at full length holds the end value; for two Yoyo loops that is loop 1 reversed, so
    // progress 0.
    if (complete_) {
        loop = std::max(0, loops_ - 1);
    } else if (duration_ > 0) {
        loop = LoopAt(elapsed_);
        inLoop = elapsed_ - loop * duration_;
    }
    // The clamp is needed because LoopAt rounds up just before a loop's end, which can leave
    // inLoop slightly negative. Zero duration goes straight to the end.
    float progress =
        duration_ > 0 ? static_cast<float>(std::clamp(inLoop / duration_, 0.0, 1.0)) : 1;
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1)
        progress = 1 - progress;
    ApplyProgress(EaseValue(ease_, progress, overshoot_, period_), loop);
}

void Tween::Fire(const std::function<void()>& callback) {
    if (!callback)
        return;
    // The callback may replace itself or kill the tween: call a copy.
    std::function<void()> call = callback;
    call();
}

}  // namespace toolkit
