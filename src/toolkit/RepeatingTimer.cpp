#include "toolkit/RepeatingTimer.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {
// Frame steps that add up to a loop's end count as reaching it.
constexpr double kEpsilon = 1e-9;
}  // namespace

RepeatingTimer::RepeatingTimer(double interval, int loops, Callback onLoopEnd, bool gameTime)
    : interval_(std::max(interval, 0.001)),
      loopCount_(std::max(loops, 1)),
      callback_(std::move(onLoopEnd)),
      gameTime_(gameTime) {}

void RepeatingTimer::AddLoops(int loops) {
    if (loops > 0 && !finished())
        loopCount_ += loops;
}

void RepeatingTimer::Advance(double seconds) {
    if (paused_ || finished() || stopped_ || OwnerGone() || seconds <= 0)
        return;
    elapsed_ += seconds;
    // A callback may pause, lengthen or remove the timer, or destroy its
    // owner: look again each loop.
    while (!finished() && !paused_ && !stopped_ && !OwnerGone() &&
           elapsed_ + kEpsilon >= (loopsDone_ + 1) * interval_) {
        ++loopsDone_;
        Fire();
    }
}

void RepeatingTimer::RemoveSpan(double seconds) {
    if (paused_ || finished() || stopped_ || OwnerGone() || seconds <= 0)
        return;
    const double inLoop = elapsed_ - loopsDone_ * interval_;
    const int wholeLoops = static_cast<int>(std::floor(seconds / interval_ + kEpsilon));
    const double rest = seconds - wholeLoops * interval_;
    elapsed_ += seconds;
    loopsDone_ += wholeLoops;
    if (loopsDone_ >= loopCount_) {
        loopsDone_ = loopCount_;
        Fire();
        return;
    }
    if (inLoop + rest + kEpsilon >= interval_) {
        ++loopsDone_;
        Fire();
    }
}

void RepeatingTimer::Fire() {
    const Callback call = callback_;
    call();
}

}  // namespace toolkit
