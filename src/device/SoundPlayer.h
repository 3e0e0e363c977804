#pragma once

#include <memory>
#include <string_view>

#include "device/SoundController.h"

namespace device {

// Plays a named sound of a sound database, as the UI framework's sound
// manager does; the background music goes through it. The default records
// what was played; the app connects the toolkit's sound manager.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    static std::shared_ptr<SoundPlayer> CreateDefault();

    // Null when the database has no such sound.
    virtual std::shared_ptr<SoundController> Play(std::string_view database,
                                                  std::string_view sound) = 0;
};

}  // namespace device
