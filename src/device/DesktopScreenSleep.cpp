/*
 * Passes a keep-awake request to the engine's sleep timeout and, while SDL video is up, to SDL's
 * screen saver switch; repeated requests are recorded and applied again.
 */
#include "device/DesktopScreenSleep.h"

#include <SDL.h>

#include "engine/Application.h"

namespace device {

std::shared_ptr<ScreenSleep> ScreenSleep::CreateDefault() {
    return std::make_shared<DesktopScreenSleep>();
}

void DesktopScreenSleep::KeepAwake(bool awake) {
    awake_ = awake;
    changes_.push_back(awake);
    engine::Screen::set_sleepTimeout(awake ? engine::Screen::NeverSleep
                                           : engine::Screen::SystemSetting);
    // SDL's switch belongs to its video subsystem, so without that only the engine timeout
    // changes.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (awake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

}  // namespace device
