#pragma once

#include <string>
#include <vector>

#include "device/SoundPlayer.h"

namespace device {

// A sound player that plays nothing and records every call, for tests and for
// a client without audio output.
class RecordingSoundPlayer : public SoundPlayer {
public:
    class Controller : public SoundController {
    public:
        Controller(std::string clip, int source, std::vector<std::string>& calls);
        bool inUse() const override { return inUse_; }
        bool isPaused() const override { return paused_; }
        bool isMuted() const override { return false; }
        float playProgress() const override { return 0.0f; }
        std::string clipName() const override { return clip_; }
        std::string audioSource() const override;
        void Play() override;
        void Pause() override;
        void Stop() override;

    private:
        std::string clip_;
        int source_;
        std::vector<std::string>& calls_;
        bool inUse_ = true;
        bool paused_ = false;
    };

    std::shared_ptr<SoundController> Play(std::string_view database,
                                          std::string_view sound) override;

    // Every call in order: "play Music/Moon Drops", "pause Moon Drops",
    // "resume Moon Drops", "stop Moon Drops".
    const std::vector<std::string>& calls() const { return calls_; }
    int playCount() const { return playCount_; }
    // The controller of the last play, while someone holds it.
    std::shared_ptr<Controller> last() const { return last_.lock(); }

private:
    std::vector<std::string> calls_;
    int playCount_ = 0;
    std::weak_ptr<Controller> last_;
};

}  // namespace device
