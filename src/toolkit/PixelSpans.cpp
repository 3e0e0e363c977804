#include "toolkit/PixelSpans.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace toolkit {

namespace {

// Four RGBA pixels as bytes, and two of them widened to 16-bit lanes, in the
// compiler's portable vector types: one SSE2 (or NEON) register each.
using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Lanes = std::uint16_t __attribute__((vector_size(16)));
// The same lanes read as signed, for comparisons: SSE2 compares signed
// 16-bit lanes only, and byte values compare alike either way.
using SignedLanes = std::int16_t __attribute__((vector_size(16)));

inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline Bytes Load(const std::uint8_t* p) {
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(std::uint8_t* p, Bytes v) {
    std::memcpy(p, &v, sizeof v);
}

// The first two and the last two pixels, widened, and back to bytes (every
// lane holds a byte value). The compiler does not find the unpack and pack
// instructions for these shuffles on its own, so x86 names them.
#if defined(__SSE2__)
inline Lanes Low(Bytes v) {
    return reinterpret_cast<Lanes>(
        _mm_unpacklo_epi8(reinterpret_cast<__m128i>(v), _mm_setzero_si128()));
}
inline Lanes High(Bytes v) {
    return reinterpret_cast<Lanes>(
        _mm_unpackhi_epi8(reinterpret_cast<__m128i>(v), _mm_setzero_si128()));
}
inline Bytes Pack(Lanes low, Lanes high) {
    return reinterpret_cast<Bytes>(
        _mm_packus_epi16(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high)));
}
#else
inline Lanes Low(Bytes v) {
    return reinterpret_cast<Lanes>(__builtin_shufflevector(v, Bytes{}, 0, 16, 1, 16, 2, 16, 3, 16,
                                                           4, 16, 5, 16, 6, 16, 7, 16));
}
inline Lanes High(Bytes v) {
    return reinterpret_cast<Lanes>(__builtin_shufflevector(v, Bytes{}, 8, 16, 9, 16, 10, 16, 11,
                                                           16, 12, 16, 13, 16, 14, 16, 15, 16));
}
inline Bytes Pack(Lanes low, Lanes high) {
    return __builtin_shufflevector(reinterpret_cast<Bytes>(low), reinterpret_cast<Bytes>(high), 0,
                                   2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
}
#endif

inline Lanes Repeat(const std::uint8_t value[4]) {
    return Lanes{value[0], value[1], value[2], value[3], value[0], value[1], value[2], value[3]};
}

// Each pixel's alpha in all four of its lanes.
inline Lanes AlphaLanes(Lanes s) {
    return __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
}

// x * y / 255 rounded, for products up to 255 * 255.
inline Lanes MulDiv255(Lanes x, Lanes y) {
    Lanes p = x * y + 128;
    return (p + (p >> 8)) >> 8;
}

// Source over two opaque target pixels: d + round((s - d) * a / 255), with
// the rounding of the one-pixel blend on both sides of zero (halves away
// from d when s > d and towards it when s < d), computed on |s - d| so that
// every step fits 16 bits.
inline Lanes OverOpaque(Lanes d, Lanes s, Lanes a) {
    const Lanes up = reinterpret_cast<Lanes>(reinterpret_cast<SignedLanes>(s) >=
                                             reinterpret_cast<SignedLanes>(d));
    const Lanes diff = (up & (s - d)) | (~up & (d - s));
    Lanes q = diff * a + 127 + (up & 1);
    q = (q + (q >> 8)) >> 8;
    const Lanes out = (up & (d + q)) | (~up & (d - q));
    const Lanes alpha = {0, 0, 0, 255, 0, 0, 0, 255};
    return out | alpha;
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
    std::uint64_t all = ~std::uint64_t{0};
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        std::uint64_t two;
        std::memcpy(&two, pixels + i * 4, 8);
        all &= two;
    }
    std::uint8_t alpha = static_cast<std::uint8_t>((all >> 24) & (all >> 56));
    for (; i < count; ++i)
        alpha &= pixels[i * 4 + 3];
    return alpha == 255;
}

void PixelSpans::BlendRow(std::uint8_t* target, const std::uint8_t* source, std::size_t count) {
    if (RowIsOpaque(target, count)) {
        BlendOpaqueRow(target, source, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = source + i * 4;
        BlendPixel(target + i * 4, s[0], s[1], s[2], s[3]);
    }
}

void PixelSpans::BlendOpaqueRow(std::uint8_t* target, const std::uint8_t* source,
                                std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Bytes s = Load(source + i * 4);
        const Bytes d = Load(target + i * 4);
        const Lanes sLow = Low(s), sHigh = High(s);
        Store(target + i * 4, Pack(OverOpaque(Low(d), sLow, AlphaLanes(sLow)),
                                   OverOpaque(High(d), sHigh, AlphaLanes(sHigh))));
    }
    for (; i < count; ++i) {
        const std::uint8_t* s = source + i * 4;
        BlendPixel(target + i * 4, s[0], s[1], s[2], s[3]);
    }
}

void PixelSpans::BlendColorRow(std::uint8_t* target, std::size_t count,
                               const std::uint8_t color[4]) {
    if (color[3] == 255 || RowIsOpaque(target, count)) {
        BlendColorOpaqueRow(target, count, color);
        return;
    }
    if (color[3] == 0)
        return;
    for (std::size_t i = 0; i < count; ++i)
        BlendPixel(target + i * 4, color[0], color[1], color[2], color[3]);
}

void PixelSpans::BlendColorOpaqueRow(std::uint8_t* target, std::size_t count,
                                     const std::uint8_t color[4]) {
    if (color[3] == 0)
        return;
    if (color[3] == 255) {
        FillRow(target, count, color);
        return;
    }
    const Lanes s = Repeat(color);
    const Lanes a = AlphaLanes(s);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Bytes d = Load(target + i * 4);
        Store(target + i * 4, Pack(OverOpaque(Low(d), s, a), OverOpaque(High(d), s, a)));
    }
    for (; i < count; ++i)
        BlendPixel(target + i * 4, color[0], color[1], color[2], color[3]);
}

void PixelSpans::FillRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]) {
    if (color[0] == color[1] && color[1] == color[2] && color[2] == color[3]) {
        std::memset(target, color[0], count * 4);
        return;
    }
    std::uint32_t one;
    std::memcpy(&one, color, 4);
    const std::uint64_t two = (static_cast<std::uint64_t>(one) << 32) | one;
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2)
        std::memcpy(target + i * 4, &two, 8);
    for (; i < count; ++i)
        std::memcpy(target + i * 4, &one, 4);
}

void PixelSpans::TintRow(std::uint8_t* pixels, std::size_t count, const std::uint8_t tint[4]) {
    if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255)
        return;
    const Lanes t = Repeat(tint);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Bytes p = Load(pixels + i * 4);
        Store(pixels + i * 4, Pack(MulDiv255(Low(p), t), MulDiv255(High(p), t)));
    }
    for (; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            pixels[i * 4 + c] = static_cast<std::uint8_t>(Div255(pixels[i * 4 + c] * tint[c]));
}

}  // namespace toolkit
