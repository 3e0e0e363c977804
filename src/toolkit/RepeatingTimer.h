#pragma once

#include <memory>

#include "engine/Event.h"
#include "engine/Object.h"

namespace toolkit {

class RepeatingTimer;
using TimerPtr = std::shared_ptr<RepeatingTimer>;

// A timer of `loopCount` loops of `interval` seconds that calls its callback
// at the end of every loop, on game time (scaled; stands still at time scale 0)
// or on real time. It runs once started on the TimerService and is dropped
// there after its last loop.
class RepeatingTimer {
public:
    using Callback = engine::Delegate<>;

    // At least one loop; an interval of no length counts as a millisecond.
    RepeatingTimer(double interval, int loops, Callback onLoopEnd, bool gameTime = true);

    double interval() const { return interval_; }
    int loopCount() const { return loopCount_; }
    int loopsDone() const { return loopsDone_; }
    int remainingLoops() const { return loopCount_ > loopsDone_ ? loopCount_ - loopsDone_ : 0; }
    // Seconds to the end of the last loop; 0 or less once it has passed.
    double remainingTime() const { return loopCount_ * interval_ - elapsed_; }
    // Running time since the start, paused time left out, removed spans added.
    double elapsed() const { return elapsed_; }
    bool paused() const { return paused_; }
    void set_paused(bool paused) { paused_ = paused; }
    bool usesGameTime() const { return gameTime_; }
    bool finished() const { return loopsDone_ >= loopCount_; }
    const Callback& callback() const { return callback_; }

    // Lengthens the timer by whole loops.
    void AddLoops(int loops);

private:
    friend class TimerService;

    // Moves on by a frame's seconds, calling back for every loop that ends.
    void Advance(double seconds);
    // Takes `seconds` off the time left: the skipped loops count as done
    // without calling back; the callback runs once when the span reaches the
    // end, or when its fractional rest completes the loop under way.
    void RemoveSpan(double seconds);
    void Fire();
    // True once the scene object that owns the timer has been destroyed.
    bool OwnerGone() const { return hasOwner_ && !owner_; }

    double interval_;
    int loopCount_;
    Callback callback_;
    bool gameTime_;
    double elapsed_ = 0;
    int loopsDone_ = 0;
    bool paused_ = false;
    bool stopped_ = false;  // removed from the service or replaced there
    engine::Ref<engine::Object> owner_;
    bool hasOwner_ = false;
};

}  // namespace toolkit
