#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace toolkit {
class RectTransform;
}

namespace testsupport {

// A bare rectangle at (x, y) from its parent's bottom-left corner, pivot at
// its own bottom-left: nothing drawn until a graphic is added.
toolkit::RectTransform* RectAt(const char* name, engine::GameObject* parent, float x, float y,
                               float width, float height);

// What the screen shows now, drawn at the screen's size. When TEST_SNAPSHOTS
// names a folder, the picture is also written there as <name>.png, to look at.
engine::TexturePtr RenderScreen(const std::string& name = "screen");

// Writes the picture as a PNG and reads it back decoded, so that a check
// looks at what a file would hold. Fails the test when either step fails.
engine::TexturePtr ThroughPng(const engine::Texture& picture, const std::string& path);

// A pixel as 0-255 channels, y from the top, for readable expectations.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
Rgba PixelAt(const engine::Texture& picture, int x, int y);
// The pixel of a picture of the whole screen at a point of an object's box,
// given as fractions across (from its left) and up (from its bottom).
Rgba PixelWithin(const engine::Texture& screen, engine::GameObject* object, float across, float up);
// A colour as 0-255 channels, fully opaque.
Rgba Opaque(engine::Color colour);
// Whether every channel lies within tolerance of the expected one.
bool Near(Rgba actual, Rgba expected, int tolerance = 2);
std::ostream& operator<<(std::ostream& out, const Rgba& p);

// Pixels in the block [x0, x1) x [y0, y1) that differ from colour by more
// than tolerance in some channel.
int CountDiffering(const engine::Texture& picture, int x0, int y0, int x1, int y1, Rgba colour,
                   int tolerance = 8);

// Pixels in which two pictures differ at all; every pixel when their sizes differ.
int DifferingPixels(const engine::Texture& a, const engine::Texture& b);

}  // namespace testsupport
