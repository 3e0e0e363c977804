// Scaled pictures come out the same at every step width: the wider steps'
// bilinear sums, their tint and their blend give the one-pixel step's bytes,
// over shrinking and stretching, fractional placements, sub-blocks of a
// picture and see-through targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "toolkit/BilinearRows.h"
#include "toolkit/PixelSpans.h"
#include "toolkit/Rasterizer.h"

namespace {

using engine::Color;
using toolkit::PixelSpans;

// A picture whose every texel differs from its neighbours in every channel,
// alpha included, so that any wrong weight or column shows.
engine::Texture Noise(int width, int height) {
    engine::Texture texture(width, height);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = texture.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                state = state * 1664525u + 1013904223u;
                p[c] = static_cast<std::uint8_t>(state >> 24);
            }
        }
    return texture;
}

struct Placement {
    const char* name;
    engine::Rect rect;    // in target pixels, y up from the bottom
    engine::Rect texels;  // of the 37 x 29 picture
    Color tint;
};

const Placement kPlacements[] = {
    {"shrunk", {3, 5, 21.0f, 17.0f}, {0, 0, 37, 29}, Color::white()},
    {"stretched", {0.5f, 1.25f, 93.3f, 70.1f}, {0, 0, 37, 29}, Color::white()},
    {"stretched across only", {2, 2, 100, 29}, {0, 0, 37, 29}, {1, 0.5f, 0.25f, 0.8f}},
    {"a block of it, tinted", {1.7f, 3.3f, 80.2f, 55.9f}, {5.5f, 4.25f, 20, 13}, {0.9f, 0.7f, 1, 0.6f}},
    {"one texel wide", {4, 4, 50, 40}, {10, 3, 1, 20}, Color::white()},
    {"nearly one to one", {0.3f, 0.6f, 37.4f, 29.2f}, {0, 0, 37, 29}, Color::white()},
};

// The picture drawn at a width into a target of 120 x 90; every fourth row of
// the target is see-through when asked, so both blends take part.
std::vector<std::uint8_t> Drawn(PixelSpans::Width width, const Placement& placement,
                                bool seeThrough) {
    PixelSpans::set_width(width);
    const engine::Texture picture = Noise(37, 29);
    engine::Texture target(120, 90, {0.2f, 0.5f, 0.7f, 1});
    if (seeThrough)
        for (int y = 0; y < 90; y += 4)
            for (int x = 0; x < 120; ++x)
                target.SetPixel(x, y, {0.9f, 0.1f, 0.4f, (x % 5) / 5.0f});
    toolkit::Rasterizer rasterizer(target);
    toolkit::LocalToPixels toPixels;
    toPixels.origin = {0, 90};
    rasterizer.DrawTexture(toPixels, placement.rect, picture, placement.texels, placement.tint);
    PixelSpans::set_width(PixelSpans::widest());
    return {target.data(), target.data() + target.pitch() * 90};
}

// The first byte where two pictures differ, -1 when they are the same.
long FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST(BilinearRowsTest, ScaledPicturesAreTheSameAtEveryWidth) {
    for (const Placement& placement : kPlacements)
        for (const bool seeThrough : {false, true}) {
            const std::vector<std::uint8_t> expected =
                Drawn(PixelSpans::Width::OnePixel, placement, seeThrough);
            EXPECT_EQ(FirstDifference(Drawn(PixelSpans::Width::Four, placement, seeThrough), expected), -1)
                << placement.name << (seeThrough ? ", see-through target" : "");
            EXPECT_EQ(FirstDifference(Drawn(PixelSpans::Width::Eight, placement, seeThrough), expected), -1)
                << placement.name << (seeThrough ? ", see-through target" : "");
        }
}

}  // namespace

namespace {

// Columns as a scaling by a factor gives them: each pixel between a texel and
// the next, the first and last ones clamped to a texel blended with itself
// (with a weight left over, as the rasterizer's clamp leaves it).
std::vector<toolkit::BilinearRows::Column> ScaledColumns(int texels, int pixels) {
    std::vector<toolkit::BilinearRows::Column> columns;
    for (int i = 0; i < pixels; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * static_cast<float>(texels) /
                            static_cast<float>(pixels) - 0.5f;
        const int fx = static_cast<int>(std::floor(x));
        const int weight = static_cast<int>((x - static_cast<float>(fx)) * 256.0f);
        columns.push_back({std::clamp(fx, 0, texels - 1), std::clamp(fx + 1, 0, texels - 1), weight});
    }
    return columns;
}

std::vector<std::uint8_t> Sampled(PixelSpans::Width width,
                                  const std::vector<toolkit::BilinearRows::Column>& columns,
                                  const engine::Texture& rows, int rowWeight) {
    PixelSpans::set_width(width);
    toolkit::BilinearRows sampler;
    sampler.SetColumns(columns);
    std::vector<std::uint8_t> out(columns.size() * 4);
    sampler.Sample(rows.data(), rows.data() + rows.pitch(), rowWeight, columns.size(), out.data());
    PixelSpans::set_width(PixelSpans::widest());
    return out;
}

}  // namespace

// The sampler straight, over the column sets it meets: every step width gives
// the one-pixel step's bytes, for runs of every remainder after the wide
// steps, texels blended with themselves at either end, and columns that are
// not neighbours.
TEST(BilinearRowsTest, SamplesAreTheSameAtEveryWidth) {
    using Column = toolkit::BilinearRows::Column;
    struct Case {
        const char* name;
        std::vector<Column> columns;
    };
    const Case cases[] = {
        {"shrunk to 0.9", ScaledColumns(40, 36)},
        {"shrunk to a third", ScaledColumns(39, 13)},
        {"enlarged", ScaledColumns(7, 33)},
        {"one pixel", ScaledColumns(40, 1)},
        {"seven pixels", ScaledColumns(8, 7)},
        {"nine pixels", ScaledColumns(10, 9)},
        {"the last texel with itself, weighted",
         {{36, 37, 128}, {37, 38, 200}, {38, 39, 17}, {39, 39, 255}, {39, 39, 90}}},
        {"the first texel with itself, weighted",
         {{0, 0, 255}, {0, 0, 1}, {0, 1, 64}, {1, 2, 255}, {2, 3, 0}, {3, 3, 128}, {3, 4, 9},
          {4, 5, 100}, {5, 6, 250}}},
        {"not neighbours",
         {{0, 2, 128}, {3, 1, 77}, {5, 9, 255}, {9, 9, 3}, {12, 13, 40}, {20, 19, 8}, {7, 30, 199},
          {39, 0, 61}, {14, 15, 128}, {2, 2, 0}, {31, 33, 250}}},
    };
    const engine::Texture rows = Noise(40, 2);
    for (const Case& c : cases)
        for (const int rowWeight : {0, 1, 77, 128, 255}) {
            const std::vector<std::uint8_t> expected =
                Sampled(PixelSpans::Width::OnePixel, c.columns, rows, rowWeight);
            EXPECT_EQ(FirstDifference(Sampled(PixelSpans::Width::Four, c.columns, rows, rowWeight),
                                      expected),
                      -1)
                << c.name << ", row weight " << rowWeight;
            EXPECT_EQ(FirstDifference(Sampled(PixelSpans::Width::Eight, c.columns, rows, rowWeight),
                                      expected),
                      -1)
                << c.name << ", row weight " << rowWeight;
        }
}
