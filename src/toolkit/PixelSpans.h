#pragma once

#include <cstddef>
#include <cstdint>

namespace toolkit {

// Rows of RGBA pixels blended the way the rasterizer blends them (straight
// alpha, source over), several pixels to a vector register where the target
// row is opaque, which a screen or a camera target cleared to a solid colour
// always is. The results are those of the one-pixel blend, bit for bit: the
// opaque case rounds exactly as d + round((s - d) * a / 255) does, and a row
// holding any pixel that is not opaque is blended one pixel at a time.
class PixelSpans {
public:
    // How many pixels a step works on: one (the blend every other width
    // matches), four in 16-byte registers (any x86-64 or ARM processor), or
    // eight in 32-byte ones where the processor has AVX2. The widest the
    // processor has is used unless set otherwise.
    enum class Width { OnePixel, Four, Eight };
    static Width width();
    static Width widest();
    // For comparing the widths on one machine; a width the processor lacks
    // falls back to the widest it has.
    static void set_width(Width width);

    // One pixel of source over one pixel of target (r, g, b, a in 0..255).
    static void BlendPixel(std::uint8_t* target, int r, int g, int b, int a);
    // count source pixels over count target pixels.
    static void BlendRow(std::uint8_t* target, const std::uint8_t* source, std::size_t count);
    // One colour over count target pixels.
    static void BlendColorRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]);
    // One colour over count target pixels, its alpha scaled by the alpha of
    // each coverage pixel (x * a / 255, rounded), as text glyphs are drawn.
    static void BlendCoverageRow(std::uint8_t* target, const std::uint8_t* coverage,
                                 std::size_t count, const std::uint8_t color[4]);
    // The same for a target row known to be opaque (a drawing whose target
    // was opaque when it began stays opaque), without looking first.
    static void BlendOpaqueRow(std::uint8_t* target, const std::uint8_t* source,
                               std::size_t count);
    static void BlendColorOpaqueRow(std::uint8_t* target, std::size_t count,
                                    const std::uint8_t color[4]);
    static void BlendCoverageOpaqueRow(std::uint8_t* target, const std::uint8_t* coverage,
                                       std::size_t count, const std::uint8_t color[4]);
    // Writes one colour to count pixels.
    static void FillRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]);
    // Multiplies count pixels by a tint, channel by channel (x * t / 255, rounded).
    static void TintRow(std::uint8_t* pixels, std::size_t count, const std::uint8_t tint[4]);
    static bool RowIsOpaque(const std::uint8_t* pixels, std::size_t count);

    // Where a 32-bit word keeps each colour channel: the shift of its lowest
    // bit (32 or more for a channel the word lacks), and bits every word has
    // set (an opaque window's alpha).
    struct WordLayout {
        int red = 0;
        int green = 8;
        int blue = 16;
        std::uint32_t fixed = 0;
    };
    // count RGBA pixels as words of that layout; their alpha is dropped.
    static void PackRow(std::uint32_t* target, const std::uint8_t* source, std::size_t count,
                        const WordLayout& layout);
};

}  // namespace toolkit
