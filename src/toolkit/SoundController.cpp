/*
 * Keeps one sound's state, clock and volume, and passes each change on to the mixer while the
 * sound holds a channel or the music stream. Progress comes from the seconds given to Advance, not
 * from the mixer, so a controller with neither output still runs its course. Stop is final, since
 * Resume acts only on a paused sound.
 */
#include "toolkit/SoundController.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace toolkit {

SoundController::SoundController(std::string clipName, int sourceId, int channel, double duration,
                                 float volume, bool loop, bool streamed)
    : clipName_(std::move(clipName)),
      sourceId_(sourceId),
      channel_(channel),
      streamed_(streamed),
      duration_(duration),
      volume_(volume),
      loop_(loop) {
    ApplyVolume();
}

float SoundController::playProgress() const {
    if (duration_ <= 0)
        return state_ == State::Stopped ? 1.0f : 0.0f;
    // A loop wraps: 7 s into a 3 s clip is position 1, about 0.33. A one-shot is held at its
    // length, so it ends at 1.
    const double position = loop_ ? std::fmod(elapsed_, duration_) : std::min(elapsed_, duration_);
    return static_cast<float>(position / duration_);
}

void SoundController::Pause() {
    if (state_ != State::Playing)
        return;
    state_ = State::Paused;
    if (channel_ >= 0)
        Mix_Pause(channel_);
    if (streamed_)
        Mix_PauseMusic();
}

void SoundController::Resume() {
    if (state_ != State::Paused)
        return;
    state_ = State::Playing;
    if (channel_ >= 0)
        Mix_Resume(channel_);
    if (streamed_)
        Mix_ResumeMusic();
}

void SoundController::Stop() {
    if (state_ == State::Stopped)
        return;
    state_ = State::Stopped;
    if (channel_ >= 0)
        Mix_HaltChannel(channel_);
    if (streamed_)
        Mix_HaltMusic();
    // Letting go of both outputs keeps later volume changes away from whichever sound gets the
    // channel or stream next.
    channel_ = -1;
    streamed_ = false;
}

void SoundController::Mute() {
    muted_ = true;
    ApplyVolume();
}

void SoundController::Unmute() {
    muted_ = false;
    ApplyVolume();
}

void SoundController::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void SoundController::ApplyVolume() {
    // Muting leaves volume_ alone, so Unmute brings back the latest value, even one set while
    // muted. A volume of 0.5 becomes 64 of the mixer's 128.
    const int volume = muted_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
    if (channel_ >= 0)
        Mix_Volume(channel_, volume);
    if (streamed_)
        Mix_VolumeMusic(volume);
}

void SoundController::Advance(double seconds) {
    if (state_ != State::Playing)
        return;
    elapsed_ += seconds;
    // A one-shot of length 0 stops at its first Advance; a loop ends only through Stop.
    if (!loop_ && elapsed_ >= duration_)
        Stop();
}

}  // namespace toolkit
