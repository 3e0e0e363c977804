// Row blends give the one-pixel blend's results bit for bit, over every
// source, target and alpha value, on opaque rows and on rows with see-through
// pixels; fills and tints match their one-pixel forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Texture.h"
#include "toolkit/PixelSpans.h"

namespace {

using toolkit::PixelSpans;

int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

std::vector<std::uint8_t> PerPixel(std::vector<std::uint8_t> target,
                                   const std::vector<std::uint8_t>& source) {
    for (std::size_t i = 0; i < target.size(); i += 4)
        PixelSpans::BlendPixel(&target[i], source[i], source[i + 1], source[i + 2], source[i + 3]);
    return target;
}

// For one alpha: every source value against every opaque target value, as
// rows of 256 pixels (with a tail that is not a multiple of four).
TEST(PixelSpansTest, OpaqueRowsBlendExactlyAsSinglePixelsForEveryValue) {
    for (int a = 0; a < 256; ++a) {
        for (int s = 0; s < 256; ++s) {
            std::vector<std::uint8_t> target(259 * 4), source(259 * 4);
            for (int d = 0; d < 259; ++d) {
                const auto dv = static_cast<std::uint8_t>(d % 256);
                const std::uint8_t px[4] = {dv, static_cast<std::uint8_t>(255 - dv), dv, 255};
                const std::uint8_t sx[4] = {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s),
                                            static_cast<std::uint8_t>(255 - s),
                                            static_cast<std::uint8_t>(a)};
                for (int c = 0; c < 4; ++c) {
                    target[static_cast<std::size_t>(d * 4 + c)] = px[c];
                    source[static_cast<std::size_t>(d * 4 + c)] = sx[c];
                }
            }
            const std::vector<std::uint8_t> expected = PerPixel(target, source);
            PixelSpans::BlendRow(target.data(), source.data(), 259);
            ASSERT_EQ(target, expected) << "source " << s << ", alpha " << a;
        }
    }
}

TEST(PixelSpansTest, RowsWithSeeThroughPixelsBlendAsSinglePixels) {
    std::vector<std::uint8_t> target, source;
    for (int i = 0; i < 64; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 4);
        // Every fifth target pixel is see-through, as in a picture with alpha.
        target.insert(target.end(), {v, 200, static_cast<std::uint8_t>(255 - v),
                                     static_cast<std::uint8_t>(i % 5 == 0 ? i * 3 : 255)});
        source.insert(source.end(), {200, v, 30, static_cast<std::uint8_t>(i * 4 + 1)});
    }
    const std::vector<std::uint8_t> expected = PerPixel(target, source);
    PixelSpans::BlendRow(target.data(), source.data(), 64);
    EXPECT_EQ(target, expected);
}

TEST(PixelSpansTest, ColourRowsFillsAndTintsMatchTheirPixelForms) {
    const std::uint8_t colours[][4] = {{10, 200, 30, 0}, {10, 200, 30, 153}, {250, 4, 99, 255},
                                       {0, 0, 0, 255}, {77, 77, 77, 77}};
    for (const auto& colour : colours) {
        std::vector<std::uint8_t> target;
        for (int i = 0; i < 37; ++i)
            target.insert(target.end(), {static_cast<std::uint8_t>(i * 7), 128,
                                         static_cast<std::uint8_t>(255 - i), 255});
        std::vector<std::uint8_t> source;
        for (int i = 0; i < 37; ++i)
            source.insert(source.end(), colour, colour + 4);
        const std::vector<std::uint8_t> expected = PerPixel(target, source);
        PixelSpans::BlendColorRow(target.data(), 37, colour);
        EXPECT_EQ(target, expected) << "alpha " << int(colour[3]);

        PixelSpans::FillRow(target.data(), 37, colour);
        EXPECT_EQ(target, source);
    }

    const std::uint8_t tint[4] = {255, 128, 3, 200};
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 256; ++i)
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                     static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i)});
    std::vector<std::uint8_t> expected = pixels;
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<std::uint8_t>(Div255(expected[i] * tint[i % 4]));
    PixelSpans::TintRow(pixels.data(), 256, tint);
    EXPECT_EQ(pixels, expected);
}

TEST(PixelSpansTest, TextureFillWritesTheColourToEveryPixel) {
    for (const engine::Color colour : {engine::Color{0.2f, 0.4f, 0.6f, 0.8f}, engine::Color::black(),
                                       engine::Color::clear()}) {
        engine::Texture texture(33, 7, engine::Color::white());
        texture.Fill(colour);
        engine::Texture expected(33, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 33; ++x)
                expected.SetPixel(x, y, colour);
        EXPECT_EQ(std::vector<std::uint8_t>(texture.data(), texture.data() + 33 * 7 * 4),
                  std::vector<std::uint8_t>(expected.data(), expected.data() + 33 * 7 * 4));
    }
}

}  // namespace
