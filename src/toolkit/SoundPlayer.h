#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/SoundController.h"

struct Mix_Chunk;

namespace toolkit {

// The per-world side of the sound manager: the controllers it has handed
// out, advanced once a frame on real time. The SDL mixer behind it opens once
// for the process; when no audio device opens (a machine without sound), the
// sounds still run their course on the clock, silently.
class SoundPlayer {
public:
    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    ~SoundPlayer();

    // Null when the file cannot be read.
    SoundControllerPtr Play(const std::string& file, float volume, bool loop);
    void StopAll();
    void PauseAll();
    void ResumeAll();
    std::vector<SoundControllerPtr> controllers() const { return controllers_; }

    void Update();

    static bool mixerOpen();

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        double duration = 0;
    };
    std::optional<Clip> Load(const std::string& file);
    // A looping sound (the background music) is streamed from its file,
    // decoded a little at a time, rather than held decoded whole.
    SoundControllerPtr PlayStreamed(const std::string& file, float volume);
    SoundControllerPtr Track(SoundControllerPtr controller);

    std::vector<SoundControllerPtr> controllers_;
    std::map<int, std::weak_ptr<SoundController>> channelOwners_;
    std::weak_ptr<SoundController> streamOwner_;
    int nextSourceId_ = 1;
};

}  // namespace toolkit
