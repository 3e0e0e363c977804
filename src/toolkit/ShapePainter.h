#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace toolkit {

// Paints anti-aliased shapes into a texture, blending each over what is
// there (straight alpha, source over), for pictures made in code: icons,
// badges, rounded panels. Coordinates are texture pixels with y from the top
// and pixel centres at +0.5; edges are smoothed over about one pixel.
class ShapePainter {
public:
    // The painting happens within the frame the painter is made in, so the
    // texture counts as changed from here on.
    explicit ShapePainter(engine::Texture& target) : target_(target) { target_.MarkPixelsChanged(); }

    engine::Texture& target() { return target_; }
    // While erasing, shapes cut holes instead: each pixel's alpha drops by
    // the shape's coverage (the colour is ignored). For cut-outs in icons.
    void set_erasing(bool erasing) { erasing_ = erasing; }

    void FillCircle(engine::Vector2 centre, float radius, engine::Color colour);
    // A ring between radius - width / 2 and radius + width / 2.
    void StrokeCircle(engine::Vector2 centre, float radius, float width, engine::Color colour);
    // The part of a filled circle between two angles (degrees, counter-clockwise
    // from the right on screen).
    void FillPie(engine::Vector2 centre, float radius, float fromDegrees, float toDegrees,
                 engine::Color colour);
    // An arc of a ring with round ends, between two angles (degrees,
    // counter-clockwise from the right on screen).
    void StrokeArc(engine::Vector2 centre, float radius, float width, float fromDegrees,
                   float toDegrees, engine::Color colour);
    void FillEllipse(engine::Vector2 centre, engine::Vector2 radii, engine::Color colour);
    // A box with corners rounded by radius (clamped to half the shorter side).
    void FillRoundedRect(engine::Rect box, float radius, engine::Color colour);
    void StrokeRoundedRect(engine::Rect box, float radius, float width, engine::Color colour);
    // A line with round ends.
    void StrokeLine(engine::Vector2 from, engine::Vector2 to, float width, engine::Color colour);
    // A polygon filled by the even-odd rule, its outline smoothed by 4 x 4
    // samples a pixel.
    void FillPolygon(const std::vector<engine::Vector2>& points, engine::Color colour);
    // A star of the given points between the outer and inner radius, its first
    // point straight up.
    void FillStar(engine::Vector2 centre, int points, float outer, float inner,
                  engine::Color colour);

    // Blends colour over one pixel, its alpha scaled by coverage (0..1).
    void Blend(int x, int y, engine::Color colour, float coverage);

private:
    // Paints coverage(pixel centre) over the pixels of the box; coverage
    // comes from a signed distance (negative inside).
    template <typename Distance>
    void FillByDistance(engine::Rect bounds, engine::Color colour, Distance&& distance);

    engine::Texture& target_;
    bool erasing_ = false;
};

// A white picture of a box with rounded corners, width x height pixels; with
// a width, only its outline.
engine::TexturePtr RoundedRectTexture(int width, int height, float radius, float outline = 0);

}  // namespace toolkit
