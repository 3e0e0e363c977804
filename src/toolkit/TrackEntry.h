#pragma once

#include <memory>
#include <string>

#include "engine/Event.h"
#include "toolkit/SkeletonData.h"

namespace toolkit {

// One animation placed on a track of an AnimationState: playing now or
// waiting behind the one that plays. Its notifications fire as well as the
// state's own, entry first.
class TrackEntry {
public:
    // Null for the empty animation.
    const SkeletonData::Animation* animation() const { return animation_; }
    bool IsEmpty() const { return animation_ == nullptr; }
    // The animation's name; "<empty>" for the empty animation.
    const std::string& name() const;
    // The animation's length in seconds (0 for the empty animation).
    float duration() const { return animation_ != nullptr ? animation_->duration : 0; }
    int trackIndex() const { return trackIndex_; }

    // Looping entries start over at their end and complete once per cycle.
    bool loop = false;
    // Seconds over which this entry takes over from the one before it. Our
    // poses switch at once; the value is kept for the owners that time by it.
    float mixDuration = 0;
    // Seconds between the end of the entry before and this one's start.
    float delay = 0;

    // Seconds played since it started.
    float trackTime() const { return trackTime_; }
    // Where in the animation it stands now (wrapped for loops, held at the
    // end once a one-shot entry has completed).
    float animationTime() const;
    bool started() const { return started_; }

    engine::Event<TrackEntry*> Start;
    engine::Event<TrackEntry*> Complete;
    engine::Event<TrackEntry*, const std::string&> Event;

private:
    friend class AnimationState;

    const SkeletonData::Animation* animation_ = nullptr;
    int trackIndex_ = 0;
    float trackTime_ = 0;
    float waited_ = 0;  // of its delay
    bool started_ = false;
    bool completedOnce_ = false;
    int cycles_ = 0;  // cycles completed
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

}  // namespace toolkit
