#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "toolkit/Skeleton.h"
#include "toolkit/SkeletonData.h"
#include "toolkit/TrackEntry.h"

namespace toolkit {

// Plays a skeleton's animations on numbered tracks. Each track has the entry
// that plays now and the entries queued behind it; a queued entry starts when
// the one before it completes (its end, or the end of the loop cycle it is
// in), after its own delay. A one-shot entry that nothing follows holds its
// last pose. Every notification (start, complete, named event) fires from
// Update, on the entry first and then on the state.
//
// The empty animation hands a track back to the setup pose: it holds the
// setup pose for its mix time, then the track is empty (or goes on with what
// was queued behind). It raises no notifications.
class AnimationState {
public:
    explicit AnimationState(SkeletonDataPtr data);

    const SkeletonData& data() const { return *data_; }

    // The mix duration that new entries get; the data's defaultMix at first.
    float defaultMix() const { return defaultMix_; }
    void set_defaultMix(float seconds) { defaultMix_ = seconds; }

    // Replaces what the track plays and drops its queue; the new entry starts
    // on the next update. Null (with an error line, the track unchanged) for
    // an animation the data does not have.
    TrackEntryPtr SetAnimation(int track, const std::string& name, bool loop);
    // Queues an animation behind the track's entries; on an empty track it
    // plays at once, after the delay.
    TrackEntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay);
    // Replaces what the track plays by the empty animation. With a mix of 0
    // or less the track is emptied at once and no entry is returned.
    TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
    // Empties a track at once, queue included. Nothing is notified.
    void ClearTrack(int track);
    void ClearTracks();

    // What the track plays now (possibly still waiting out its delay), or null.
    TrackEntryPtr GetCurrent(int track) const;

    // Moves every track on by seconds, raising the notifications on the way.
    void Update(float delta);
    // Poses the skeleton as the tracks stand now.
    void Apply(Skeleton& skeleton) const;

    engine::Event<TrackEntry*> Start;
    engine::Event<TrackEntry*> Complete;
    engine::Event<TrackEntry*, const std::string&> Event;

private:
    struct Track {
        TrackEntryPtr current;
        std::deque<TrackEntryPtr> queue;
    };

    Track* TrackAt(int index);
    TrackEntryPtr NewEntry(int track, const std::string& name, bool loop);
    void UpdateTrack(int index, float delta);
    // Plays the entry on by up to remaining seconds, to the end of its cycle
    // at most; remaining keeps what is left. False when the time is used up.
    bool Step(int index, const TrackEntryPtr& entry, float& remaining);
    // True when a handler replaced the entry, with the event's time in stoppedAt.
    bool FireEvents(const TrackEntryPtr& entry, float from, float to, bool throughEnd,
                    float& stoppedAt);
    void NextEntry(int index);

    SkeletonDataPtr data_;
    float defaultMix_ = 0;
    std::vector<Track> tracks_;
};

}  // namespace toolkit
