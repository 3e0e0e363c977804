/*
 * Plays skeleton animations on numbered tracks, each with one current entry and a queue of entries
 * to follow. Update spends the frame's time on one track after another: an entry first waits out
 * its delay, then starts, fires its events and completes, and time left over passes to the next
 * cycle or queued entry. Handlers run in the middle of this and may change the tracks, so the code
 * looks the track up again or compares its current entry afterwards. Apply only reads the result
 * and writes bone offsets into a skeleton, so it belongs after Update.
 */
#include "toolkit/AnimationState.h"

#include <algorithm>
#include "engine/Debug.h"

namespace toolkit {

namespace {

// A loop of a very short animation over a long frame would spin here; no
// frame needs more cycles than this.
constexpr int kMaxStepsPerUpdate = 10000;

// Interpolates linearly between the two keys around the time; the keys must be in ascending time
// order. Before the first key and after the last, the nearest key's offset holds. With keys at 1
// and 3, time 1.5 gives t = 0.25, a quarter of the way.
engine::Vector2 Sample(const std::vector<SkeletonData::Key>& keys, float time) {
    if (keys.empty())
        return {};
    if (time <= keys.front().time)
        return keys.front().offset;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const SkeletonData::Key& a = keys[i - 1];
        const SkeletonData::Key& b = keys[i];
        if (time < b.time) {
            const float span = b.time - a.time;
            const float t = span > 0 ? (time - a.time) / span : 1;
            return a.offset + (b.offset - a.offset) * t;
        }
    }
    return keys.back().offset;
}

}  // namespace

// The data must not be null. The default mix is read through data_ because the parameter has been
// moved from, so data_ has to be declared before defaultMix_.
AnimationState::AnimationState(SkeletonDataPtr data)
    : data_(std::move(data)), defaultMix_(data_->defaultMix) {}

// Grows the track list on demand. The pointer holds only until the list is resized or cleared, so
// don't keep it across a handler call.
AnimationState::Track* AnimationState::TrackAt(int index) {
    if (index < 0)
        return nullptr;
    if (static_cast<std::size_t>(index) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(index) + 1);
    return &tracks_[static_cast<std::size_t>(index)];
}

TrackEntryPtr AnimationState::NewEntry(int track, const std::string& name, bool loop) {
    const SkeletonData::Animation* animation = data_->FindAnimation(name);
    if (animation == nullptr) {
        engine::Debug::LogError("Animation not found: " + name);
        return nullptr;
    }
    if (track < 0) {
        engine::Debug::LogError("No track " + std::to_string(track) + " for " + name);
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = animation;
    entry->trackIndex_ = track;
    entry->loop = loop;
    entry->mixDuration = defaultMix_;
    return entry;
}

// The entry is created first, so an unknown name or negative track leaves the running animation
// and its queue untouched.
TrackEntryPtr AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    TrackEntryPtr entry = NewEntry(track, name, loop);
    if (!entry)
        return nullptr;
    Track* t = TrackAt(track);
    t->queue.clear();
    t->current = entry;
    return entry;
}

// On an idle track the entry becomes current at once but still waits out its delay. A queued
// entry's delay counts from the moment it becomes current, not from this call.
TrackEntryPtr AnimationState::AddAnimation(int track, const std::string& name, bool loop,
                                           float delay) {
    TrackEntryPtr entry = NewEntry(track, name, loop);
    if (!entry)
        return nullptr;
    entry->delay = std::max(0.0f, delay);
    Track* t = TrackAt(track);
    if (t->current)
        t->queue.push_back(entry);
    else
        t->current = entry;
    return entry;
}

// Occupies the track for mixDuration without posing any bones, then lets the queue go on. A
// duration of zero or less empties the track at once and returns null.
TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    Track* t = TrackAt(track);
    if (t == nullptr)
        return nullptr;
    t->queue.clear();
    if (mixDuration <= 0) {
        t->current.reset();
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex_ = track;
    entry->mixDuration = mixDuration;
    t->current = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size())
        return;
    tracks_[static_cast<std::size_t>(track)] = Track{};
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size())
        return nullptr;
    return tracks_[static_cast<std::size_t>(track)].current;
}

void AnimationState::Update(float delta) {
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        UpdateTrack(static_cast<int>(i), std::max(0.0f, delta));
}

void AnimationState::NextEntry(int index) {
    Track& track = tracks_[static_cast<std::size_t>(index)];
    if (track.queue.empty()) {
        track.current.reset();
        return;
    }
    track.current = track.queue.front();
    track.queue.pop_front();
}

void AnimationState::UpdateTrack(int index, float delta) {
    float remaining = delta;
    for (int steps = 0; steps < kMaxStepsPerUpdate; ++steps) {
        // Handlers may change the tracks; look the track up again each time.
        if (static_cast<std::size_t>(index) >= tracks_.size())
            return;
        // The copied pointer keeps the entry alive while its own handlers replace it on the track.
        TrackEntryPtr entry = tracks_[static_cast<std::size_t>(index)].current;
        if (!entry)
            return;
        if (!entry->started_) {
            const float wait = entry->delay - entry->waited_;
            if (wait > remaining) {
                entry->waited_ += remaining;
                return;
            }
            // Only the unwaited part of the delay is charged: with delay 0.5, 0.4 already waited
            // and a frame of 0.3, the animation starts with 0.2 left to play.
            remaining -= std::max(0.0f, wait);
            entry->waited_ = entry->delay;
            entry->started_ = true;
            if (!entry->IsEmpty()) {
                entry->Start.Invoke(entry.get());
                Start.Invoke(entry.get());
            }
            continue;  // the handlers may have replaced it
        }
        if (entry->IsEmpty()) {
            const float left = entry->mixDuration - entry->trackTime_;
            if (left > remaining) {
                entry->trackTime_ += remaining;
                return;
            }
            entry->trackTime_ = entry->mixDuration;
            remaining -= left;
            NextEntry(index);
            continue;
        }
        if (!Step(index, entry, remaining))
            return;
    }
}

// Plays at most up to the end of the current cycle and leaves the unspent time in remaining. True
// tells UpdateTrack to look at the track again, false that it is done for this frame.
bool AnimationState::Step(int index, const TrackEntryPtr& entry, float& remaining) {
    Track& track = tracks_[static_cast<std::size_t>(index)];
    const float length = entry->duration();
    // A loop of zero length would never use up time, so it is treated as a one-shot.
    const bool loops = entry->loop && length > 0;
    if (entry->completedOnce_ && !loops) {
        // A finished one-shot holds its pose until something follows it.
        if (!track.queue.empty()) {
            NextEntry(index);
            return true;
        }
        entry->trackTime_ += remaining;
        remaining = 0;
        return false;
    }
    const float from = entry->trackTime_;
    const float cycleStart = static_cast<float>(entry->cycles_) * length;
    const float cycleEnd = cycleStart + length;
    const float to = from + remaining;
    // Stopping at the cycle's end lets each cycle fire its own events. For a loop of length 1 at
    // time 0.9, a frame of 0.3 plays to 1, completes, and leaves 0.2 for the next cycle.
    const float stepEnd = std::min(to, cycleEnd);
    const bool reachedEnd = stepEnd >= cycleEnd;
    entry->trackTime_ = stepEnd;
    float stoppedAt = 0;
    if (FireEvents(entry, from - cycleStart, stepEnd - cycleStart, reachedEnd, stoppedAt)) {
        // A handler put something else on the track: it gets the rest of the time.
        remaining = to - (cycleStart + stoppedAt);
        return true;
    }
    if (!reachedEnd) {
        remaining = 0;
        return false;
    }
    remaining = to - cycleEnd;
    entry->completedOnce_ = true;
    ++entry->cycles_;
    entry->Complete.Invoke(entry.get());
    Complete.Invoke(entry.get());
    Track& after = tracks_[static_cast<std::size_t>(index)];
    if (after.current != entry)
        return true;  // a handler put something else on the track
    // A queued entry also ends a loop, but only here, at the end of a cycle.
    if (!after.queue.empty()) {
        NextEntry(index);
        return true;
    }
    if (!entry->loop || length <= 0) {
        entry->trackTime_ += remaining;
        remaining = 0;
        return false;
    }
    return remaining > 0;
}

bool AnimationState::FireEvents(const TrackEntryPtr& entry, float from, float to, bool throughEnd,
                                float& stoppedAt) {
    for (const SkeletonData::EventKey& key : entry->animation()->events) {
        // The range excludes its end, so a key exactly on a frame boundary fires once, in the
        // following step. At the cycle's end no such step follows in that cycle, so the end is
        // included.
        const bool inside = key.time >= from && (key.time < to || (throughEnd && key.time <= to));
        if (!inside)
            continue;
        entry->Event.Invoke(entry.get(), key.name);
        Event.Invoke(entry.get(), key.name);
        if (GetCurrent(entry->trackIndex()) != entry) {
            stoppedAt = key.time;  // replaced: the rest of its events never come
            return true;
        }
    }
    return false;
}

// Starts from the setup pose, so bones that no started animation moves return to it, also while an
// entry is still waiting for its delay. Tracks are applied in ascending order.
void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetBonesToSetupPose();
    for (const Track& track : tracks_) {
        const TrackEntryPtr& entry = track.current;
        if (!entry || !entry->started() || entry->IsEmpty())
            continue;
        const float time = entry->animationTime();
        for (const SkeletonData::BoneTimeline& timeline : entry->animation()->bones)
            skeleton.SetBoneOffset(timeline.bone, Sample(timeline.keys, time));
    }
}

}  // namespace toolkit
