#pragma once

// Four RGBA pixels to a 16-byte register, in the compiler's portable vector
// types (SSE2 or NEON), two of them at a time widened to 16-bit lanes: the
// pieces the row blends and the bilinear sampler are built of.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace toolkit::lanes {

using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Lanes = std::uint16_t __attribute__((vector_size(16)));
// The same lanes read as signed, for comparisons: SSE2 compares signed
// 16-bit lanes only, and byte values compare alike either way.
using SignedLanes = std::int16_t __attribute__((vector_size(16)));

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

// (t + (t >> 8)) >> 8: t / 255 rounded, for t that already holds the 128.
inline Lanes Rounded255(Lanes t) {
    return (t + (t >> 8)) >> 8;
}

}  // namespace toolkit::lanes
