/*
 * Draws shapes straight into a texture's four-byte pixels. Most shapes are given as a signed
 * distance, negative inside, which FillByDistance evaluates at the pixel centres within the
 * shape's bounds, CoverageAt turns into a share from 0 to 1, and Blend mixes into the pixel.
 * Polygons, and the stars built from them, count sample points inside the outline instead.
 * Coordinates are in pixels with y growing downwards, while the angles of pies and arcs are in
 * degrees and turn with y up.
 */
#include "toolkit/ShapePainter.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Coverage of a pixel whose centre lies at the signed distance from an edge.
float CoverageAt(float distance) {
    // The edge is spread over one pixel: a distance of -0.5 or less gives 1, 0 gives 0.5, and 0.5
    // or more gives 0.
    return Clamp01(0.5f - distance);
}

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float RoundedBoxDistance(Vector2 p, Rect box, float radius) {
    // A radius over half the shorter side is cut down: 8 on a 20 by 10 box becomes 5, which makes
    // the short ends half circles.
    radius = std::min({radius, box.width / 2, box.height / 2});
    const Vector2 centre{box.x + box.width / 2, box.y + box.height / 2};
    const float qx = std::abs(p.x - centre.x) - (box.width / 2 - radius);
    const float qy = std::abs(p.y - centre.y) - (box.height / 2 - radius);
    // This measures from the core left when the radius is taken off each side, and is 0 within it,
    // where the second term below supplies the negative depth. Subtracting the radius moves the
    // zero line out to the rounded edge.
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const Vector2 ap{p.x - a.x, p.y - a.y};
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Clamping t keeps the nearest point on the segment, which gives lines round ends; a segment
    // of no length is treated as the point a.
    const float t = lengthSquared > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y) / lengthSquared) : 0;
    return Length({ap.x - ab.x * t, ap.y - ab.y * t});
}

bool InsidePolygon(const std::vector<Vector2>& points, float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i], b = points[j];
        // Each edge crossed to the right of the point flips the answer. A level edge fails the
        // first test, so the division never meets a zero height.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

Rect AroundCircle(Vector2 centre, float radius) {
    return {centre.x - radius - 1, centre.y - radius - 1, 2 * radius + 2, 2 * radius + 2};
}

}  // namespace

void ShapePainter::Blend(int x, int y, Color colour, float coverage) {
    if (x < 0 || y < 0 || x >= target_.width() || y >= target_.height())
        return;
    std::uint8_t* px = target_.data() + static_cast<std::size_t>(y) * target_.pitch() + x * 4;
    if (erasing_) {
        // Erasing lowers only the alpha and ignores the colour passed in: 200 at coverage 0.25
        // becomes 150.
        px[3] = static_cast<std::uint8_t>(std::lround(px[3] * (1 - Clamp01(coverage))));
        return;
    }
    const float a = Clamp01(colour.a * coverage);
    if (a <= 0)
        return;
    const float dstA = px[3] / 255.0f;
    const float outA = a + dstA * (1 - a);
    auto mix = [&](std::uint8_t dst, float src) {
        // Colours are stored unmultiplied, so both sides are weighted by their alpha and the sum
        // is divided by outA, which the early return above keeps from being 0. Over a clear pixel
        // dstA is 0 and the result is the plain source colour.
        const float value = (src * a + dst / 255.0f * dstA * (1 - a)) / outA;
        return static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255));
    };
    px[0] = mix(px[0], colour.r);
    px[1] = mix(px[1], colour.g);
    px[2] = mix(px[2], colour.b);
    px[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
}

template <typename Distance>
void ShapePainter::FillByDistance(Rect bounds, Color colour, Distance&& distance) {
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y)));
    const int x1 = std::min(target_.width(), static_cast<int>(std::ceil(bounds.xMax())));
    const int y1 = std::min(target_.height(), static_cast<int>(std::ceil(bounds.yMax())));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Blend(x, y, colour, CoverageAt(distance(Vector2{x + 0.5f, y + 0.5f})));
}

void ShapePainter::FillCircle(Vector2 centre, float radius, Color colour) {
    FillByDistance(AroundCircle(centre, radius), colour, [&](Vector2 p) {
        return Length({p.x - centre.x, p.y - centre.y}) - radius;
    });
}

void ShapePainter::StrokeCircle(Vector2 centre, float radius, float width, Color colour) {
    FillByDistance(AroundCircle(centre, radius + width / 2), colour, [&](Vector2 p) {
        return std::abs(Length({p.x - centre.x, p.y - centre.y}) - radius) - width / 2;
    });
}

void ShapePainter::FillPie(Vector2 centre, float radius, float fromDegrees, float toDegrees,
                           Color colour) {
    const float from = fromDegrees * kPi / 180, to = toDegrees * kPi / 180;
    FillByDistance(AroundCircle(centre, radius), colour, [&](Vector2 p) {
        const float dx = p.x - centre.x, dy = centre.y - p.y;  // y up for angles
        float angle = std::atan2(dy, dx);
        // atan2 gives -180 to 180 degrees, so for a pie from 270 to 450 a pixel at 45 is raised to
        // 405 and falls inside.
        while (angle < from)
            angle += 2 * kPi;
        const bool within = angle <= to;
        const float edge = Length({dx, dy}) - radius;
        // A distance of at least 1 means no coverage, so the straight sides are cut pixel by pixel
        // while the rim is smoothed.
        return within ? edge : std::max(edge, 1.0f);
    });
}

void ShapePainter::StrokeArc(Vector2 centre, float radius, float width, float fromDegrees,
                             float toDegrees, Color colour) {
    const float from = fromDegrees * kPi / 180, to = toDegrees * kPi / 180;
    const Vector2 start{centre.x + radius * std::cos(from), centre.y - radius * std::sin(from)};
    const Vector2 end{centre.x + radius * std::cos(to), centre.y - radius * std::sin(to)};
    FillByDistance(AroundCircle(centre, radius + width / 2), colour, [&](Vector2 p) {
        const float dx = p.x - centre.x, dy = centre.y - p.y;
        float angle = std::atan2(dy, dx);
        while (angle < from)
            angle += 2 * kPi;
        if (angle <= to)
            return std::abs(Length({dx, dy}) - radius) - width / 2;
        // Beyond the arc's ends the distance to the nearer end point takes over, which gives the
        // stroke round caps.
        const float toStart = Length({p.x - start.x, p.y - start.y});
        const float toEnd = Length({p.x - end.x, p.y - end.y});
        return std::min(toStart, toEnd) - width / 2;
    });
}

void ShapePainter::FillEllipse(Vector2 centre, Vector2 radii, Color colour) {
    const Rect bounds{centre.x - radii.x - 1, centre.y - radii.y - 1, 2 * radii.x + 2,
                      2 * radii.y + 2};
    FillByDistance(bounds, colour, [&](Vector2 p) {
        const float nx = (p.x - centre.x) / radii.x, ny = (p.y - centre.y) / radii.y;
        const float k = Length({nx, ny});
        // The normalised distance scaled back by the radius along that direction.
        const float scale = k > 0 ? Length({nx * radii.x, ny * radii.y}) / k : 0;
        // With radii 10 and 5, a point 12 to the right of the centre has k 1.2 and scale 10, so
        // its distance is 2 pixels.
        return (k - 1) * scale;
    });
}

void ShapePainter::FillRoundedRect(Rect box, float radius, Color colour) {
    FillByDistance({box.x - 1, box.y - 1, box.width + 2, box.height + 2}, colour,
                   [&](Vector2 p) { return RoundedBoxDistance(p, box, radius); });
}

void ShapePainter::StrokeRoundedRect(Rect box, float radius, float width, Color colour) {
    FillByDistance({box.x - 1, box.y - 1, box.width + 2, box.height + 2}, colour, [&](Vector2 p) {
        const float d = RoundedBoxDistance(p, box, radius);
        // Taking the larger of the distances to the outer and inner edge keeps the stroke within
        // the box. At width 2, a depth of 1 gives -1 and is painted, a depth of 3 gives 1 and is
        // not.
        return std::max(d, -d - width);
    });
}

void ShapePainter::StrokeLine(Vector2 from, Vector2 to, float width, Color colour) {
    const float r = width / 2;
    const Rect bounds{std::min(from.x, to.x) - r - 1, std::min(from.y, to.y) - r - 1,
                      std::abs(to.x - from.x) + width + 2, std::abs(to.y - from.y) + width + 2};
    FillByDistance(bounds, colour, [&](Vector2 p) { return SegmentDistance(p, from, to) - r; });
}

void ShapePainter::FillPolygon(const std::vector<Vector2>& points, Color colour) {
    if (points.size() < 3)
        return;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Vector2& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(target_.width(), static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(target_.height(), static_cast<int>(std::ceil(maxY)));
    constexpr int kSamples = 4;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            // Sixteen points a quarter pixel apart are tested, so 8 hits give a coverage of 0.5.
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += InsidePolygon(points, x + (sx + 0.5f) / kSamples,
                                          y + (sy + 0.5f) / kSamples);
            if (hits > 0)
                Blend(x, y, colour, hits / static_cast<float>(kSamples * kSamples));
        }
}

void ShapePainter::FillStar(Vector2 centre, int points, float outer, float inner, Color colour) {
    std::vector<Vector2> outline;
    for (int i = 0; i < points * 2; ++i) {
        // Starting at -90 degrees with y downwards puts the first tip straight up; five points
        // make ten corners 36 degrees apart, outer and inner in turn.
        const float angle = -kPi / 2 + i * kPi / points;
        const float r = i % 2 == 0 ? outer : inner;
        outline.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    FillPolygon(outline, colour);
}

engine::TexturePtr RoundedRectTexture(int width, int height, float radius, float outline) {
    auto texture = std::make_shared<engine::Texture>(width, height, Color::clear());
    ShapePainter painter(*texture);
    // The box fills the whole texture. The outermost pixel centres lie 0.5 inside it, so a filled
    // box has full coverage along its straight edges.
    const Rect box{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (outline > 0)
        painter.StrokeRoundedRect(box, radius, outline, Color::white());
    else
        painter.FillRoundedRect(box, radius, Color::white());
    return texture;
}

}  // namespace toolkit
