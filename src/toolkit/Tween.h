#pragma once

#include <functional>
#include <memory>

#include "engine/Object.h"
#include "toolkit/Ease.h"

namespace toolkit {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// How a tween with more than one loop goes on after each loop: from its start
// again, back and forth, or onwards from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// A timeline driven by the frame clock: an optional start delay, then `loops`
// loops of `duration` seconds (-1 loops: without end), each mapping its linear
// progress through the ease to what the tween changes. The plain Tween changes
// nothing (delayed calls and intervals); Tweener<T> changes a value through a
// getter and a setter; Sequence runs other tweens on one timeline.
//
// A tween is made playing by the factory (Tweens), advances from the next
// frame on, and is forgotten by the runner once it is killed, which happens
// when it completes unless auto-kill is off. A tween with a target stops, with
// no further setter or callback, as soon as the target is destroyed. Holding a
// TweenPtr to a killed tween is safe: its controls then do nothing.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Settings; each returns the tween so that settings can be chained.
    TweenPtr SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr SetDelay(float seconds);
    // True: the tween runs on real time and ignores the time scale.
    TweenPtr SetUpdate(bool ignoreTimeScale);
    // Off: the tween stays alive (and can be restarted) after it completes.
    TweenPtr SetAutoKill(bool autoKill);
    TweenPtr SetTarget(engine::Object* target);

    TweenPtr OnStart(std::function<void()> callback);  // first time it moves, after the delay
    TweenPtr OnPlay(std::function<void()> callback);
    TweenPtr OnPause(std::function<void()> callback);
    TweenPtr OnUpdate(std::function<void()> callback);
    TweenPtr OnStepComplete(std::function<void()> callback);  // at the end of every loop
    TweenPtr OnComplete(std::function<void()> callback);
    TweenPtr OnRewind(std::function<void()> callback);
    TweenPtr OnKill(std::function<void()> callback);

    // Controls.
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start (before the delay, unless includeDelay is false) and playing.
    void Restart(bool includeDelay = true);
    // Back to the start values and paused.
    void Rewind(bool includeDelay = true);
    // Jumps to `position` seconds of the timeline (loops included, delay not),
    // without callbacks; then plays or pauses.
    void Goto(float position, bool andPlay = false);
    // Jumps to the end and completes. A tween without end is left running.
    void Complete();
    // Stops the tween where it stands (or completes it first) and forgets it.
    void Kill(bool complete = false);

    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_; }
    bool IsComplete() const { return complete_; }
    // Seconds of one loop, or of all loops (infinity without end), delay excluded.
    double Duration(bool includeLoops = true) const;
    // Seconds played of the current loop, or of all loops.
    double Elapsed(bool includeLoops = true) const;
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    int CompletedLoops() const;
    Ease ease() const { return ease_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    // The target, or null when there is none or it has been destroyed.
    engine::Object* target() const { return target_.get(); }
    // The target's identity for kill-by-target, valid also after its destruction.
    const engine::Object* targetKey() const { return targetKey_; }
    bool IsNested() const { return nested_; }

    // The ease that a new tween gets unless told otherwise.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

protected:
    Tween();

    // Reads what the tween starts from; called once, when the tween first moves.
    virtual void Startup() {}
    // Puts the tween's value where `eased` progress of loop `loop` puts it.
    virtual void ApplyProgress(float /*eased*/, int /*loop*/) {}
    void set_duration(double seconds) { duration_ = seconds; }
    bool startedUp() const { return startedUp_; }
    // True while the current move fires callbacks (not for Goto, Rewind, Restart).
    bool firingCallbacks() const { return firing_; }
    bool TargetLost() const { return targetKey_ != nullptr && !target_; }

private:
    friend class TweenManager;
    friend class Sequence;

    // The runner's step: spends the delay first, then moves the timeline.
    void Advance(double seconds);
    // Moves the timeline (delay excluded) to `position`, applying the value
    // and, when fireCallbacks is set, the start, update, loop and complete
    // callbacks that the move passes.
    void MoveTo(double position, bool fireCallbacks);
    // Sets the timeline's position as a sequence sees it: delay included.
    void MoveToWithDelay(double position, bool fireCallbacks);
    void ApplyCurrent();
    void EnsureStartedUp();
    // Back to before the start, as a sequence that moves back past it sees it.
    void ResetToUnreached();
    int LoopAt(double position) const;
    void Fire(const std::function<void()>& callback);

    double duration_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    float overshoot_ = kDefaultOvershoot;
    float period_ = 0;
    bool ignoreTimeScale_ = false;
    bool autoKill_ = true;
    engine::Ref<engine::Object> target_;
    const engine::Object* targetKey_ = nullptr;

    double delayElapsed_ = 0;
    double elapsed_ = 0;
    bool active_ = true;
    bool playing_ = true;
    bool complete_ = false;
    bool startedUp_ = false;
    bool startFired_ = false;
    bool nested_ = false;
    bool firing_ = false;

    std::function<void()> onStart_, onPlay_, onPause_, onUpdate_, onStepComplete_, onComplete_,
        onRewind_, onKill_;
};

}  // namespace toolkit
