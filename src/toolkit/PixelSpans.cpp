#include "toolkit/PixelSpans.h"

#include <cstring>

// The 32-byte vectors below only pass between inline functions of this file,
// so the note that their calling convention differs with AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace toolkit {

namespace {

// Four RGBA pixels, as bytes and widened to 16-bit lanes, in the compiler's
// portable vector types (SSE2 or NEON underneath).
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(32)));

inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline Lanes16 Widen(Bytes16 v) {
    return __builtin_convertvector(v, Lanes16);
}

inline Bytes16 Narrow(Lanes16 v) {
    return __builtin_convertvector(v, Bytes16);
}

inline Bytes16 Load(const std::uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(std::uint8_t* p, Bytes16 v) {
    std::memcpy(p, &v, sizeof v);
}

// Each pixel's alpha in all four of its lanes.
inline Lanes16 AlphaLanes(Lanes16 s) {
    return __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
}

// x * y / 255 rounded, for products up to 255 * 255.
inline Lanes16 MulDiv255(Lanes16 x, Lanes16 y) {
    Lanes16 p = x * y + 128;
    return (p + (p >> 8)) >> 8;
}

// Source over four opaque target pixels: d + round((s - d) * a / 255), with
// the rounding of the one-pixel blend on both sides of zero (towards the
// nearer value, halves away from d when s > d and towards it when s < d),
// computed on |s - d| so that every step fits 16 bits.
inline Bytes16 OverOpaque(Bytes16 target, Lanes16 s, Lanes16 a) {
    const Lanes16 d = Widen(target);
    const Lanes16 up = reinterpret_cast<Lanes16>(s >= d);
    const Lanes16 diff = (up & (s - d)) | (~up & (d - s));
    Lanes16 q = diff * a + 127 + (up & 1);
    q = (q + (q >> 8)) >> 8;
    Lanes16 out = (up & (d + q)) | (~up & (d - q));
    const Lanes16 alpha = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    return Narrow(out | alpha);
}

}  // namespace

void PixelSpans::BlendPixel(std::uint8_t* d, int r, int g, int b, int a) {
    if (a <= 0)
        return;
    if (a >= 255) {
        d[0] = static_cast<std::uint8_t>(r);
        d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b);
        d[3] = 255;
        return;
    }
    const int da = d[3];
    if (da == 255) {
        d[0] = static_cast<std::uint8_t>(d[0] + Div255((r - d[0]) * a));
        d[1] = static_cast<std::uint8_t>(d[1] + Div255((g - d[1]) * a));
        d[2] = static_cast<std::uint8_t>(d[2] + Div255((b - d[2]) * a));
        return;
    }
    // Over a see-through target (a picture with alpha): the straight-alpha
    // result needs the division by the new alpha.
    const int keep = Div255(da * (255 - a));
    const int outA = a + keep;
    if (outA <= 0)
        return;
    d[0] = static_cast<std::uint8_t>((r * a + d[0] * keep + outA / 2) / outA);
    d[1] = static_cast<std::uint8_t>((g * a + d[1] * keep + outA / 2) / outA);
    d[2] = static_cast<std::uint8_t>((b * a + d[2] * keep + outA / 2) / outA);
    d[3] = static_cast<std::uint8_t>(outA);
}

bool PixelSpans::RowIsOpaque(const std::uint8_t* pixels, std::size_t count) {
    std::uint8_t all = 255;
    for (std::size_t i = 0; i < count; ++i)
        all &= pixels[i * 4 + 3];
    return all == 255;
}

void PixelSpans::BlendRow(std::uint8_t* target, const std::uint8_t* source, std::size_t count) {
    std::size_t i = 0;
    if (RowIsOpaque(target, count))
        for (; i + 4 <= count; i += 4) {
            const Lanes16 s = Widen(Load(source + i * 4));
            Store(target + i * 4, OverOpaque(Load(target + i * 4), s, AlphaLanes(s)));
        }
    for (; i < count; ++i) {
        const std::uint8_t* s = source + i * 4;
        BlendPixel(target + i * 4, s[0], s[1], s[2], s[3]);
    }
}

void PixelSpans::BlendColorRow(std::uint8_t* target, std::size_t count,
                               const std::uint8_t color[4]) {
    if (color[3] == 0)
        return;
    if (color[3] == 255) {
        FillRow(target, count, color);
        return;
    }
    std::size_t i = 0;
    if (RowIsOpaque(target, count)) {
        Bytes16 four;
        for (int k = 0; k < 16; ++k)
            four[k] = color[k % 4];
        const Lanes16 s = Widen(four);
        const Lanes16 a = AlphaLanes(s);
        for (; i + 4 <= count; i += 4)
            Store(target + i * 4, OverOpaque(Load(target + i * 4), s, a));
    }
    for (; i < count; ++i)
        BlendPixel(target + i * 4, color[0], color[1], color[2], color[3]);
}

void PixelSpans::FillRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]) {
    if (color[0] == color[1] && color[1] == color[2] && color[2] == color[3]) {
        std::memset(target, color[0], count * 4);
        return;
    }
    Bytes16 four;
    for (int k = 0; k < 16; ++k)
        four[k] = color[k % 4];
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        Store(target + i * 4, four);
    for (; i < count; ++i)
        std::memcpy(target + i * 4, color, 4);
}

void PixelSpans::TintRow(std::uint8_t* pixels, std::size_t count, const std::uint8_t tint[4]) {
    if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255)
        return;
    Bytes16 four;
    for (int k = 0; k < 16; ++k)
        four[k] = tint[k % 4];
    const Lanes16 t = Widen(four);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        Store(pixels + i * 4, Narrow(MulDiv255(Widen(Load(pixels + i * 4)), t)));
    for (; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            pixels[i * 4 + c] = static_cast<std::uint8_t>(Div255(pixels[i * 4 + c] * tint[c]));
}

}  // namespace toolkit
