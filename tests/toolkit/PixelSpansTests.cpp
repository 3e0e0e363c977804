// Row blends give the one-pixel blend's results bit for bit, over every
// source, target and alpha value, on opaque rows and on rows with see-through
// pixels; fills and tints match their one-pixel forms. Every step width the
// processor has is held to the same results.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "toolkit/PixelSpans.h"

namespace {

using toolkit::PixelSpans;

// Divides by 255 and rounds to the nearest whole number without a division, for products of two
// bytes (0 to 65025). 127 gives 255 >> 8 = 0, while 128 gives (256 + 1) >> 8 = 1. The coverage and
// tint tests work out their expected bytes with it.
int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Each test runs once per step width, and puts the widest back after.
class PixelSpansTest : public testing::TestWithParam<PixelSpans::Width> {
protected:
    // The width is set on PixelSpans itself, not on an object, so it would otherwise carry over
    // into tests that run later.
    void SetUp() override { PixelSpans::set_width(GetParam()); }
    void TearDown() override { PixelSpans::set_width(PixelSpans::widest()); }
};

// The reference result for the row blends. The target is taken by value, so the caller's row stays
// unblended and can be handed to the row form next. The source must hold at least as many bytes as
// the target.
std::vector<std::uint8_t> PerPixel(std::vector<std::uint8_t> target,
                                   const std::vector<std::uint8_t>& source) {
    for (std::size_t i = 0; i < target.size(); i += 4)
        PixelSpans::BlendPixel(&target[i], source[i], source[i + 1], source[i + 2], source[i + 3]);
    return target;
}

// For one alpha: every source value against every opaque target value, as
// rows of 256 pixels (with a tail that is not a multiple of four).
TEST_P(PixelSpansTest, OpaqueRowsBlendExactlyAsSinglePixelsForEveryValue) {
    for (int a = 0; a < 256; ++a) {
        for (int s = 0; s < 256; ++s) {
            // 259 pixels are 256 and 3 more: whole steps of four or eight cover the first 256 and
            // leave a tail of three, whose target values start again from 0.
            std::vector<std::uint8_t> target(259 * 4), source(259 * 4);
            for (int d = 0; d < 259; ++d) {
                const auto dv = static_cast<std::uint8_t>(d % 256);
                // Green runs against red, and in the source blue runs against both, so the
                // channels meet different pairs of values and a mix-up between them shows.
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
            // Each row's source is one colour, so the colour blend must agree too.
            std::vector<std::uint8_t> coloured = target;
            // Reads the first source pixel as the colour, which stands for the whole row because
            // its pixels are all alike.
            PixelSpans::BlendColorRow(coloured.data(), 259, source.data());
            // Blends in place, so the expected row and the copy for the colour blend have to be
            // taken before this call.
            PixelSpans::BlendRow(target.data(), source.data(), 259);
            // An assertion that ends the test at the first mismatch, as one fault could otherwise
            // be reported for thousands of pairs of source and alpha.
            ASSERT_EQ(target, expected) << "source " << s << ", alpha " << a;
            ASSERT_EQ(coloured, expected) << "colour " << s << ", alpha " << a;
        }
    }
}

// See-through pixels come at every fifth place, and five shares no factor with four or eight, so
// over the row they fall on each position within a step. Their alpha runs from 0 at the first
// pixel to 180 at pixel 60, mixed in with opaque neighbours.
TEST_P(PixelSpansTest, RowsWithSeeThroughPixelsBlendAsSinglePixels) {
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

// Text: a colour whose alpha each coverage pixel scales, over opaque rows and
// over rows with see-through pixels.
TEST_P(PixelSpansTest, CoverageRowsBlendTheColourAtEachPixelsCoverage) {
    // Takes in a full alpha, where the coverage counts unchanged, and a zero alpha, where the
    // target has to stay as it was.
    for (const int colourAlpha : {255, 230, 128, 1, 0}) {
        for (const bool seeThrough : {false, true}) {
            const std::uint8_t colour[4] = {30, 220, 140, static_cast<std::uint8_t>(colourAlpha)};
            std::vector<std::uint8_t> target, coverage;
            // 515 is 512 and 3, so steps of four and of eight both leave a tail.
            for (int i = 0; i < 515; ++i) {
                // 37 is odd, so the values go through all 256 bytes before they repeat.
                const auto d = static_cast<std::uint8_t>(i * 37 % 256);
                const bool clear = seeThrough && i % 7 == 3;
                target.insert(target.end(), {d, static_cast<std::uint8_t>(255 - d), 128,
                                             static_cast<std::uint8_t>(clear ? i % 200 : 255)});
                // Gaps between glyphs: runs of uncovered pixels, some with one
                // covered pixel inside.
                const bool gap = i % 64 < 24 && i % 64 != 13 && i % 128 != 21;
                // The first 24 pixels of each 64 are uncovered, but for pixel 13 in each run and
                // pixel 21 in every other one. A step that is skipped as empty must therefore look
                // at all of its pixels. Outside the gaps the coverage is never 0, since multiples
                // of 256 fall on the start of a run.
                coverage.insert(coverage.end(), {255, 255, 255, static_cast<std::uint8_t>(gap ? 0 : i % 256)});
            }
            std::vector<std::uint8_t> expected = target;
            // The alpha of a pixel is its coverage times the colour's alpha over 255, rounded
            // before the blend: coverage 128 with alpha 128 gives 64. Rounding at another point
            // could put a result off by one.
            for (std::size_t i = 0; i < expected.size(); i += 4)
                PixelSpans::BlendPixel(&expected[i], colour[0], colour[1], colour[2],
                                       Div255(coverage[i + 3] * colourAlpha));
            PixelSpans::BlendCoverageRow(target.data(), coverage.data(), 515, colour);
            EXPECT_EQ(target, expected) << "alpha " << colourAlpha << ", see-through " << seeThrough;
        }
    }
}

TEST_P(PixelSpansTest, AnySeeThroughPixelMakesARowNotOpaque) {
    // Lengths from 1 to 41 give rows shorter than one step, rows of whole steps and rows with each
    // possible tail.
    for (std::size_t count = 1; count <= 41; ++count) {
        std::vector<std::uint8_t> row(count * 4, 255);
        EXPECT_TRUE(PixelSpans::RowIsOpaque(row.data(), count)) << count;
        for (std::size_t at = 0; at < count; ++at) {
            // 254 is the smallest departure from opaque. It is put back to 255 below, so that just
            // one pixel at a time is see-through.
            row[at * 4 + 3] = 254;
            EXPECT_FALSE(PixelSpans::RowIsOpaque(row.data(), count)) << at << " of " << count;
            row[at * 4 + 3] = 255;
        }
    }
}

TEST_P(PixelSpansTest, ColourRowsFillsAndTintsMatchTheirPixelForms) {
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

        // A fill replaces all four bytes, alpha included, so the row equals the source even for
        // the colour with alpha 0, which the blend before it leaves unseen.
        PixelSpans::FillRow(target.data(), 37, colour);
        EXPECT_EQ(target, source);
    }

    // Alpha is tinted like the other channels. The factor 255 leaves red as it is, 128 about
    // halves green, and 3 brings blue down to between 0 and 3, where rounding matters most.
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

// Gives the test cases readable names. The enum's value is the index, so the names must stand in
// the enum's order, and a new width needs a name here as well as a place in the list below.
std::string WidthName(const testing::TestParamInfo<PixelSpans::Width>& info) {
    static const char* const names[] = {"OnePixel", "Four", "Eight"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Widths, PixelSpansTest,
                         testing::Values(PixelSpans::Width::OnePixel, PixelSpans::Width::Four,
                                         PixelSpans::Width::Eight),
                         WidthName);

TEST(PixelSpansFillTest, TextureFillWritesTheColourToEveryPixel) {
    for (const engine::Color colour : {engine::Color{0.2f, 0.4f, 0.6f, 0.8f}, engine::Color::black(),
                                       engine::Color::clear()}) {
        // Starts out white, which none of the three colours is, so a pixel that Fill missed would
        // show. Both 33 and the 231 pixels in all leave a remainder after steps of four or eight.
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
