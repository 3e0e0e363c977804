#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"
#include "toolkit/BilinearRows.h"
#include "toolkit/PixelMapping.h"

namespace toolkit {

// Draws rectangles, plain or textured, into an RGBA texture, blending over
// what is there (straight alpha, source over). A pixel is drawn when its
// centre lies inside the rectangle and inside the clip box; there is no
// anti-aliasing of edges. Over an opaque target the result is the usual UI
// blend, colour * a + target * (1 - a).
class Rasterizer {
public:
    explicit Rasterizer(engine::Texture& target);
    // For a caller that knows the target is opaque (a screen it cleared
    // itself), which saves looking at every pixel first.
    enum class Target { Opaque };
    Rasterizer(engine::Texture& target, Target known);

    engine::Texture& target() { return target_; }
    PixelBox clip() const { return clip_; }
    void set_clip(PixelBox box);
    void ResetClip();

    // Keeps only the points of the rectangle for which keep(local) is true
    // (radial fills); unset keeps every point.
    using LocalMask = std::function<bool(engine::Vector2 local)>;

    void FillRect(const LocalToPixels& toPixels, engine::Rect rect, engine::Color color,
                  const LocalMask& keep = {});
    // Stretches the texels block of texture (texel units, y from the texture's
    // bottom, as sprites count it) over the rectangle, tinted by colour.
    // Scaled pictures are sampled bilinearly, inside the block only.
    void DrawTexture(const LocalToPixels& toPixels, engine::Rect rect,
                     const engine::Texture& texture, engine::Rect texels, engine::Color tint,
                     const LocalMask& keep = {});
    // Tints a coverage picture (its alpha channel) placed 1:1 at a pixel
    // position, as text glyphs are drawn.
    void DrawCoverage(int x, int y, const engine::Texture& coverage, engine::Color color);

    // While a box is given, every drawing adds the pixels it may touch
    // (inside the clip) to it; with measureOnly the drawings touch nothing
    // else. A window uses it to learn which part of the screen a graphic
    // covers, to redraw only what changed.
    void Track(PixelBox* touched, bool measureOnly);
    // One drawing's pixels and what it drew them from: two drawings alike
    // in everything they draw from have the same signature, and one drawn
    // through a callback (a radial fill's mask) has kMatchesNothing.
    struct Part {
        PixelBox box;
        std::uint64_t signature = 0;
        bool SameAs(const Part& other) const {
            return signature != kMatchesNothing && signature == other.signature;
        }
    };
    static constexpr std::uint64_t kMatchesNothing = 0;
    // While a list is given, every drawing (measured or not) adds its part
    // to it, in order.
    void TrackParts(std::vector<Part>* parts) { parts_ = parts; }

private:
    // The pixels of an unrotated rectangle: columns and rows, with u of each
    // column and v of each row; false when the mapping rotates or shears.
    struct AxisSpan {
        int x0, x1, y0, y1;
        float uBase, uPerX, vBase, vPerY;
    };
    bool AxisAligned(const LocalToPixels& toPixels, engine::Rect rect, AxisSpan& span) const;
    void FillSpan(const AxisSpan& span, int r, int g, int b, int a);
    // Adds the pixels a rectangle may cover to the tracked box; true when
    // only measuring, so the drawing stops there.
    bool Measured(const LocalToPixels& toPixels, engine::Rect rect, std::uint64_t signature);
    bool Measured(PixelBox box, std::uint64_t signature);
    template <typename Shade>
    void Scan(const LocalToPixels& toPixels, engine::Rect rect, const LocalMask& keep,
              Shade&& shade);

    // Blends count source pixels (or one colour) over the target row at (x, y).
    void BlendRow(int x, int y, const std::uint8_t* source, std::size_t count);
    void BlendColorRow(int x, int y, std::size_t count, const std::uint8_t color[4]);

    engine::Texture& target_;
    PixelBox clip_;
    // An opaque target stays opaque under source-over, so it is looked at
    // once, when the drawing begins, rather than row by row.
    bool opaque_ = false;
    // One row of source pixels, sampled before it is blended as a span.
    std::vector<std::uint8_t> scratch_;
    // The texel columns of the row being drawn.
    std::vector<BilinearRows::Column> columns_;
    BilinearRows bilinear_;
    PixelBox* touched_ = nullptr;
    bool measureOnly_ = false;
    std::vector<Part>* parts_ = nullptr;
};

}  // namespace toolkit
