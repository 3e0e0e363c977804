/*
 * Exercises who holds pixels and for how long: encoding and decoding, destroying a shared texture,
 * a render target that drops and regains its pixels behind one texture object, and a texture built
 * on demand.
 */
#include <gtest/gtest.h>

#include "engine/LazyTexture.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"

namespace {

TEST(Texture, PngRoundTripKeepsPixelsAndAlpha) {
    engine::Texture source(3, 2, engine::Color(1, 0, 0, 1));
    // The far corner differs from the rest in colour and alpha, so swapped axes or a dropped alpha
    // channel would show after decoding.
    source.SetPixel(2, 1, engine::Color(0, 0, 1, 0));
    const auto png = source.EncodeToPNG();
    ASSERT_FALSE(png.empty());

    engine::Texture decoded;
    ASSERT_TRUE(decoded.LoadImage(png)) << decoded.error();
    EXPECT_EQ(decoded.width(), 3);
    EXPECT_EQ(decoded.height(), 2);
    EXPECT_EQ(decoded.GetPixel(0, 0), engine::Color(1, 0, 0, 1));
    // Just the alpha is compared; the colour beneath a fully transparent pixel is left open.
    EXPECT_EQ(decoded.GetPixel(2, 1).a, 0.0f);
}

TEST(Texture, BrokenBytesFailVisiblyAndLeaveTheTexture) {
    engine::Texture texture(2, 2, engine::Color::white());
    EXPECT_FALSE(texture.LoadImage(std::string("not an image")));
    EXPECT_FALSE(texture.error().empty());
    EXPECT_EQ(texture.width(), 2);
}

TEST(Texture, JpegEncodesOpaquePixelsThatDecodeClose) {
    engine::Texture source(8, 8, engine::Color(0, 0, 1, 1));
    const auto jpeg = source.EncodeToJPG(95);
    ASSERT_GT(jpeg.size(), 2u);
    // A JPEG stream begins with the marker bytes FF D8.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    engine::Texture decoded;
    ASSERT_TRUE(decoded.LoadImage(jpeg)) << decoded.error();
    EXPECT_EQ(decoded.width(), 8);
    // JPEG is lossy, so the colour is held to bounds instead of being compared for equality.
    EXPECT_GT(decoded.GetPixel(4, 4).b, 0.9f);
    EXPECT_LT(decoded.GetPixel(4, 4).r, 0.1f);
}

TEST(Texture, DestroyReleasesThePixelsForEveryHolder) {
    auto texture = std::make_shared<engine::Texture>(4, 4, engine::Color::white());
    auto otherHolder = texture;
    texture->Destroy();
    EXPECT_TRUE(otherHolder->isDestroyed());
    // Both pointers share one object, so destroying through one empties it for the other.
    EXPECT_EQ(otherHolder->width(), 0);
    EXPECT_TRUE(otherHolder->EncodeToPNG().empty());
}

// A render target put away frees its pixels but keeps its texture, so an
// image showing it follows; drawing into it again brings it back cleared.
TEST(RenderTexture, ReleaseFreesThePixelsAndKeepsTheTexture) {
    engine::RenderTexture target(6, 4);
    const engine::TexturePtr shown = target.colorTexture();
    // A new target has no pixels yet; the first Clear gives it its 6 by 4 size.
    EXPECT_EQ(shown->width(), 0);
    target.Clear(engine::Color::white());
    EXPECT_EQ(shown->width(), 6);
    EXPECT_EQ(shown->GetPixel(5, 3), engine::Color::white());
    target.Release();
    EXPECT_EQ(target.colorTexture(), shown);
    EXPECT_EQ(shown->width(), 0);
    EXPECT_EQ(shown->data(), nullptr);

    engine::Texture& buffer = target.colorBuffer();
    EXPECT_EQ(&buffer, shown.get());
    EXPECT_EQ(shown->width(), 6);
    EXPECT_EQ(shown->height(), 4);
    // The white from before the release is gone, so callers must draw again after getting the
    // buffer back.
    EXPECT_EQ(shown->GetPixel(5, 3), engine::Color::clear());
}

// The lazy texture does not keep its result alive. While a caller holds it, get returns the same
// object without calling the maker; once the last holder lets go, the next get calls the maker
// again, so the count goes 0, 1, 2.
TEST(LazyTexture, MadeWhenAskedAndKeptOnlyWhileHeld) {
    int made = 0;
    const engine::LazyTexture lazy([&made] {
        ++made;
        return std::make_shared<engine::Texture>(2, 2);
    });
    EXPECT_EQ(made, 0);
    engine::TexturePtr first = lazy.get();
    EXPECT_EQ(lazy.get(), first);
    EXPECT_EQ(made, 1);
    // A weak pointer watches the texture without being a holder itself.
    std::weak_ptr<engine::Texture> gone = first;
    first.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_NE(lazy.get(), nullptr);
    EXPECT_EQ(made, 2);
    // Without a maker there is nothing to build, and the result is null.
    EXPECT_EQ(engine::LazyTexture().get(), nullptr);
}

}  // namespace
