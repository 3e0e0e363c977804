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
    return text;
}

}  // namespace engine
