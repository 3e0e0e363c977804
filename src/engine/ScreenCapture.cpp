/*
 * Draws the screen on demand into a texture through one installed painter, which all captures
 * share; without a painter the result is plain black.
 */
#include "engine/ScreenCapture.h"

#include "engine/Application.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a painter can be set even during static
// initialisation.
ScreenCapture::Painter& ThePainter() {
    static ScreenCapture::Painter painter;
    return painter;
}
}  // namespace

void ScreenCapture::SetPainter(Painter painter) {
    ThePainter() = std::move(painter);
}

void ScreenCapture::PaintScreen(Texture& target) {
    if (target.width() != Screen::width() || target.height() != Screen::height())
        target.Resize(Screen::width(), Screen::height(), Color::black());
    else
        target.Fill(Color::black());
    if (ThePainter())
        ThePainter()(target);
}

TexturePtr ScreenCapture::CaptureScreenshotAsTexture() {
    auto texture = std::make_shared<Texture>();
    PaintScreen(*texture);
    return texture;
}

}  // namespace engine
