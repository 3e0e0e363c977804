#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace engine {
class World;
}

namespace device {

// The game's audio mixer: named groups ("Music", "SFX") whose volumes (in dB)
// move together between named snapshots. A transition moves every group
// linearly in dB from where it is to the snapshot's value over the given
// seconds of real time, so it also completes while the game clock is paused.
// The sound output listens to OnGroupVolumeChanged; tests read transitions().
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kSilentDb = -80.0f;

    static std::shared_ptr<AudioMixer> CreateDefault();
    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    using GroupVolumes = std::map<std::string, float, std::less<>>;
    void DefineSnapshot(std::string name, GroupVolumes volumesDb);
    bool HasSnapshot(std::string_view name) const;

    // False (and an error line) for a snapshot the mixer does not have.
    bool TransitionTo(std::string_view snapshot, double seconds);

    // The snapshot of the last transition, reached or still on its way.
    const std::string& targetSnapshot() const { return target_; }
    bool inTransition() const { return remaining_ > 0; }
    float GetVolumeDb(std::string_view group) const;
    // 0 at kSilentDb and below, 1 at 0 dB.
    float GetVolumeLinear(std::string_view group) const;

    struct Transition {
        std::string snapshot;
        double seconds;
    };
    const std::vector<Transition>& transitions() const { return transitions_; }

    // (group, linear volume), raised whenever a group's volume changes.
    engine::Event<const std::string&, float> OnGroupVolumeChanged;

private:
    void Advance(double seconds);
    void SetVolume(const std::string& group, float db);
    void StopTicking();

    std::map<std::string, GroupVolumes, std::less<>> snapshots_;
    GroupVolumes current_;
    GroupVolumes from_;
    std::string target_;
    double duration_ = 0;
    double remaining_ = 0;
    std::vector<Transition> transitions_;
    engine::World* tickingWorld_ = nullptr;
    int tickerId_ = 0;
};

}  // namespace device
