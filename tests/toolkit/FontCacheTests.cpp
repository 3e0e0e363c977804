#include <gtest/gtest.h>

#include <string>

#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/FontLibrary.h"

namespace {

using toolkit::FontLibrary;

class FontCacheTest : public testsupport::WorldTest {
protected:
    void TearDown() override { FontLibrary::CloseAll(); }
};

// Many large distinct runs (a long chat, say) keep the cache within its
// bytes; the runs drawn last are still served from it, the oldest are drawn
// again.
TEST_F(FontCacheTest, RenderedRunsStayWithinTheByteLimitAndTheLatestStayCached) {
    FontLibrary::CloseAll();
    const auto face = FontLibrary::Face::Regular;
    ASSERT_TRUE(FontLibrary::Available(face, 96));
    const std::string line = "A long line of chat that somebody typed ";
    const engine::TexturePtr oldest = FontLibrary::RenderRun(face, 96, line + "0");
    ASSERT_NE(oldest, nullptr);
    const std::size_t runBytes = oldest->pitch() * static_cast<std::size_t>(oldest->height());
    const int runs = static_cast<int>(2 * FontLibrary::kMaxCachedRunBytes / runBytes) + 2;
    engine::TexturePtr latest;
    for (int i = 1; i < runs; ++i) {
        latest = FontLibrary::RenderRun(face, 96, line + std::to_string(i));
        ASSERT_NE(latest, nullptr);
        EXPECT_LE(FontLibrary::CachedRunBytes(), FontLibrary::kMaxCachedRunBytes);
    }
    EXPECT_GT(FontLibrary::CachedRunBytes(), FontLibrary::kMaxCachedRunBytes / 2);
    EXPECT_EQ(FontLibrary::RenderRun(face, 96, line + std::to_string(runs - 1)), latest);
    EXPECT_NE(FontLibrary::RenderRun(face, 96, line + "0"), oldest);

    FontLibrary::CloseAll();
    EXPECT_EQ(FontLibrary::CachedRunBytes(), 0u);
}

// A run larger than the whole limit is still drawn and kept until the next.
TEST_F(FontCacheTest, ARunLargerThanTheLimitIsStillServed) {
    FontLibrary::CloseAll();
    const auto face = FontLibrary::Face::Bold;
    ASSERT_TRUE(FontLibrary::Available(face, 512));
    const std::string huge(12, 'W');
    const engine::TexturePtr run = FontLibrary::RenderRun(face, 512, huge);
    ASSERT_NE(run, nullptr);
    ASSERT_GT(run->pitch() * static_cast<std::size_t>(run->height()),
              FontLibrary::kMaxCachedRunBytes);
    EXPECT_EQ(FontLibrary::RenderRun(face, 512, huge), run);
}

// Text that scales asks for a new pixel size every frame; a face keeps only
// so many fonts open, and text drawn through a font set to another size looks,
// measures and spaces its lines exactly as through one opened at that size.
TEST_F(FontCacheTest, AFontSetToAnotherSizeDrawsAsOneOpenedAtIt) {
    struct Case {
        FontLibrary::Face face;
        int size;
        const char* text;
    };
    const Case cases[] = {
        {FontLibrary::Face::Regular, 28, "Your turn against Ann"},
        {FontLibrary::Face::Bold, 44, "Wöchentliche Rangliste 1–10"},
        {FontLibrary::Face::Italic, 17, "fi fl AVA Wa ..."},
        {FontLibrary::Face::Regular, 96, "Ünïcödé ñ ß"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FontLibrary::CloseAll();
        const engine::TexturePtr opened = FontLibrary::RenderRun(c.face, c.size, c.text);
        ASSERT_NE(opened, nullptr);
        const int openedWidth = FontLibrary::MeasureWidth(c.face, c.size, c.text);
        const FontLibrary::Metrics openedMetrics = FontLibrary::MetricsOf(c.face, c.size);

        // Other sizes fill the face's fonts, the text drawn first among them.
        FontLibrary::CloseAll();
        for (int size = 10; FontLibrary::OpenFontCount() < FontLibrary::kMaxOpenSizesPerFace; ++size) {
            ASSERT_TRUE(FontLibrary::Available(c.face, size == c.size ? 200 : size));
            ASSERT_NE(FontLibrary::RenderRun(c.face, size == c.size ? 200 : size, c.text), nullptr);
        }
        const engine::TexturePtr resized = FontLibrary::RenderRun(c.face, c.size, c.text);
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(FontLibrary::OpenFontCount(), FontLibrary::kMaxOpenSizesPerFace);
        EXPECT_EQ(testsupport::DifferingPixels(*opened, *resized), 0);
        EXPECT_EQ(FontLibrary::MeasureWidth(c.face, c.size, c.text), openedWidth);
        const FontLibrary::Metrics metrics = FontLibrary::MetricsOf(c.face, c.size);
        EXPECT_EQ(metrics.ascent, openedMetrics.ascent);
        EXPECT_EQ(metrics.descent, openedMetrics.descent);
        EXPECT_EQ(metrics.lineSkip, openedMetrics.lineSkip);
    }
}

// A scale animation's many sizes keep no more fonts open than the limit, and
// the sizes it comes back to still draw.
TEST_F(FontCacheTest, ManySizesKeepTheOpenFontsWithinTheLimit) {
    FontLibrary::CloseAll();
    for (int round = 0; round < 2; ++round)
        for (int size = 12; size <= 60; ++size)
            for (const auto face : {FontLibrary::Face::Regular, FontLibrary::Face::Bold}) {
                ASSERT_GT(FontLibrary::MeasureWidth(face, size, "Play " + std::to_string(round)), 0);
                EXPECT_LE(FontLibrary::OpenFontCount(), 2 * FontLibrary::kMaxOpenSizesPerFace);
            }
    EXPECT_EQ(FontLibrary::OpenFontCount(), 2 * FontLibrary::kMaxOpenSizesPerFace);
}

}  // namespace
