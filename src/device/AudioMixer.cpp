/*
 * Fades group volumes between named snapshots. TransitionTo records the starting volumes and
 * registers one frame-start ticker, whose Advance calls interpolate each group and announce
 * changes through SetVolume until no time remains. The ticker holds the mixer weakly, and
 * StopTicking removes it at the end of the fade or on destruction.
 */
#include "device/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace device {

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
    return std::make_shared<AudioMixer>();
}

AudioMixer::~AudioMixer() {
    StopTicking();
}

void AudioMixer::DefineSnapshot(std::string name, GroupVolumes volumesDb) {
    snapshots_[std::move(name)] = std::move(volumesDb);
}

bool AudioMixer::HasSnapshot(std::string_view name) const {
    return snapshots_.contains(name);
}

float AudioMixer::GetVolumeDb(std::string_view group) const {
    auto it = current_.find(group);
    return it != current_.end() ? it->second : 0.0f;
}

float AudioMixer::GetVolumeLinear(std::string_view group) const {
    const float db = GetVolumeDb(group);
    if (db <= kSilentDb)
        return 0.0f;
    // Twenty dB is a factor of ten in amplitude: -20 dB gives 0.1 and -6 dB about 0.5. Values
    // above 0 dB are capped at 1.
    return std::min(1.0f, std::pow(10.0f, db / 20.0f));
}

bool AudioMixer::TransitionTo(std::string_view snapshot, double seconds) {
    auto it = snapshots_.find(snapshot);
    if (it == snapshots_.end()) {
        engine::Debug::LogError("Audio mixer has no snapshot " + std::string(snapshot));
        return false;
    }
    transitions_.push_back({std::string(snapshot), seconds});
    target_ = it->first;
    // Starting from the current volumes lets a new transition take over in the middle of another
    // without a jump.
    from_ = current_;
    // A group with no volume yet starts at 0 dB, as GetVolumeDb reports it; Advance relies on
    // every target group having an entry in from_.
    for (const auto& [group, db] : it->second)
        if (!from_.contains(group))
            from_[group] = 0.0f;
    duration_ = std::max(0.0, seconds);
    remaining_ = duration_;
    // A zero or negative duration is applied at once, without needing a world or a ticker.
    if (remaining_ <= 0) {
        Advance(0);
        return true;
    }
    engine::World* world = engine::World::Current();
    if (world != nullptr && tickingWorld_ == nullptr) {
        std::weak_ptr<AudioMixer> self = weak_from_this();
        tickingWorld_ = world;
        tickerId_ = world->AddTicker(engine::World::Phase::FrameStart, [self] {
            if (auto mixer = self.lock())
                mixer->Advance(engine::Time::unscaledDeltaTime());
        });
    }
    return true;
}

void AudioMixer::Advance(double seconds) {
    remaining_ = std::max(0.0, remaining_ - seconds);
    // Fading from 0 to -80 dB over 2 s, after 0.5 s remaining_ is 1.5, progress 0.25 and the
    // volume -20 dB. Groups the snapshot doesn't name keep their volume.
    const double progress = duration_ > 0 ? 1.0 - remaining_ / duration_ : 1.0;
    for (const auto& [group, targetDb] : snapshots_.at(target_)) {
        const float start = from_.at(group);
        SetVolume(group, static_cast<float>(start + (targetDb - start) * progress));
    }
    if (remaining_ <= 0)
        StopTicking();
}

void AudioMixer::SetVolume(const std::string& group, float db) {
    auto it = current_.find(group);
    if (it != current_.end() && it->second == db)
        return;
    current_[group] = db;
    OnGroupVolumeChanged(group, GetVolumeLinear(group));
}

void AudioMixer::StopTicking() {
    // The stored world is dereferenced only while it is still the current one, since it may have
    // been destroyed in the meantime.
    if (tickingWorld_ != nullptr && engine::World::Current() == tickingWorld_)
        tickingWorld_->RemoveTicker(tickerId_);
    tickingWorld_ = nullptr;
}

}  // namespace device
