#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/Texture.h"
#include "toolkit/PixelSpans.h"
#include "toolkit/WindowPicture.h"

namespace {

using toolkit::PixelBox;
using toolkit::PixelSpans;
using toolkit::WindowPicture;

// Window pixels laid out as an X11 window keeps them (blue in the low byte).
struct WindowPixels {
    std::vector<std::uint32_t> data;
    WindowPicture::Pixels view;
    WindowPixels(int width, int height) : data(static_cast<std::size_t>(width) * height, 0xDEADBEEF) {
        view = {reinterpret_cast<std::uint8_t*>(data.data()), width * 4, width, height,
                0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    }
};

void Scribble(engine::Texture& frame, PixelBox box, std::mt19937& random) {
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const std::uint32_t value = random();
            std::memcpy(frame.data() + static_cast<std::size_t>(y) * frame.pitch() + x * 4, &value, 4);
        }
}

struct WindowSize {
    int width, height;
};

class WindowPictureTest : public testing::TestWithParam<WindowSize> {};

// A window brought up to date box by box, over many changes of the frame,
// holds exactly what one worked out whole from the last frame holds.
TEST_P(WindowPictureTest, BoxByBoxIsTheWholePicture) {
    const WindowSize size = GetParam();
    engine::Texture frame(72, 128, engine::Color::black());
    std::mt19937 random(7);
    Scribble(frame, {0, 0, frame.width(), frame.height()}, random);
    WindowPicture picture;
    picture.Fit(frame.width(), frame.height(), size.width, size.height);
    WindowPixels kept(size.width, size.height);
    picture.Draw(frame, picture.whole(), kept.view);
    for (int change = 0; change < 40; ++change) {
        const int x0 = static_cast<int>(random() % 72), y0 = static_cast<int>(random() % 128);
        const PixelBox box{x0, y0, x0 + 1 + static_cast<int>(random() % 12),
                           y0 + 1 + static_cast<int>(random() % 12)};
        const PixelBox inFrame = box.Intersect({0, 0, 72, 128});
        Scribble(frame, inFrame, random);
        picture.Draw(frame, picture.WindowBoxOf(inFrame), kept.view);
    }
    // Animations change the same boxes frame after frame, more of them than
    // the picture keeps columns for, in turn.
    const PixelBox animated[] = {{2, 2, 20, 30},   {30, 40, 70, 60}, {2, 90, 20, 120},
                                 {40, 0, 45, 128}, {0, 70, 72, 80},  {50, 100, 71, 127}};
    for (int frameNumber = 0; frameNumber < 3; ++frameNumber)
        for (const PixelBox& box : animated) {
            Scribble(frame, box, random);
            picture.Draw(frame, picture.WindowBoxOf(box), kept.view);
        }
    WindowPixels whole(size.width, size.height);
    picture.Draw(frame, picture.whole(), whole.view);
    EXPECT_EQ(kept.data, whole.data);
}

// Every step width scales the frame to the one-pixel step's bytes, boxes of
// every width and place drawn with one picture, its columns set anew or kept.
TEST_P(WindowPictureTest, EveryStepWidthGivesTheOnePixelPicture) {
    const WindowSize size = GetParam();
    engine::Texture frame(72, 128, engine::Color::black());
    std::mt19937 random(11);
    Scribble(frame, {0, 0, frame.width(), frame.height()}, random);
    auto drawn = [&](PixelSpans::Width width) {
        PixelSpans::set_width(width);
        WindowPicture picture;
        picture.Fit(frame.width(), frame.height(), size.width, size.height);
        WindowPixels window(size.width, size.height);
        const PixelBox boxes[] = {{0, 0, 72, 128}, {3, 5, 40, 9},  {3, 60, 40, 70},
                                  {0, 0, 1, 128},  {71, 0, 72, 1}, {17, 17, 26, 100}};
        for (const PixelBox& box : boxes)
            picture.Draw(frame, picture.WindowBoxOf(box), window.view);
        PixelSpans::set_width(PixelSpans::widest());
        return window.data;
    };
    const std::vector<std::uint32_t> expected = drawn(PixelSpans::Width::OnePixel);
    EXPECT_EQ(drawn(PixelSpans::Width::Four), expected);
    EXPECT_EQ(drawn(PixelSpans::Width::Eight), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPictureTest,
                         testing::Values(WindowSize{72, 128},    // one to one
                                         WindowSize{65, 115},    // shrunk, as fitted to a display
                                         WindowSize{200, 120},   // bars left and right
                                         WindowSize{72, 300},    // bars above and below
                                         WindowSize{150, 260})); // enlarged

TEST(WindowPicture, LetterboxesCentredWithBlackBarsAndMapsPointsBack) {
    engine::Texture frame(10, 20, engine::Color::white());
    WindowPicture picture;
    picture.Fit(10, 20, 40, 20);
    EXPECT_EQ(picture.placed(), (PixelBox{15, 0, 25, 20}));
    WindowPixels window(40, 20);
    picture.Draw(frame, picture.whole(), window.view);
    EXPECT_EQ(window.data[0], 0u) << "a bar is black";
    EXPECT_EQ(window.data[20], 0x00FFFFFFu) << "the frame is in the middle";
    EXPECT_EQ(window.data[39], 0u);
    const engine::Vector2 back =
        WindowPicture::ToFrame({20, 10}, picture.placed(), frame.width(), frame.height());
    EXPECT_FLOAT_EQ(back.x, 5);
    EXPECT_FLOAT_EQ(back.y, 10);
}

TEST(WindowPicture, OneToOneKeepsEveryPixelAndFillsTheAlphaOfAnOpaqueWindow) {
    engine::Texture frame(3, 2, engine::Color::clear());
    const std::uint8_t red[4] = {200, 10, 20, 0};
    std::memcpy(frame.data() + 4, red, 4);
    WindowPicture picture;
    picture.Fit(3, 2, 3, 2);
    WindowPixels window(3, 2);
    window.view.alphaMask = 0xFF000000;
    picture.Draw(frame, picture.whole(), window.view);
    EXPECT_EQ(window.data[1], 0xFFC80A14u);
    EXPECT_EQ(window.data[0], 0xFF000000u);
}

// Each window layout gets every channel where its masks put it, whichever
// way the pixels are packed.
TEST(WindowPicture, PacksEachChannelWhereTheWindowsMasksSay) {
    struct Layout {
        const char* what;
        std::uint32_t red, green, blue, alpha, expected;
    };
    const Layout layouts[] = {
        {"blue lowest, no alpha", 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0x00C80A14u},
        {"blue lowest, opaque", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0xFFC80A14u},
        {"red lowest, opaque", 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, 0xFF140AC8u},
        {"red lowest, no alpha", 0x000000FF, 0x0000FF00, 0x00FF0000, 0, 0x00140AC8u},
        {"alpha lowest", 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xC80A14FFu},
    };
    // A frame row long enough for the wide steps, each pixel the same but for
    // its alpha, which a window never shows.
    engine::Texture frame(37, 1, engine::Color::clear());
    for (int x = 0; x < frame.width(); ++x) {
        const std::uint8_t pixel[4] = {200, 10, 20, static_cast<std::uint8_t>(x * 7)};
        std::memcpy(frame.data() + x * 4, pixel, 4);
    }
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        WindowPicture picture;
        picture.Fit(frame.width(), 1, frame.width(), 1);
        WindowPixels window(frame.width(), 1);
        window.view.redMask = layout.red;
        window.view.greenMask = layout.green;
        window.view.blueMask = layout.blue;
        window.view.alphaMask = layout.alpha;
        picture.Draw(frame, picture.whole(), window.view);
        EXPECT_EQ(window.data, std::vector<std::uint32_t>(frame.width(), layout.expected));
    }
    // Every width packs a picture of any colours as the one-pixel step does,
    // shrunk into the window as under a display, so the row ends are ragged.
    engine::Texture scribbled(72, 128, engine::Color::black());
    std::mt19937 random(11);
    Scribble(scribbled, {0, 0, scribbled.width(), scribbled.height()}, random);
    auto drawn = [&](const Layout& layout, PixelSpans::Width width) {
        PixelSpans::set_width(width);
        WindowPicture picture;
        picture.Fit(scribbled.width(), scribbled.height(), 65, 115);
        WindowPixels window(65, 115);
        window.view.redMask = layout.red;
        window.view.greenMask = layout.green;
        window.view.blueMask = layout.blue;
        window.view.alphaMask = layout.alpha;
        picture.Draw(scribbled, picture.whole(), window.view);
        PixelSpans::set_width(PixelSpans::widest());
        return window.data;
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const std::vector<std::uint32_t> expected = drawn(layout, PixelSpans::Width::OnePixel);
        EXPECT_EQ(drawn(layout, PixelSpans::Width::Four), expected) << "four wide";
        EXPECT_EQ(drawn(layout, PixelSpans::Width::Eight), expected) << "eight wide";
    }
}

}  // namespace
