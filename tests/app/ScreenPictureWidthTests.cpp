// The app's own busy screen, the home screen under the first-game popup and
// its dimmed overlay, is the same picture at every step width of the row
// blends: byte for byte the picture of the one-pixel blend.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/AppSceneFixture.h"
#include "engine/Application.h"
#include "game/FirstGamePopup.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/PixelSpans.h"

namespace {

using toolkit::PixelSpans;

class ScreenPictureWidthTest : public AppSceneFixture {
protected:
    void TearDown() override {
        PixelSpans::set_width(PixelSpans::widest());
        AppSceneFixture::TearDown();
    }

    static engine::Texture PaintedAt(PixelSpans::Width width) {
        PixelSpans::set_width(width);
        engine::Texture frame(engine::Screen::width(), engine::Screen::height(),
                              engine::Color::black());
        toolkit::CanvasRenderer::PaintScreen(frame);
        return frame;
    }
};

// Pixels that differ between two pictures of one size, and the first of them.
struct Difference {
    long pixels = 0;
    long first = -1;
};

Difference Compare(const engine::Texture& a, const engine::Texture& b) {
    Difference difference;
    const std::size_t bytes = a.pitch() * static_cast<std::size_t>(a.height());
    for (std::size_t i = 0; i < bytes; i += 4)
        if (a.data()[i] != b.data()[i] || a.data()[i + 1] != b.data()[i + 1] ||
            a.data()[i + 2] != b.data()[i + 2] || a.data()[i + 3] != b.data()[i + 3]) {
            if (difference.first < 0)
                difference.first = static_cast<long>(i / 4);
            ++difference.pixels;
        }
    return difference;
}

TEST_F(ScreenPictureWidthTest, TheHomeScreenUnderAPopupIsTheSamePictureAtEveryWidth) {
    StartApp();
    SignUpThroughScreens("wren@mail.test");
    ASSERT_NE(WaitForPopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
    world.RunFrames(1);

    const engine::Texture expected = PaintedAt(PixelSpans::Width::OnePixel);
    // A picture of something: more than the black it started from.
    long lit = 0;
    for (std::size_t i = 0; i < expected.pitch() * static_cast<std::size_t>(expected.height()); i += 4)
        lit += expected.data()[i] + expected.data()[i + 1] + expected.data()[i + 2] > 0 ? 1 : 0;
    EXPECT_GT(lit, expected.width() * expected.height() / 2);

    for (const PixelSpans::Width width : {PixelSpans::Width::Four, PixelSpans::Width::Eight}) {
        const Difference difference = Compare(PaintedAt(width), expected);
        EXPECT_EQ(difference.pixels, 0)
            << "width " << static_cast<int>(width) << ", first at pixel " << difference.first;
    }
}

}  // namespace
