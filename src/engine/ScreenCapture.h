#pragma once

#include <functional>

#include "engine/Texture.h"

namespace engine {

// The picture of the whole screen. The screen is not kept between frames: it
// is drawn on request by the painter the UI toolkit installs (cameras, then
// the overlay canvases), as it stands at that moment. Call it from a routine
// waiting for the end of the frame to get what the frame shows.
class ScreenCapture {
public:
    static TexturePtr CaptureScreenshotAsTexture();
    // Draws the screen into target, sized to the screen first.
    static void PaintScreen(Texture& target);

    using Painter = std::function<void(Texture& target)>;
    static void SetPainter(Painter painter);
};

}  // namespace engine
