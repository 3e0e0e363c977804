/*
 * Checks shapes drawn into a small texture by reading single pixels back. ShapePainter draws
 * straight into the picture it is given, while RoundedRectTexture returns a new one. The pixels
 * are picked inside, outside and on the edge of a shape, where coverage shows in the alpha or in a
 * colour channel.
 */
#include <gtest/gtest.h>

#include "support/RenderCheck.h"
#include "toolkit/ShapePainter.h"

namespace {

using engine::Color;
using testsupport::PixelAt;

// Inside a shape the colour is solid, outside nothing is touched, and the
// edge pixels are partly covered, which is what keeps shapes from looking
// jagged.
TEST(ShapePainterTest, CircleIsSolidInsideClearOutsideAndSmoothAtTheEdge) {
    engine::Texture picture(40, 40, Color::clear());
    toolkit::ShapePainter(picture).FillCircle({20, 20}, 15, {1, 0, 0, 1});
    EXPECT_EQ(PixelAt(picture, 20, 20).a, 255);
    EXPECT_EQ(PixelAt(picture, 20, 20).r, 255);
    EXPECT_EQ(PixelAt(picture, 2, 2).a, 0);
    EXPECT_EQ(PixelAt(picture, 20, 3).a, 0) << "beyond the radius";
    int partial = 0;
    for (int x = 0; x < 40; ++x) {
        const int a = PixelAt(picture, x, 20).a;
        // The comparison adds 1 for a partly covered pixel and 0 otherwise, so clear and solid
        // pixels do not count.
        partial += a > 0 && a < 255;
    }
    EXPECT_EQ(partial, 2) << "one smoothed pixel at each side of the row";
}

TEST(ShapePainterTest, RoundedRectLeavesItsCornersOutAndFillsItsSides) {
    // Corners of 16 leave 34 - 2 * 16 = 2 straight pixels on each side, at 16 and 17. That is why
    // pixel 17 on an edge is fully covered.
    auto picture = toolkit::RoundedRectTexture(34, 34, 16);
    EXPECT_EQ(PixelAt(*picture, 0, 0).a, 0) << "corner";
    EXPECT_EQ(PixelAt(*picture, 33, 33).a, 0) << "corner";
    EXPECT_EQ(PixelAt(*picture, 17, 0).a, 255) << "the middle of the top edge";
    EXPECT_EQ(PixelAt(*picture, 0, 17).a, 255) << "the middle of the left edge";
    EXPECT_EQ(PixelAt(*picture, 17, 17), (testsupport::Rgba{255, 255, 255, 255}));

    auto outline = toolkit::RoundedRectTexture(34, 34, 16, 3);
    EXPECT_EQ(PixelAt(*outline, 17, 17).a, 0) << "an outline leaves the middle open";
    EXPECT_EQ(PixelAt(*outline, 17, 1).a, 255);
}

TEST(ShapePainterTest, ShapesBlendOverWhatIsThere) {
    engine::Texture picture(20, 20, Color{0, 0, 1, 1});
    toolkit::ShapePainter painter(picture);
    // Red at half strength over opaque blue leaves about 128 of each, and the alpha stays 255. The
    // tolerance of 2 allows for rounding.
    painter.FillRoundedRect({0, 0, 20, 20}, 0, {1, 0, 0, 0.5f});
    const testsupport::Rgba mixed = PixelAt(picture, 10, 10);
    EXPECT_TRUE(testsupport::Near(mixed, {128, 0, 128, 255}, 2)) << mixed;

    // Neither red nor blue has any green, so the green channel alone tells where the star has been
    // drawn.
    painter.FillStar({10, 10}, 5, 9, 4, {0, 1, 0, 1});
    EXPECT_EQ(PixelAt(picture, 10, 10).g, 255) << "a star's middle is filled";
    EXPECT_EQ(PixelAt(picture, 1, 19).g, 0) << "between its points it is not";
    painter.StrokeLine({0, 0}, {19, 0}, 2, {1, 1, 1, 1});
    EXPECT_EQ(PixelAt(picture, 10, 0), (testsupport::Rgba{255, 255, 255, 255}));
}

}  // namespace
