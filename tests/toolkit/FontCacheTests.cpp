#include <gtest/gtest.h>

#include <string>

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

}  // namespace
