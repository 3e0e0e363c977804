#pragma once

#include <string>

namespace device {

// One playing sound as the sound manager hands it out. Once stopped it is no
// longer in use and is not played again; the next play makes a new one.
class SoundController {
public:
    virtual ~SoundController() = default;

    virtual bool inUse() const = 0;
    virtual bool isPaused() const = 0;
    virtual bool isMuted() const = 0;
    // 0 at the start of the clip, 1 at its end.
    virtual float playProgress() const = 0;
    virtual std::string clipName() const = 0;
    // Names the output the sound plays on, for logs.
    virtual std::string audioSource() const = 0;

    // Resumes a paused sound.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Stops and releases the sound.
    virtual void Stop() = 0;
};

}  // namespace device
