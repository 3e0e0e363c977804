/*
 * Builds a timeline of tweens and plays it by turning the sequence's progress into a time and
 * moving the children to where that time puts them. Tweens and callbacks enter through Place,
 * which keeps children_ sorted by start and stretches the duration to cover the newcomer; tweens
 * handed in by a caller must pass Adopt first. During play ApplyProgress deals with the change
 * from one loop to another and MoveChildren walks the children, with time_ and loop_ holding where
 * the last step ended.
 */
#include "toolkit/Sequence.h"

#include <algorithm>

#include "engine/Debug.h"

namespace toolkit {

Sequence::Sequence() {
    ease_ = Ease::Linear;
}

SequencePtr Sequence::Append(const TweenPtr& tween) {
    if (Adopt(tween))
        Place(Duration(false), tween);
    return Self();
}

SequencePtr Sequence::Insert(double atSeconds, const TweenPtr& tween) {
    if (Adopt(tween))
        Place(std::max(0.0, atSeconds), tween);
    return Self();
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
    // Callbacks set lastStart_ too, but intervals do not: after a tween appended at 0 and then an
    // interval, Join still starts at 0.
    if (Adopt(tween))
        Place(lastStart_, tween);
    return Self();
}

SequencePtr Sequence::AppendInterval(double seconds) {
    set_duration(Duration(false) + std::max(0.0, seconds));
    return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(Duration(false), std::move(callback));
}

SequencePtr Sequence::InsertCallback(double atSeconds, std::function<void()> callback) {
    // A callback is an empty tween of no length that completes when reached.
    struct Mark : Tween {};
    auto mark = std::make_shared<Mark>();
    mark->OnComplete(std::move(callback));
    mark->nested_ = true;
    Place(std::max(0.0, atSeconds), mark);
    return Self();
}

bool Sequence::Adopt(const TweenPtr& tween) {
    if (!tween || !tween->IsActive() || tween->nested_ || tween.get() == this) {
        engine::Debug::LogWarning("Sequence: a killed, nested or own tween cannot be placed");
        return false;
    }
    // From now on the runner leaves the tween to the sequence.
    tween->nested_ = true;
    tween->playing_ = true;
    if (tween->loops_ < 0)
        tween->loops_ = 1;
    return true;
}

void Sequence::Place(double start, const TweenPtr& tween) {
    // upper_bound puts the newcomer behind children with the same start, so on the way forward
    // those at one time run in the order they were placed.
    auto at = std::upper_bound(children_.begin(), children_.end(), start,
                               [](double s, const Child& c) { return s < c.start; });
    children_.insert(at, Child{start, tween});
    lastStart_ = start;
    set_duration(std::max(Duration(false), start + ChildSpan(*tween)));
}

double Sequence::ChildSpan(const Tween& tween) {
    // With a delay of 0.5, a duration of 1 and 3 loops the span is 3.5 seconds.
    const int loops = tween.Loops() < 0 ? 1 : tween.Loops();
    return tween.Delay() + tween.Duration(false) * loops;
}

void Sequence::ApplyProgress(float eased, int loop) {
    const double length = Duration(false);
    const double time = static_cast<double>(eased) * length;
    const bool fire = firingCallbacks();
    if (loop > loop_) {
        // The last pass ended: finish it at its turning point, then, unless
        // going back and forth, put every tween back before its start.
        const bool passWentBack = loopType() == LoopType::Yoyo && loop_ % 2 == 1;
        // With a length of 2, a step from 1.9 to 0.1 of the next loop first moves to 2, so tweens
        // ending in between still reach their end.
        MoveChildren(passWentBack ? 0 : length, fire);
        if (loopType() != LoopType::Yoyo) {
            for (auto it = children_.rbegin(); it != children_.rend(); ++it)
                it->tween->ResetToUnreached();
            // Without this the next move would count as going back and fire no callbacks.
            time_ = 0;
        }
    } else if (loop < loop_) {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it)
            it->tween->ResetToUnreached();
        time_ = 0;
    }
    loop_ = loop;
    MoveChildren(time, fire);
}

void Sequence::MoveChildren(double time, bool fireCallbacks) {
    const bool forward = time >= time_;
    time_ = time;
    auto move = [&](Child& child) {
        Tween& tween = *child.tween;
        const double local = time - child.start;
        if (local < 0) {
            // Stepping back from 2.5 to 1.5 gives a child starting at 2 a local time of -0.5, so
            // it is reset if it had begun.
            if (!forward && (tween.startedUp_ || tween.complete_))
                tween.ResetToUnreached();
            return;
        }
        // A finished tween that stays finished needs no work.
        if (forward && tween.complete_ && local >= ChildSpan(tween))
            return;
        tween.MoveToWithDelay(local, fireCallbacks && forward);
    };
    // Callbacks may add to the sequence: walk by index over what exists now.
    const std::size_t count = children_.size();
    if (forward) {
        for (std::size_t i = 0; i < count; ++i)
            move(children_[i]);
    } else {
        for (std::size_t i = count; i-- > 0;)
            move(children_[i]);
    }
}

}  // namespace toolkit
