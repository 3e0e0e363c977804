/*
 * Checks that a picture is cut to the square in its middle, by colouring two opposite corners of
 * that square and looking for them in the result.
 */
#include "core/TextureExtension.h"

#include <gtest/gtest.h>

namespace {

TEST(TextureExtension, CropsTheCentredSquare) {
    struct Case {
        int width, height, side, left, top;
    };
    // The offset is half the spare length, rounded down: (5 - 3) / 2 = 1 and (7 - 2) / 2 = 2.
    for (const Case& c : {Case{5, 3, 3, 1, 0}, Case{2, 7, 2, 0, 2}, Case{4, 4, 4, 0, 0}}) {
        engine::Texture source(c.width, c.height, engine::Color::black());
        source.SetPixel(c.left, c.top, engine::Color(1, 0, 0, 1));
        source.SetPixel(c.left + c.side - 1, c.top + c.side - 1, engine::Color(0, 0, 1, 1));
        auto square = TextureExtension::CropSquareTexture(source);
        EXPECT_EQ(square->width(), c.side);
        EXPECT_EQ(square->height(), c.side);
        EXPECT_EQ(square->GetPixel(0, 0), engine::Color(1, 0, 0, 1));
        EXPECT_EQ(square->GetPixel(c.side - 1, c.side - 1), engine::Color(0, 0, 1, 1));
    }
    EXPECT_EQ(TextureExtension::CropSquareTexture(engine::Texture())->width(), 0);
}

}  // namespace
