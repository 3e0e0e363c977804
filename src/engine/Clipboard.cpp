#include "engine/Clipboard.h"

#include <SDL.h>

#include "engine/StaticState.h"

namespace engine {

namespace {
std::string text;
StaticReset reset{[] { text.clear(); }};
}  // namespace

void Clipboard::Set(const std::string& value) {
    text = value;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_SetClipboardText(value.c_str());
}

const std::string& Clipboard::Get() {
    // What another program copied since is on the desktop's clipboard.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE) {
        if (char* desktop = SDL_GetClipboardText()) {
            text = desktop;
            SDL_free(desktop);
        }
    }
    return text;
}

}  // namespace engine
