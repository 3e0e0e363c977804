// Scaled pictures come out the same at every step width: the wider steps'
// bilinear sums, their tint and their blend give the one-pixel step's bytes,
// over shrinking and stretching, fractional placements, sub-blocks of a
// picture and see-through targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture.h"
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
