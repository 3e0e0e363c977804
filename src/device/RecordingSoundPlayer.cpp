/*
 * Turns play, resume, pause and stop calls into lines of one log. The player writes the "play"
 * line and hands out a controller, which appends its own lines to the player's list until it is
 * stopped.
 */
#include "device/RecordingSoundPlayer.h"

namespace device {

std::shared_ptr<SoundPlayer> SoundPlayer::CreateDefault() {
    return std::make_shared<RecordingSoundPlayer>();
}

// Keeps a reference to the player's list, so the player must outlive a controller that is still in
// use.
RecordingSoundPlayer::Controller::Controller(std::string clip, int source,
                                             std::vector<std::string>& calls)
    : clip_(std::move(clip)), source_(source), calls_(calls) {}

std::string RecordingSoundPlayer::Controller::audioSource() const {
    return "recorded source " + std::to_string(source_);
}

void RecordingSoundPlayer::Controller::Play() {
    // A stopped controller can't be resumed: its calls change nothing and leave no line.
    if (!inUse_)
        return;
    calls_.push_back("resume " + clip_);
    paused_ = false;
}

void RecordingSoundPlayer::Controller::Pause() {
    if (!inUse_)
        return;
    calls_.push_back("pause " + clip_);
    paused_ = true;
}

void RecordingSoundPlayer::Controller::Stop() {
    if (!inUse_)
        return;
    calls_.push_back("stop " + clip_);
    inUse_ = false;
    paused_ = false;
}

std::shared_ptr<SoundController> RecordingSoundPlayer::Play(std::string_view database,
                                                            std::string_view sound) {
    calls_.push_back("play " + std::string(database) + "/" + std::string(sound));
    auto controller = std::make_shared<Controller>(std::string(sound), ++playCount_, calls_);
    last_ = controller;
    return controller;
}

}  // namespace device
