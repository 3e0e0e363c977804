#include "engine/ScreenCapture.h"

#include "engine/Application.h"
#include "engine/StaticState.h"

namespace engine {

namespace {
ScreenCapture::Painter& ThePainter() {
    static ScreenCapture::Painter painter;
    return painter;
}
// The UI toolkit installs the painter again in every world that has a canvas.
StaticReset resetPainter{[] { ThePainter() = nullptr; }};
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
