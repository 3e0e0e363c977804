#pragma once

#include <array>

#include "engine/Math.h"

namespace toolkit {

// Maps a rectangle's local space onto target pixels (x right, y down, pixel
// (i, j) covering [i, i+1) x [j, j+1)): pixel = origin + axisX * x + axisY * y.
struct LocalToPixels {
    engine::Vector2 origin;
    engine::Vector2 axisX{1, 0};
    engine::Vector2 axisY{0, -1};

    engine::Vector2 Apply(engine::Vector2 local) const {
        return origin + axisX * local.x + axisY * local.y;
    }
    // How many pixels one local unit spans, measured along local x.
    float PixelsPerUnit() const { return axisX.magnitude(); }
};

// Maps world space (y up) onto target pixels (y down), with a scale per axis.
struct WorldToPixels {
    float worldLeft = 0;
    float worldTop = 0;
    float scaleX = 1;
    float scaleY = 1;

    engine::Vector2 Apply(engine::Vector3 world) const {
        return {(world.x - worldLeft) * scaleX, (worldTop - world.y) * scaleY};
    }
    // The mapping that puts the world rectangle onto a target of the given size.
    static WorldToPixels Fit(engine::Rect world, int width, int height) {
        WorldToPixels m;
        m.worldLeft = world.x;
        m.worldTop = world.yMax();
        m.scaleX = world.width > 0 ? static_cast<float>(width) / world.width : 1;
        m.scaleY = world.height > 0 ? static_cast<float>(height) / world.height : 1;
        return m;
    }

    // The local-to-pixel mapping of a rectangle from its local rectangle and
    // its world corners (bottom-left, top-left, top-right, bottom-right).
    LocalToPixels ForRect(engine::Rect local, const std::array<engine::Vector3, 4>& corners) const {
        const engine::Vector2 bl = Apply(corners[0]);
        const engine::Vector2 tl = Apply(corners[1]);
        const engine::Vector2 br = Apply(corners[3]);
        LocalToPixels m;
        m.axisX = local.width != 0 ? (br - bl) / local.width : engine::Vector2{};
        m.axisY = local.height != 0 ? (tl - bl) / local.height : engine::Vector2{};
        m.origin = bl - m.axisX * local.x - m.axisY * local.y;
        return m;
    }
};

// A block of whole target pixels, [x0, x1) x [y0, y1), rows from the top.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox Intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool Intersects(const PixelBox& o) const { return !Intersect(o).IsEmpty(); }
    // Whether every pixel of the other box lies in this one.
    bool Contains(const PixelBox& o) const {
        return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    // The smallest box holding both; an empty box adds nothing.
    PixelBox Union(const PixelBox& o) const {
        if (o.IsEmpty())
            return *this;
        if (IsEmpty())
            return o;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    long long Area() const {
        return IsEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0);
    }
    bool operator==(const PixelBox&) const = default;
};

}  // namespace toolkit
