/*
 * Draws filled rectangles, textured rectangles and coverage masks into a texture by blending
 * pixels in software. A drawing turns its colour into bytes, stops if the alpha is 0, reports its
 * box and signature through Measured when tracking is on, and then blends. Unrotated rectangles
 * without a mask go through AxisAligned and are blended as whole rows; rotated, sheared or masked
 * ones go through Scan pixel by pixel. The clip bounds them all, and opaque_, settled at
 * construction, picks between the row blends for opaque and for other targets.
 */
#include "toolkit/Rasterizer.h"

#include "toolkit/PixelSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace toolkit {

namespace {

// Divides by 255 with rounding but no division, for products of two bytes (0 to 65025). For 100 *
// 200 = 20000 the first sum is 20128, then 20128 + 78 = 20206, and the shift gives 78, the rounded
// 78.43.
inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Adding 0.5 makes the cast round to nearest: 0.5 gives 127.5 + 0.5 = 128.
inline int ToByte(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline void Blend(std::uint8_t* d, int r, int g, int b, int a) {
    PixelSpans::BlendPixel(d, r, g, b, a);
}

// Narrows [lo, hi) to the i for which 0 <= base + step * i < 1.
inline void NarrowToUnit(float base, float step, int& lo, int& hi) {
    // Without a step the value is the same for all i, so the range stays whole or becomes empty.
    if (step == 0) {
        if (base < 0 || base >= 1)
            hi = lo;
        return;
    }
    // The lower end is included and the upper excluded, so both round up: base -0.45 and step 0.1
    // give 5 and 15, ten pixels. The result may have lo above hi, which callers must take as
    // empty.
    if (step > 0) {
        lo = std::max(lo, static_cast<int>(std::ceil(-base / step)));
        hi = std::min(hi, static_cast<int>(std::ceil((1 - base) / step)));
    } else {
        // A falling value swaps the ends: base 1.05 and step -0.1 give floor(0.5) + 1 = 1 and
        // floor(10.5) + 1 = 11, so i runs from 1 to 10. The added 1 drops an i whose value is
        // exactly 1 and keeps one whose value is exactly 0.
        lo = std::max(lo, static_cast<int>(std::floor((1 - base) / step)) + 1);
        hi = std::min(hi, static_cast<int>(std::floor(-base / step)) + 1);
    }
}

// Bilinear lookup inside a block of texels, in 8.8 fixed point.
struct TexelBlock {
    const std::uint8_t* pixels;
    int width;
    // Inclusive bounds, with rows counted from the top. Sampling clamps to them, so the edge of a
    // sprite takes no colour from texels beside it in the same texture.
    int minX, maxX, minRow, maxRow;

    // Whole coordinates are texel centres here, so callers take off half a texel first.
    void Sample(float x, float row, int out[4]) const {
        const float fx = std::floor(x);
        const float fy = std::floor(row);
        int x0 = static_cast<int>(fx);
        int y0 = static_cast<int>(fy);
        const int wx = static_cast<int>((x - fx) * 256.0f);
        const int wy = static_cast<int>((row - fy) * 256.0f);
        // The second neighbours are worked out before x0 and y0 are clamped. At x = -0.5 with minX
        // 0 both columns then become 0; taken from a clamped x0, the second would be 1 and the
        // edge would blend inwards.
        int x1 = std::clamp(x0 + 1, minX, maxX);
        int y1 = std::clamp(y0 + 1, minRow, maxRow);
        x0 = std::clamp(x0, minX, maxX);
        y0 = std::clamp(y0, minRow, maxRow);
        const std::uint8_t* p00 = At(x0, y0);
        if (wx == 0 && wy == 0) {
            for (int c = 0; c < 4; ++c)
                out[c] = p00[c];
            return;
        }
        const std::uint8_t* p10 = At(x1, y0);
        const std::uint8_t* p01 = At(x0, y1);
        const std::uint8_t* p11 = At(x1, y1);
        // Each pair of weights adds up to 256, so the sums are scaled by 65536, which the shift
        // removes, rounding down. Texels 100 and 200 with wx 64 and wy 0 give (32000 * 256) >> 16
        // = 125.
        for (int c = 0; c < 4; ++c) {
            const int top = p00[c] * (256 - wx) + p10[c] * wx;
            const int bottom = p01[c] * (256 - wx) + p11[c] * wx;
            out[c] = (top * (256 - wy) + bottom * wy) >> 16;
        }
    }
    const std::uint8_t* At(int x, int row) const {
        return pixels + (static_cast<std::size_t>(row) * width + x) * 4;
    }
    std::size_t texelCount() const {
        return static_cast<std::size_t>(maxX - minX + 1) *
               static_cast<std::size_t>(maxRow - minRow + 1);
    }
    // Whether each row of the block holds one colour.
    bool RowsUniform() const {
        for (int row = minRow; row <= maxRow; ++row) {
            const std::uint8_t* first = At(minX, row);
            for (int x = minX + 1; x <= maxX; ++x)
                if (std::memcmp(At(x, row), first, 4) != 0)
                    return false;
        }
        return true;
    }
    // Whether each column of the block holds one colour.
    bool ColumnsUniform() const {
        const std::size_t bytes = static_cast<std::size_t>(maxX - minX + 1) * 4;
        // Comparing whole rows with the first one tests all columns at once; a block of one row
        // passes.
        for (int row = minRow + 1; row <= maxRow; ++row)
            if (std::memcmp(At(minX, row), At(minX, minRow), bytes) != 0)
                return false;
        return true;
    }
    // Whether every texel of the block is the same; the centre of a panel
    // sprite usually is, and is then drawn as a plain fill.
    bool IsUniform() const {
        // Copying the four bytes into an integer allows one comparison per texel without an
        // unaligned read. Just equality counts, so byte order does not matter.
        std::uint32_t first;
        std::memcpy(&first, At(minX, minRow), 4);
        for (int row = minRow; row <= maxRow; ++row) {
            const std::uint8_t* p = At(minX, row);
            for (int x = minX; x <= maxX; ++x, p += 4) {
                std::uint32_t texel;
                std::memcpy(&texel, p, 4);
                if (texel != first)
                    return false;
            }
        }
        return true;
    }
};

}  // namespace

// The common case of an unrotated picture: columns and rows sample
// independently, so their texel positions are worked out once. Each row is
// sampled into a scratch row, then tinted and blended as a span.
template <typename Block, typename Span, typename BlendRow, typename BlendColor>
void DrawAxisAligned(std::vector<std::uint8_t>& scratch,
                     std::vector<BilinearRows::Column>& columns, BilinearRows& bilinear,
                     const Span& span,
                     const Block& block, engine::Rect texels, float top,
                     const std::uint8_t tint[4], BlendRow&& blendRow, BlendColor&& blendColor) {
    if (span.x0 >= span.x1 || span.y0 >= span.y1)
        return;
    const std::size_t count = static_cast<std::size_t>(span.x1 - span.x0);
    // The edges of a panel sprite vary across the edge only: a block whose
    // rows are each one colour gives rows of one colour, and a block whose
    // columns are each one colour gives the same row all the way down. Both
    // come out of the same sums, bit for bit, at a fraction of the work.
    const bool rowsUniform = block.RowsUniform();
    // At most one of the two shortcuts is on; a block of a single colour counts as rowsUniform.
    const bool columnsUniform = !rowsUniform && block.ColumnsUniform();
    const std::size_t sampled = rowsUniform ? 1 : count;
    columns.resize(sampled);
    bool anyBetween = false;
    for (std::size_t k = 0; k < sampled; ++k) {
        const int i = span.x0 + static_cast<int>(k);
        const float u = std::clamp(span.uBase + span.uPerX * static_cast<float>(i), 0.0f, 0.99999f);
        // Taking off 0.5 moves from texel edges to texel centres: four texels drawn four pixels
        // wide give x = 0, 1, 2, 3, all with weight 0.
        const float x = texels.x + u * texels.width - 0.5f;
        const float fx = std::floor(x);
        const int weight = static_cast<int>((x - fx) * 256.0f);
        const int x0 = std::clamp(static_cast<int>(fx), block.minX, block.maxX);
        const int x1 = std::clamp(static_cast<int>(fx) + 1, block.minX, block.maxX);
        columns[k] = {x0, x1, weight};
        anyBetween = anyBetween || weight != 0;
    }
    // Set up only once a row needs the sums.
    bool bilinearReady = false;
    scratch.resize(count * 4);
    const std::size_t texRow = static_cast<std::size_t>(block.width) * 4;
    bool rowReady = false;
    for (int j = span.y0; j < span.y1; ++j) {
        std::uint8_t* out = scratch.data();
        // The kept row is already tinted, so it goes straight to blending; passing it through
        // TintRow again would apply the tint twice.
        if (rowReady) {
            blendRow(span.x0, j, out, count);
            continue;
        }
        const float v = std::clamp(span.vBase + span.vPerY * static_cast<float>(j), 0.0f, 0.99999f);
        // v grows upwards and rows grow downwards, hence 1 - v. With top 32 and 16 texels of
        // height, v = 0.75 gives 32 + 4 - 0.5 = 35.5, halfway between rows 35 and 36.
        const float row = top + (1 - v) * texels.height - 0.5f;
        const float fy = std::floor(row);
        const int wy = static_cast<int>((row - fy) * 256.0f);
        const int y0 = std::clamp(static_cast<int>(fy), block.minRow, block.maxRow);
        const int y1 = std::clamp(static_cast<int>(fy) + 1, block.minRow, block.maxRow);
        const std::uint8_t* r0 = block.pixels + static_cast<std::size_t>(y0) * texRow;
        const std::uint8_t* r1 = block.pixels + static_cast<std::size_t>(y1) * texRow;
        // When neither the row nor any column falls between texels, a plain copy gives the exact
        // texels.
        if (wy == 0 && !anyBetween) {
            for (std::size_t i = 0; i < sampled; ++i)
                std::memcpy(out + i * 4, r0 + static_cast<std::size_t>(columns[i].x0) * 4, 4);
        } else {
            // The columns are the same for all rows, so one setup before the first Sample serves
            // the whole drawing.
            if (!bilinearReady)
                bilinear.SetColumns(columns);
            bilinearReady = true;
            bilinear.Sample(r0, r1, wy, sampled, out);
        }
        PixelSpans::TintRow(out, sampled, tint);
        // The scratch row holds a single tinted pixel here, which blendColor spreads over the full
        // width. Handing it to blendRow would read pixels that were not sampled.
        if (rowsUniform) {
            blendColor(span.x0, j, count, out);
            continue;
        }
        rowReady = columnsUniform;
        blendRow(span.x0, j, out, count);
    }
}

// Scans the target's pixels as one long row, so construction costs up to a full pass over the
// picture.
Rasterizer::Rasterizer(engine::Texture& target)
    : target_(target),
      opaque_(PixelSpans::RowIsOpaque(target.data(), static_cast<std::size_t>(target.width()) *
                                                         static_cast<std::size_t>(target.height()))) {
    ResetClip();
}

// Skips the scan and takes the target as opaque, so the caller must pass one whose alphas are all
// 255.
Rasterizer::Rasterizer(engine::Texture& target, Target) : target_(target), opaque_(true) {
    ResetClip();
}

// Passing null ends box tracking and also clears measureOnly_, so later drawings reach the pixels
// again. The box is not emptied here: drawings add to what it already holds.
void Rasterizer::Track(PixelBox* touched, bool measureOnly) {
    touched_ = touched;
    measureOnly_ = touched != nullptr && measureOnly;
}

namespace {

// What a drawing draws from, folded into 64 bits (FNV-1a over the bytes).
class Signature {
public:
    template <typename T>
    Signature& Add(const T& value) {
        // Hashes the raw bytes, so order and type size count, and 0.0 and -0.0 give different
        // input.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
        return *this;
    }
    // Structures are added field by field, which keeps padding bytes out of the hash.
    Signature& Add(const LocalToPixels& m) {
        return Add(m.origin.x).Add(m.origin.y).Add(m.axisX.x).Add(m.axisX.y).Add(m.axisY.x).Add(
            m.axisY.y);
    }
    Signature& Add(const engine::Rect& r) { return Add(r.x).Add(r.y).Add(r.width).Add(r.height); }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// The whole pixels the rectangle's four mapped corners span.
PixelBox CornersBox(const LocalToPixels& m, engine::Rect rect) {
    // The extremes start inside out so that the first corner sets all four. Rounding outwards
    // keeps partly covered pixels: corners from 1.2 to 3.5 give 1 to 4, upper end excluded.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (engine::Vector2 corner : {engine::Vector2{rect.x, rect.y},
                                   {rect.xMax(), rect.y},
                                   {rect.x, rect.yMax()},
                                   {rect.xMax(), rect.yMax()}}) {
        const engine::Vector2 p = m.Apply(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return PixelBox{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                    static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
}

}  // namespace

// Records a drawing and returns true when the caller must stop before touching pixels. That takes
// both touched_ and measureOnly_; recording into parts_ alone lets the drawing go on.
bool Rasterizer::Measured(PixelBox box, std::uint64_t signature) {
    if (touched_ == nullptr && parts_ == nullptr)
        return false;
    box = box.Intersect(clip_);
    if (parts_ != nullptr) {
        // The clip is part of what is drawn: a part moved out of it is another.
        std::uint64_t drawn = kMatchesNothing;
        // A drawing that cannot be compared keeps kMatchesNothing. For the others a hash of 0 is
        // raised to 1, so 0 is not used as a real signature.
        if (signature != kMatchesNothing)
            drawn = std::max<std::uint64_t>(
                1, Signature().Add(signature).Add(clip_.x0).Add(clip_.y0).Add(clip_.x1).Add(clip_.y1).value());
        parts_->push_back({box, drawn});
    }
    if (touched_ == nullptr)
        return false;
    *touched_ = touched_->Union(box);
    return measureOnly_;
}

bool Rasterizer::Measured(const LocalToPixels& m, engine::Rect rect, std::uint64_t signature) {
    if (touched_ == nullptr && parts_ == nullptr)
        return false;
    // The box Scan works in, a pixel wider: the axis-aligned spans lie inside it.
    const PixelBox box = CornersBox(m, rect);
    return Measured(PixelBox{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1}, signature);
}

// Does no clipping: x, y and count must already lie inside the target, as spans narrowed from
// clip_ do.
void Rasterizer::BlendRow(int x, int y, const std::uint8_t* source, std::size_t count) {
    std::uint8_t* d = target_.data() + (static_cast<std::size_t>(y) * target_.width() + x) * 4;
    if (opaque_)
        PixelSpans::BlendOpaqueRow(d, source, count);
    else
        PixelSpans::BlendRow(d, source, count);
}

void Rasterizer::BlendColorRow(int x, int y, std::size_t count, const std::uint8_t color[4]) {
    std::uint8_t* d = target_.data() + (static_cast<std::size_t>(y) * target_.width() + x) * 4;
    // An opaque colour covers whatever lies under it.
    if (color[3] == 255)
        PixelSpans::FillRow(d, count, color);
    else if (opaque_)
        PixelSpans::BlendColorOpaqueRow(d, count, color);
    else
        PixelSpans::BlendColorRow(d, count, color);
}

// Cutting the box to the target keeps the unchecked row writes inside the pixel buffer.
void Rasterizer::set_clip(PixelBox box) {
    clip_ = box.Intersect({0, 0, target_.width(), target_.height()});
}

void Rasterizer::ResetClip() {
    clip_ = {0, 0, target_.width(), target_.height()};
}

// Calls shade with the target pixel and its u, v for each pixel whose centre lies in the mapped
// rectangle and passes the mask. An empty mask keeps them all.
template <typename Shade>
void Rasterizer::Scan(const LocalToPixels& m, engine::Rect rect, const LocalMask& keep,
                      Shade&& shade) {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // A determinant near 0 means the map flattens the rectangle to a line, so there is no inverse
    // to divide out.
    const float det = m.axisX.x * m.axisY.y - m.axisY.x * m.axisX.y;
    if (std::fabs(det) < 1e-12f)
        return;
    // Pixel -> local is the inverse of the affine map; fold in the step to u, v in [0, 1).
    const float ixx = m.axisY.y / det, ixy = -m.axisY.x / det;
    const float iyx = -m.axisX.y / det, iyy = m.axisX.x / det;
    const float uPerX = ixx / rect.width, uPerY = ixy / rect.width;
    const float vPerX = iyx / rect.height, vPerY = iyy / rect.height;
    // With scale 2, origin 10 and a rectangle from 0 of width 50, uPerX is 0.5 / 50 = 0.01 and
    // uBase is -5 / 50 = -0.1, so position 60 gives u = 0.5, the middle.
    const float uBase = (-(ixx * m.origin.x + ixy * m.origin.y) - rect.x) / rect.width;
    const float vBase = (-(iyx * m.origin.x + iyy * m.origin.y) - rect.y) / rect.height;

    const PixelBox box = CornersBox(m, rect).Intersect(clip_);
    if (box.IsEmpty())
        return;

    std::uint8_t* pixels = target_.data();
    const int width = target_.width();
    for (int j = box.y0; j < box.y1; ++j) {
        const float py = static_cast<float>(j) + 0.5f;
        // The halves move to the pixel's centre in both directions, so the inner loop can use the
        // plain column number.
        const float uRow = uBase + uPerY * py + uPerX * 0.5f;
        const float vRow = vBase + vPerY * py + vPerX * 0.5f;
        int lo = box.x0, hi = box.x1;
        // A row crosses the mapped rectangle in one run, so narrowing by u and then by v leaves
        // just the pixels inside, without a test for each.
        NarrowToUnit(uRow, uPerX, lo, hi);
        NarrowToUnit(vRow, vPerX, lo, hi);
        std::uint8_t* row = pixels + static_cast<std::size_t>(j) * width * 4;
        for (int i = lo; i < hi; ++i) {
            const float fi = static_cast<float>(i);
            // Rounding can push the ends of the run slightly out of range; the clamp brings them
            // back below 1.
            const float u = std::clamp(uRow + uPerX * fi, 0.0f, 0.99999f);
            const float v = std::clamp(vRow + vPerX * fi, 0.0f, 0.99999f);
            if (keep && !keep({rect.x + u * rect.width, rect.y + v * rect.height}))
                continue;
            shade(row + static_cast<std::size_t>(i) * 4, u, v);
        }
    }
}

// Accepts mirrored axes, which give negative steps, but sends even a slight rotation or a quarter
// turn to Scan. True does not promise pixels: the span may be empty after clipping.
bool Rasterizer::AxisAligned(const LocalToPixels& m, engine::Rect rect, AxisSpan& span) const {
    if (m.axisX.y != 0 || m.axisY.x != 0 || m.axisX.x == 0 || m.axisY.y == 0)
        return false;
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    // u = (pixel x - left) / width in pixels, and the same for v along y.
    const float left = m.origin.x + m.axisX.x * rect.x;
    const float bottom = m.origin.y + m.axisY.y * rect.y;
    span.uPerX = 1.0f / (m.axisX.x * rect.width);
    // The half pixel puts the samples at pixel centres. With left 10 and 100 pixels of width,
    // uPerX is 0.01 and uBase -0.095, so the span runs from ceil(9.5) = 10 to ceil(109.5) = 110.
    span.uBase = (0.5f - left) * span.uPerX;
    span.vPerY = 1.0f / (m.axisY.y * rect.height);
    span.vBase = (0.5f - bottom) * span.vPerY;
    span.x0 = clip_.x0, span.x1 = clip_.x1, span.y0 = clip_.y0, span.y1 = clip_.y1;
    NarrowToUnit(span.uBase, span.uPerX, span.x0, span.x1);
    NarrowToUnit(span.vBase, span.vPerY, span.y0, span.y1);
    return true;
}

// The colour channels are narrowed to bytes without a clamp, so r, g and b must be 0 to 255.
void Rasterizer::FillSpan(const AxisSpan& span, int r, int g, int b, int a) {
    if (a <= 0 || span.x0 >= span.x1)
        return;
    const std::uint8_t color[4] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b),
                                   static_cast<std::uint8_t>(std::min(a, 255))};
    const std::size_t count = static_cast<std::size_t>(span.x1 - span.x0);
    for (int j = span.y0; j < span.y1; ++j)
        BlendColorRow(span.x0, j, count, color);
}

void Rasterizer::FillRect(const LocalToPixels& toPixels, engine::Rect rect, engine::Color color,
                          const LocalMask& keep) {
    const int r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    if (a == 0)
        return;
    // The signature is worked out only while something is tracking. A mask is a function and
    // cannot be hashed, so a masked drawing is marked as matching nothing. The colour goes in as
    // bytes, so colours that round alike count as the same.
    if ((touched_ != nullptr || parts_ != nullptr) &&
        Measured(toPixels, rect,
                 keep ? kMatchesNothing
                      : Signature().Add('F').Add(toPixels).Add(rect).Add(r).Add(g).Add(b).Add(a).value()))
        return;
    AxisSpan span;
    if (!keep && AxisAligned(toPixels, rect, span)) {
        FillSpan(span, r, g, b, a);
        return;
    }
    Scan(toPixels, rect, keep, [&](std::uint8_t* d, float, float) { Blend(d, r, g, b, a); });
}

void Rasterizer::DrawTexture(const LocalToPixels& toPixels, engine::Rect rect,
                             const engine::Texture& texture, engine::Rect texels,
                             engine::Color tint, const LocalMask& keep) {
    if (texture.width() <= 0 || texture.height() <= 0 || texels.width <= 0 || texels.height <= 0)
        return;
    const int cr = ToByte(tint.r), cg = ToByte(tint.g), cb = ToByte(tint.b), ca = ToByte(tint.a);
    if (ca == 0)
        return;
    // The texture's address and its pictureStamp both go in, so the signature depends on which
    // texture is drawn and on its stamp, without reading its pixels.
    if ((touched_ != nullptr || parts_ != nullptr) &&
        Measured(toPixels, rect,
                 keep ? kMatchesNothing
                      : Signature()
                            .Add('T')
                            .Add(toPixels)
                            .Add(rect)
                            .Add(&texture)
                            .Add(texture.pictureStamp())
                            .Add(texels)
                            .Add(cr)
                            .Add(cg)
                            .Add(cb)
                            .Add(ca)
                            .value()))
        return;
    const int h = texture.height();
    // Turns the texel rectangle, measured from the bottom, into rows from the top. With h 64, y 16
    // and height 16, the rows are 64 - 32 = 32 to 63 - 16 = 47. Fractional edges round outwards,
    // and the clamps keep reads inside the texture.
    TexelBlock block{
        texture.data(),
        texture.width(),
        std::clamp(static_cast<int>(std::floor(texels.x)), 0, texture.width() - 1),
        std::clamp(static_cast<int>(std::ceil(texels.xMax())) - 1, 0, texture.width() - 1),
        std::clamp(h - static_cast<int>(std::ceil(texels.yMax())), 0, h - 1),
        std::clamp(h - 1 - static_cast<int>(std::floor(texels.y)), 0, h - 1)};
    // Left unrounded so that a rectangle with fractional texels is sampled at its true place.
    const float top = static_cast<float>(h) - texels.yMax();
    AxisSpan span;
    if (!keep && AxisAligned(toPixels, rect, span)) {
        // Narrowing can leave an end below its start, and a negative difference would become a
        // huge unsigned count, hence the max with 0.
        const std::size_t pixelCount = static_cast<std::size_t>(std::max(0, span.x1 - span.x0)) *
                                       static_cast<std::size_t>(std::max(0, span.y1 - span.y0));
        // The uniformity test may read the whole block, so it is made only when there are more
        // pixels to draw than texels to read.
        if (pixelCount > block.texelCount() && block.IsUniform()) {
            const std::uint8_t* t = block.At(block.minX, block.minRow);
            FillSpan(span, Div255(t[0] * cr), Div255(t[1] * cg), Div255(t[2] * cb),
                     Div255(t[3] * ca));
            return;
        }
        const std::uint8_t tint[4] = {
            static_cast<std::uint8_t>(cr), static_cast<std::uint8_t>(cg),
            static_cast<std::uint8_t>(cb), static_cast<std::uint8_t>(ca)};
        // The work buffers are members, so their memory is reused from one drawing to the next;
        // one Rasterizer therefore cannot draw from two threads at once.
        DrawAxisAligned(scratch_, columns_, bilinear_, span, block, texels, top, tint,
                        [this](int x, int y, const std::uint8_t* row, std::size_t count) {
                            BlendRow(x, y, row, count);
                        },
                        [this](int x, int y, std::size_t count, const std::uint8_t* color) {
                            BlendColorRow(x, y, count, color);
                        });
        return;
    }
    Scan(toPixels, rect, keep, [&](std::uint8_t* d, float u, float v) {
        int s[4];
        // v runs up the picture; rows run down it.
        block.Sample(texels.x + u * texels.width - 0.5f, top + (1 - v) * texels.height - 0.5f, s);
        Blend(d, Div255(s[0] * cr), Div255(s[1] * cg), Div255(s[2] * cb), Div255(s[3] * ca));
    });
}

// Places the coverage one texel to one pixel, its first column and row at x, y, with no scaling
// and no vertical flip.
void Rasterizer::DrawCoverage(int x, int y, const engine::Texture& coverage, engine::Color color) {
    const int r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    if (a == 0)
        return;
    const PixelBox box =
        PixelBox{x, y, x + coverage.width(), y + coverage.height()}.Intersect(clip_);
    // A mask clipped away entirely returns before Measured, so it adds no entry to parts_.
    if (box.IsEmpty())
        return;
    if ((touched_ != nullptr || parts_ != nullptr) &&
        Measured(box, Signature()
                          .Add('C')
                          .Add(x)
                          .Add(y)
                          .Add(&coverage)
                          .Add(coverage.pictureStamp())
                          .Add(r)
                          .Add(g)
                          .Add(b)
                          .Add(a)
                          .value()))
        return;
    const std::size_t count = static_cast<std::size_t>(box.x1 - box.x0);
    // The glyphs' coverage scales the alpha of the text colour; an uncovered
    // pixel blends as alpha 0, which leaves the target as it is.
    const std::uint8_t colour[4] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
    for (int j = box.y0; j < box.y1; ++j) {
        // The box starts at or after x, y, so the offsets are not negative. With x = -3 and a clip
        // from 0, box.x0 is 0 and reading starts at column 3.
        const std::uint8_t* src =
            coverage.data() +
            (static_cast<std::size_t>(j - y) * coverage.width() + (box.x0 - x)) * 4;
        std::uint8_t* d =
            target_.data() + (static_cast<std::size_t>(j) * target_.width() + box.x0) * 4;
        if (opaque_)
            PixelSpans::BlendCoverageOpaqueRow(d, src, count, colour);
        else
            PixelSpans::BlendCoverageRow(d, src, count, colour);
    }
}

}  // namespace toolkit
