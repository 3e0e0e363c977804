/*
 * Gives tests two ways to judge a picture: single pixels read as 0-255 channels, and counts of
 * pixels that differ. A pixel is four bytes and rows run from the top, while the scene measures
 * upwards from the bottom; PixelWithin turns one into the other. CountDiffering goes through
 * PixelAt and Near, DifferingPixels compares the raw bytes.
 */
#include "support/RenderCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>

#include "support/ImageFiles.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SceneSnapshot.h"

namespace testsupport {

toolkit::RectTransform* RectAt(const char* name, engine::GameObject* parent, float x, float y,
                               float width, float height) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0, 0}, {0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta({width, height});
    rt->set_anchoredPosition({x, y});
    return rt;
}

engine::TexturePtr RenderScreen(const std::string& name) {
    engine::TexturePtr picture = toolkit::SceneSnapshot::Capture();
    // A variable that is set but empty counts as not set; otherwise the path would begin at the
    // root folder.
    if (const char* folder = std::getenv("TEST_SNAPSHOTS"); folder != nullptr && *folder != '\0')
        toolkit::SceneSnapshot::WritePng(*picture, std::string(folder) + "/" + name + ".png");
    return picture;
}

engine::TexturePtr ThroughPng(const engine::Texture& picture, const std::string& path) {
    auto decoded = std::make_shared<engine::Texture>();
    if (!toolkit::SceneSnapshot::WritePng(picture, path)) {
        // ADD_FAILURE marks the test as failed without leaving it, so the caller still gets a
        // texture and not null.
        ADD_FAILURE() << "cannot write " << path;
        return decoded;
    }
    *decoded = DecodeImageFile(path);
    if (decoded->width() == 0)
        ADD_FAILURE() << "cannot decode " << path;
    return decoded;
}

Rgba PixelAt(const engine::Texture& picture, int x, int y) {
    // A point outside reads as transparent black, so a block reaching past the edge does not read
    // foreign memory.
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return {};
    const std::uint8_t* p =
        picture.data() + (static_cast<std::size_t>(y) * picture.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Rgba PixelWithin(const engine::Texture& screen, engine::GameObject* object, float across, float up) {
    const auto corners = toolkit::RectTransform::Of(object)->GetWorldCorners();
    const float x = corners[0].x + across * (corners[2].x - corners[0].x);
    const float y = corners[0].y + up * (corners[2].y - corners[0].y);
    // Rows count from the top: on a screen 100 high, y = 0.5 is cut to 0 and reads row 99.
    return PixelAt(screen, static_cast<int>(x), screen.height() - 1 - static_cast<int>(y));
}

Rgba Opaque(engine::Color colour) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
    const auto channel = [](float value) { return static_cast<int>(value * 255 + 0.5f); };
    return {channel(colour.r), channel(colour.g), channel(colour.b), 255};
}

bool Near(Rgba a, Rgba e, int t) {
    return std::abs(a.r - e.r) <= t && std::abs(a.g - e.g) <= t && std::abs(a.b - e.b) <= t &&
           std::abs(a.a - e.a) <= t;
}

std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

int CountDiffering(const engine::Texture& picture, int x0, int y0, int x1, int y1, Rgba colour,
                   int tolerance) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(PixelAt(picture, x, y), colour, tolerance))
                ++count;
    return count;
}

int DifferingPixels(const engine::Texture& a, const engine::Texture& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return a.width() * a.height();
    int differing = 0;
    for (std::size_t i = 0; i < a.pitch() * static_cast<std::size_t>(a.height()); i += 4)
        differing += std::memcmp(a.data() + i, b.data() + i, 4) != 0 ? 1 : 0;
    return differing;
}

}  // namespace testsupport
