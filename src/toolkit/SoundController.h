#pragma once

#include <memory>
#include <string>

namespace toolkit {

// A sound that was asked to play: pause, resume, stop, mute, and what it is
// doing. Its progress follows the frame clock (real time), so it is the same
// in tests on a virtual clock as on a device; the mixer plays the audio.
class SoundController {
public:
    enum class State { Playing, Paused, Stopped };

    const std::string& clipName() const { return clipName_; }
    int audioSourceId() const { return sourceId_; }
    State state() const { return state_; }
    // Playing or paused: not yet finished or stopped.
    bool inUse() const { return state_ != State::Stopped; }
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isMuted() const { return muted_; }
    bool loop() const { return loop_; }
    float volume() const { return volume_; }
    double duration() const { return duration_; }
    // 0..1 through the clip (of the current pass, for a loop).
    float playProgress() const;

    void Pause();
    void Resume();
    void Stop();
    void Mute();
    void Unmute();
    void set_volume(float volume);

    // Made by the sound manager: on a mixer channel, or (streamed) on the
    // mixer's one music stream.
    SoundController(std::string clipName, int sourceId, int channel, double duration, float volume,
                    bool loop, bool streamed = false);

private:
    friend class SoundPlayer;
    void Advance(double seconds);
    void ApplyVolume();
    void LoseChannel() {
        channel_ = -1;
        streamed_ = false;
    }

    std::string clipName_;
    int sourceId_;
    int channel_;
    bool streamed_;
    double duration_;
    double elapsed_ = 0;
    float volume_;
    bool loop_;
    bool muted_ = false;
    State state_ = State::Playing;
};

using SoundControllerPtr = std::shared_ptr<SoundController>;

}  // namespace toolkit
