/*
 * Blends, fills, tints and packs rows of RGBA pixels, four bytes each with alpha last and not
 * multiplied into the colour. The public row calls first settle the cheap cases, such as an
 * invisible colour or a fully opaque one, then go to the step for the width in use: one, four or
 * eight pixels at a time. Each wider step handles whole groups and hands the rest of the row to
 * the next narrower one. The widths are built to give the same bytes, so the shared width setting
 * changes speed and not the picture. BlendPixel is the reference that a change to the blending
 * sums must be checked against.
 */
#include "toolkit/PixelSpans.h"

#include <algorithm>
#include <cstring>

#include "toolkit/PixelLanes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Set by the processor family alone: it says the eight-pixel code can be built, while
// eight::Available says whether it may run.
#define PIXEL_SPANS_EIGHT 1
#endif

namespace toolkit {

namespace {

// Divides by 255 to the nearest whole number without a division: 12800 becomes 12928, plus its own
// 50 is 12978, and the shift gives 50. BlendPixel also passes negative steps, where the shifts
// round down: -128 gives 0 although -1 is nearer. OverColor reproduces exactly that, so the two
// must change together.
inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Both halves hold the same four bytes, so the result written back to memory is the colour twice.
// The memcpy lets the colour sit at any address.
std::uint64_t RepeatedTwice(const std::uint8_t color[4]) {
    std::uint32_t one;
    std::memcpy(&one, color, 4);
    return (static_cast<std::uint64_t>(one) << 32) | one;
}

// One pixel at a time: the blends every wider step matches bit for bit.
// They are right over any target, opaque or not.
namespace one {

void BlendOpaqueRow(std::uint8_t* target, const std::uint8_t* source, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = source + i * 4;
        PixelSpans::BlendPixel(target + i * 4, s[0], s[1], s[2], s[3]);
    }
}

void BlendColorOpaqueRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]) {
    for (std::size_t i = 0; i < count; ++i)
        PixelSpans::BlendPixel(target + i * 4, color[0], color[1], color[2], color[3]);
}

// Only the alpha byte of each coverage pixel is read; its colour bytes are ignored. Coverage 128
// with colour alpha 128 blends at Div255(16384) = 64.
void BlendCoverageOpaqueRow(std::uint8_t* target, const std::uint8_t* coverage, std::size_t count,
                            const std::uint8_t color[4]) {
    for (std::size_t i = 0; i < count; ++i)
        PixelSpans::BlendPixel(target + i * 4, color[0], color[1], color[2],
                               Div255(coverage[i * 4 + 3] * color[3]));
}

void FillRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]) {
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(target + i * 4, color, 4);
}

// Alpha is scaled like the colour channels, as i % 4 runs through all four bytes of the tint.
void TintRow(std::uint8_t* pixels, std::size_t count, const std::uint8_t tint[4]) {
    for (std::size_t i = 0; i < count * 4; ++i)
        pixels[i] = static_cast<std::uint8_t>(Div255(pixels[i] * tint[i % 4]));
}

bool RowIsOpaque(const std::uint8_t* pixels, std::size_t count) {
    // The AND stays 255 only if no alpha lacks a bit, so a single 254 makes the answer false. An
    // empty row counts as opaque.
    std::uint8_t alpha = 255;
    for (std::size_t i = 0; i < count; ++i)
        alpha &= pixels[i * 4 + 3];
    return alpha == 255;
}

// A layout with every shift inside the word: a channel the word lacks is
// kept by a mask of nothing, so no step shifts by 32 or more.
struct Packing {
    std::uint32_t redMask, greenMask, blueMask;
    int red, green, blue;
    std::uint32_t fixed;
    explicit Packing(const PixelSpans::WordLayout& layout)
        : redMask(layout.red < 32 ? 0xFFu : 0),
          greenMask(layout.green < 32 ? 0xFFu : 0),
          blueMask(layout.blue < 32 ? 0xFFu : 0),
          red(layout.red < 32 ? std::max(layout.red, 0) : 0),
          green(layout.green < 32 ? std::max(layout.green, 0) : 0),
          blue(layout.blue < 32 ? std::max(layout.blue, 0) : 0),
          fixed(layout.fixed) {}
};

// Source alpha is dropped; those bits come from fixed. With shifts 16, 8 and 0 and fixed
// 0xFF000000, the pixel 1, 2, 3 becomes 0xFF010203.
void PackRow(std::uint32_t* target, const std::uint8_t* source, std::size_t count,
             const Packing& packing) {
    for (std::size_t i = 0; i < count; ++i, source += 4)
        target[i] = ((source[0] & packing.redMask) << packing.red) |
                    ((source[1] & packing.greenMask) << packing.green) |
                    ((source[2] & packing.blueMask) << packing.blue) | packing.fixed;
}

}  // namespace one

// Four RGBA pixels to a 16-byte register.
namespace four {

using namespace lanes;

// OR-ed over each blended group, because the sums run on the alpha lane too and spoil it: source
// alpha 128 over 255 comes out as 191 there, where an opaque target must stay at 255.
constexpr Bytes kOpaque = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

// The one-pixel blend of an opaque target on every lane, in one sum:
// d + Div255((s - d) * a) is s * a + d * (255 - a) rounded to the nearest
// multiple of 255, except that a step down (s < d) rounds as if the sum were
// one larger; every step stays inside 16 bits (at most 255 * 255 + 129).
// s * a + 128 and 255 - a come in worked out, as a colour's are once a row.
inline Lanes OverColor(Lanes d, Lanes s, Lanes sa, Lanes keep) {
    // Take d = 1, s = 0, a = 128: the plain sum is 127 + 128 = 255, which rounds to 0, while
    // BlendPixel gives 1 + Div255(-128) = 1. The extra one makes the sum 256, and the result is 1
    // as well.
    const Lanes below = reinterpret_cast<Lanes>(reinterpret_cast<SignedLanes>(s) <
                                                reinterpret_cast<SignedLanes>(d));
    // below is all ones (-1) where the step goes down: subtracting it adds one.
    return Rounded255(d * keep + sa - below);
}

// For a source whose alpha differs from pixel to pixel, so the two products cannot be prepared
// once for the row. s * a + 128 is at most 65153 and fits an unsigned lane.
inline Lanes Over(Lanes d, Lanes s, Lanes a) {
    return OverColor(d, s, s * a + 128, 255 - a);
}

inline bool Uncovered(Bytes coverage) {
    std::uint64_t halves[2];
    std::memcpy(halves, &coverage, sizeof halves);
    // The alphas are bytes 3 and 7 of each half, the top byte of each little-endian word. OR-ing
    // the halves first tests all four pixels with one mask.
    return ((halves[0] | halves[1]) & 0xFF000000FF000000u) == 0;
}

void BlendOpaqueRow(std::uint8_t* target, const std::uint8_t* source, std::size_t count) {
    std::size_t i = 0;
    // Written as i + 4 <= count because count - 4 would wrap round for a row shorter than four. A
    // row of 10 takes two groups here and leaves two pixels to the one-pixel step.
    for (; i + 4 <= count; i += 4) {
        const Bytes s = Load(source + i * 4);
        const Bytes d = Load(target + i * 4);
        // Products of two bytes need 16 bits, so each group is split into two halves of two pixels
        // before any multiplying.
        const Lanes sLow = Low(s), sHigh = High(s);
        Store(target + i * 4, Pack(Over(Low(d), sLow, AlphaLanes(sLow)),
                                   Over(High(d), sHigh, AlphaLanes(sHigh))) |
                                  kOpaque);
    }
    one::BlendOpaqueRow(target + i * 4, source + i * 4, count - i);
}

void BlendColorOpaqueRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]) {
    // The register holds the colour twice, so the same s, sa and keep serve both the low and the
    // high pair of target pixels.
    const Lanes s = Repeat(color);
    const Lanes a = AlphaLanes(s);
    const Lanes sa = s * a + 128, keep = 255 - a;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Bytes d = Load(target + i * 4);
        Store(target + i * 4,
              Pack(OverColor(Low(d), s, sa, keep), OverColor(High(d), s, sa, keep)) | kOpaque);
    }
    one::BlendColorOpaqueRow(target + i * 4, count - i, color);
}

void BlendCoverageOpaqueRow(std::uint8_t* target, const std::uint8_t* coverage, std::size_t count,
                            const std::uint8_t color[4]) {
    const Lanes s = Repeat(color);
    const Lanes a = AlphaLanes(s);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Bytes c = Load(coverage + i * 4);
        // Text is mostly gaps: four uncovered pixels leave the target as it is.
        if (Uncovered(c))
            continue;
        const Bytes d = Load(target + i * 4);
        // Coverage times colour alpha is rounded before it is used as the blend's alpha, the same
        // two roundings in the same order as the one-pixel step. Folding them into one would
        // change some pixels. An uncovered pixel in a mixed group gets alpha 0 and comes back
        // unchanged.
        const Lanes aLow = Rounded255(AlphaLanes(Low(c)) * a + 128);
        const Lanes aHigh = Rounded255(AlphaLanes(High(c)) * a + 128);
        Store(target + i * 4, Pack(Over(Low(d), s, aLow), Over(High(d), s, aHigh)) | kOpaque);
    }
    one::BlendCoverageOpaqueRow(target + i * 4, coverage + i * 4, count - i, color);
}

void FillRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]) {
    const std::uint64_t two = RepeatedTwice(color);
    // Four copies of the colour, 16 bytes, are written with each copy. This overwrites alpha as
    // well and reads nothing from the target.
    const std::uint64_t pattern[2] = {two, two};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        std::memcpy(target + i * 4, pattern, 16);
    one::FillRow(target + i * 4, count - i, color);
}

void TintRow(std::uint8_t* pixels, std::size_t count, const std::uint8_t tint[4]) {
    const Lanes t = Repeat(tint);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Bytes p = Load(pixels + i * 4);
        // No kOpaque here: the tinted alpha is part of the result.
        Store(pixels + i * 4, Pack(Rounded255(Low(p) * t + 128), Rounded255(High(p) * t + 128)));
    }
    one::TintRow(pixels + i * 4, count - i, tint);
}

bool RowIsOpaque(const std::uint8_t* pixels, std::size_t count) {
    // All ones is the neutral start for the AND. With fewer than four pixels it stays so, and the
    // one-pixel step alone decides.
    Bytes all = ~Bytes{};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        all &= Load(pixels + i * 4);
    // Bytes 3, 7, 11 and 15 are the alphas of the four pixels; the colour bytes gathered along
    // with them are ignored.
    const std::uint8_t alpha = all[3] & all[7] & all[11] & all[15];
    return alpha == 255 && one::RowIsOpaque(pixels + i * 4, count - i);
}

// Four frame pixels are four little-endian words, red lowest.
void PackRow(std::uint32_t* target, const std::uint8_t* source, std::size_t count,
             const one::Packing& packing) {
    using Words = std::uint32_t __attribute__((vector_size(16)));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // Each channel is shifted down to the lowest byte, masked, then moved to its place. The
        // mask also strips the channels above it, which would otherwise spill into the word.
        const auto p = reinterpret_cast<Words>(Load(source + i * 4));
        const Words word = ((p & packing.redMask) << packing.red) |
                           (((p >> 8) & packing.greenMask) << packing.green) |
                           (((p >> 16) & packing.blueMask) << packing.blue) | packing.fixed;
        std::memcpy(target + i, &word, sizeof word);
    }
    // target counts in words and source in bytes, so one advances by i and the other by i * 4.
    one::PackRow(target + i, source + i * 4, count - i, packing);
}

}  // namespace four

// Eight pixels to a 32-byte register, for processors with AVX2; the same
// sums as four, lane for lane. The unpacks and packs work within each
// 16-byte half, so a row's pixels come back in their order.
namespace eight {

#if defined(PIXEL_SPANS_EIGHT)
// Lets these functions use AVX2 while the rest of the file is built for the ordinary target. They
// must be reached only after Available has said yes, since a processor without AVX2 cannot execute
// them.
#define PIXEL_SPANS_AVX2 __attribute__((target("avx2")))

// The rest of a row goes to the four-pixel step, whose 16-byte code does not
// clear the registers' upper halves: called with them still in use, every
// one of its instructions may wait on them (a stall that, on some
// processors, costs more than the whole row). So they are cleared first.
PIXEL_SPANS_AVX2 inline void LeaveWideRegisters() {
    _mm256_zeroupper();
}

PIXEL_SPANS_AVX2 inline __m256i Load(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
PIXEL_SPANS_AVX2 inline void Store(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
// Takes pixels 0, 1, 4 and 5, and High takes 2, 3, 6 and 7. The pack joins them half by half into
// 0 to 3 and 4 to 7, so Low and High must go back in as a matching pair.
PIXEL_SPANS_AVX2 inline __m256i Low(__m256i v) {
    return _mm256_unpacklo_epi8(v, _mm256_setzero_si256());
}
PIXEL_SPANS_AVX2 inline __m256i High(__m256i v) {
    return _mm256_unpackhi_epi8(v, _mm256_setzero_si256());
}
// Does the work of Pack and kOpaque together. TintRow packs by itself because it has to keep the
// alpha it worked out.
PIXEL_SPANS_AVX2 inline __m256i PackOpaque(__m256i low, __m256i high) {
    return _mm256_or_si256(_mm256_packus_epi16(low, high),
                           _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}
PIXEL_SPANS_AVX2 inline __m256i Repeat(const std::uint8_t value[4]) {
    // Each channel gets a 16-bit lane of its own, red lowest, which matches the layout that Low
    // and High produce.
    const std::uint64_t lanes = static_cast<std::uint64_t>(value[0]) |
                                static_cast<std::uint64_t>(value[1]) << 16 |
                                static_cast<std::uint64_t>(value[2]) << 32 |
                                static_cast<std::uint64_t>(value[3]) << 48;
    return _mm256_set1_epi64x(static_cast<long long>(lanes));
}
PIXEL_SPANS_AVX2 inline __m256i AlphaLanes(__m256i lanes) {
    // The selector 0xFF picks lane 3 four times. One shuffle covers the lower four lanes of each
    // 16-byte half and the other the upper four, so each pixel spreads its own alpha.
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xFF), 0xFF);
}
PIXEL_SPANS_AVX2 inline __m256i Rounded255(__m256i t) {
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}
PIXEL_SPANS_AVX2 inline __m256i MulPlusHalf(__m256i x, __m256i y) {
    // mullo keeps the low 16 bits of a product, which is all of it for two byte values: at most
    // 65025, or 65153 with the 128.
    return _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
}
PIXEL_SPANS_AVX2 inline __m256i OverColor(__m256i d, __m256i s, __m256i sa, __m256i keep) {
    // The same test as s < d with the operands swapped, since AVX2 compares 16-bit lanes only for
    // greater or equal. The lanes that match are -1, and subtracting them adds the one that
    // OverColor in four explains.
    const __m256i below = _mm256_cmpgt_epi16(d, s);
    return Rounded255(
        _mm256_sub_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d, keep), sa), below));
}
PIXEL_SPANS_AVX2 inline __m256i Over(__m256i d, __m256i s, __m256i a) {
    return OverColor(d, s, MulPlusHalf(s, a), _mm256_sub_epi16(_mm256_set1_epi16(255), a));
}

PIXEL_SPANS_AVX2 void BlendOpaqueRow(std::uint8_t* target, const std::uint8_t* source,
                                     std::size_t count) {
    std::size_t i = 0;
    // A row of 15 is split as 8, 4 and 3: one group here, one in four, and the last three pixels
    // one by one.
    for (; i + 8 <= count; i += 8) {
        const __m256i s = Load(source + i * 4);
        const __m256i d = Load(target + i * 4);
        const __m256i sLow = Low(s), sHigh = High(s);
        Store(target + i * 4, PackOpaque(Over(Low(d), sLow, AlphaLanes(sLow)),
                                         Over(High(d), sHigh, AlphaLanes(sHigh))));
    }
    LeaveWideRegisters();
    four::BlendOpaqueRow(target + i * 4, source + i * 4, count - i);
}

PIXEL_SPANS_AVX2 void BlendColorOpaqueRow(std::uint8_t* target, std::size_t count,
                                          const std::uint8_t color[4]) {
    const __m256i s = Repeat(color);
    const __m256i a = AlphaLanes(s);
    // Worked out before the loop, as the colour is the same for the whole row; only the target
    // changes from group to group.
    const __m256i sa = MulPlusHalf(s, a);
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = Load(target + i * 4);
        Store(target + i * 4,
              PackOpaque(OverColor(Low(d), s, sa, keep), OverColor(High(d), s, sa, keep)));
    }
    LeaveWideRegisters();
    four::BlendColorOpaqueRow(target + i * 4, count - i, color);
}

PIXEL_SPANS_AVX2 void BlendCoverageOpaqueRow(std::uint8_t* target, const std::uint8_t* coverage,
                                             std::size_t count, const std::uint8_t color[4]) {
    const __m256i s = Repeat(color);
    const __m256i a = AlphaLanes(s);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i c = Load(coverage + i * 4);
        // testz is true when no alpha bit is set in any of the eight coverage pixels, so the group
        // is skipped without reading or writing the target.
        if (_mm256_testz_si256(c, _mm256_set1_epi32(static_cast<int>(0xFF000000u))))
            continue;
        const __m256i d = Load(target + i * 4);
        const __m256i aLow = Rounded255(MulPlusHalf(AlphaLanes(Low(c)), a));
        const __m256i aHigh = Rounded255(MulPlusHalf(AlphaLanes(High(c)), a));
        Store(target + i * 4, PackOpaque(Over(Low(d), s, aLow), Over(High(d), s, aHigh)));
    }
    LeaveWideRegisters();
    four::BlendCoverageOpaqueRow(target + i * 4, coverage + i * 4, count - i, color);
}

PIXEL_SPANS_AVX2 void FillRow(std::uint8_t* target, std::size_t count,
                              const std::uint8_t color[4]) {
    const __m256i pattern = _mm256_set1_epi64x(static_cast<long long>(RepeatedTwice(color)));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        Store(target + i * 4, pattern);
    LeaveWideRegisters();
    four::FillRow(target + i * 4, count - i, color);
}

PIXEL_SPANS_AVX2 void TintRow(std::uint8_t* pixels, std::size_t count,
                              const std::uint8_t tint[4]) {
    const __m256i t = Repeat(tint);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = Load(pixels + i * 4);
        Store(pixels + i * 4, _mm256_packus_epi16(Rounded255(MulPlusHalf(Low(p), t)),
                                                  Rounded255(MulPlusHalf(High(p), t))));
    }
    LeaveWideRegisters();
    four::TintRow(pixels + i * 4, count - i, tint);
}

PIXEL_SPANS_AVX2 bool RowIsOpaque(const std::uint8_t* pixels, std::size_t count) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Starting from the alpha mask keeps the colour bytes at zero throughout, so they cannot
    // affect the test.
    __m256i all = alpha;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        all = _mm256_and_si256(all, Load(pixels + i * 4));
    // testc is true when every bit of alpha is also set in all, which means each pixel seen had
    // alpha 255. With no whole group it is true, and the narrower step decides.
    const bool opaque = _mm256_testc_si256(all, alpha) != 0;
    LeaveWideRegisters();
    return opaque && four::RowIsOpaque(pixels + i * 4, count - i);
}

PIXEL_SPANS_AVX2 void PackRow(std::uint32_t* target, const std::uint8_t* source,
                              std::size_t count, const one::Packing& packing) {
    const __m256i red = _mm256_set1_epi32(static_cast<int>(packing.redMask));
    const __m256i green = _mm256_set1_epi32(static_cast<int>(packing.greenMask));
    const __m256i blue = _mm256_set1_epi32(static_cast<int>(packing.blueMask));
    const __m256i fixed = _mm256_set1_epi32(static_cast<int>(packing.fixed));
    // These shifts take one count for all lanes from a 128-bit register, so the counts are loaded
    // once for the row. Packing has already kept them below 32.
    const __m128i redShift = _mm_cvtsi32_si128(packing.red);
    const __m128i greenShift = _mm_cvtsi32_si128(packing.green);
    const __m128i blueShift = _mm_cvtsi32_si128(packing.blue);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = Load(source + i * 4);
        const __m256i r = _mm256_sll_epi32(_mm256_and_si256(p, red), redShift);
        const __m256i g =
            _mm256_sll_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 8), green), greenShift);
        const __m256i b =
            _mm256_sll_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 16), blue), blueShift);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                            _mm256_or_si256(_mm256_or_si256(r, g), _mm256_or_si256(b, fixed)));
    }
    LeaveWideRegisters();
    four::PackRow(target + i, source + i * 4, count - i, packing);
}

bool Available() {
    // The first look may come from a static constructor, before the
    // runtime's own detection has run.
    __builtin_cpu_init();
    // Asks the running processor, not the build settings, so one binary can serve machines with
    // and without AVX2.
    return __builtin_cpu_supports("avx2");
}

#else
// Elsewhere the widest step is four.
void BlendOpaqueRow(std::uint8_t* t, const std::uint8_t* s, std::size_t n) {
    four::BlendOpaqueRow(t, s, n);
}
void BlendColorOpaqueRow(std::uint8_t* t, std::size_t n, const std::uint8_t c[4]) {
    four::BlendColorOpaqueRow(t, n, c);
}
void BlendCoverageOpaqueRow(std::uint8_t* t, const std::uint8_t* c, std::size_t n,
                            const std::uint8_t color[4]) {
    four::BlendCoverageOpaqueRow(t, c, n, color);
}
void FillRow(std::uint8_t* t, std::size_t n, const std::uint8_t c[4]) {
    four::FillRow(t, n, c);
}
void TintRow(std::uint8_t* p, std::size_t n, const std::uint8_t t[4]) {
    four::TintRow(p, n, t);
}
bool RowIsOpaque(const std::uint8_t* p, std::size_t n) {
    return four::RowIsOpaque(p, n);
}
void PackRow(std::uint32_t* t, const std::uint8_t* s, std::size_t n, const one::Packing& p) {
    four::PackRow(t, s, n, p);
}
// The width switch names eight in every build, so the functions above must exist. Answering false
// here keeps widest at Four.
bool Available() {
    return false;
}
#endif

}  // namespace eight

PixelSpans::Width& CurrentWidth() {
    // Set on first use, so a row drawn from a static constructor already finds a valid width. It
    // is one plain value shared by all callers: change it only while no other thread is drawing
    // rows.
    static PixelSpans::Width width = PixelSpans::widest();
    return width;
}

}  // namespace

PixelSpans::Width PixelSpans::widest() {
    // The processor is asked once and the answer kept for the rest of the run.
    static const Width widest = eight::Available() ? Width::Eight : Width::Four;
    return widest;
}

PixelSpans::Width PixelSpans::width() {
    return CurrentWidth();
}

void PixelSpans::set_width(Width width) {
    // A request for Eight without AVX2 falls back to the widest step there is; storing it as asked
    // would send rows to instructions the processor lacks. The narrower widths are accepted as
    // given.
    CurrentWidth() = width == Width::Eight && widest() != Width::Eight ? widest() : width;
}

// Every row operation picks its step by the width in use.
#define PIXEL_SPANS_BY_WIDTH(call)       \
    switch (CurrentWidth()) {            \
        case Width::OnePixel:            \
            return one::call;            \
        case Width::Four:                \
            return four::call;           \
        case Width::Eight:               \
            return eight::call;          \
    }                                    \
    return four::call

void PixelSpans::BlendPixel(std::uint8_t* d, int r, int g, int b, int a) {
    // Zero alpha leaves the target untouched, its alpha included, and full alpha replaces it, so
    // neither needs any arithmetic.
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
    // Over an opaque target the result stays opaque, so d[3] is left as it is and no division by
    // alpha is needed.
    if (da == 255) {
        d[0] = static_cast<std::uint8_t>(d[0] + Div255((r - d[0]) * a));
        d[1] = static_cast<std::uint8_t>(d[1] + Div255((g - d[1]) * a));
        d[2] = static_cast<std::uint8_t>(d[2] + Div255((b - d[2]) * a));
        return;
    }
    // Over a see-through target (a picture with alpha): the straight-alpha
    // result needs the division by the new alpha.
    const int keep = Div255(da * (255 - a));
    // With both alphas 128, keep is Div255(128 * 127) = 64 and outA is 192. Red 255 over 0 is then
    // (255 * 128 + 96) / 192 = 170. The weights a and keep add up to outA, so a channel cannot
    // leave the byte range, and outA / 2 makes the division round to nearest.
    const int outA = a + keep;
    if (outA <= 0)
        return;
    d[0] = static_cast<std::uint8_t>((r * a + d[0] * keep + outA / 2) / outA);
    d[1] = static_cast<std::uint8_t>((g * a + d[1] * keep + outA / 2) / outA);
    d[2] = static_cast<std::uint8_t>((b * a + d[2] * keep + outA / 2) / outA);
    d[3] = static_cast<std::uint8_t>(outA);
}

bool PixelSpans::RowIsOpaque(const std::uint8_t* pixels, std::size_t count) {
    // The macro expands to return statements, so nothing placed after it in a function would run.
    // Its last return covers a width value outside the enum.
    PIXEL_SPANS_BY_WIDTH(RowIsOpaque(pixels, count));
}

void PixelSpans::BlendRow(std::uint8_t* target, const std::uint8_t* source, std::size_t count) {
    // The row is scanned as a whole: a single see-through target pixel sends all of it to the slow
    // loop. The extra pass over the target is what allows the wide steps, which assume alpha 255
    // throughout.
    if (RowIsOpaque(target, count)) {
        BlendOpaqueRow(target, source, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = source + i * 4;
        BlendPixel(target + i * 4, s[0], s[1], s[2], s[3]);
    }
}

// The caller must know that the target row is opaque. The wide steps do not check: they blend as
// if alpha were 255 and write 255 back, which over a see-through target would differ from
// BlendPixel.
void PixelSpans::BlendOpaqueRow(std::uint8_t* target, const std::uint8_t* source,
                                std::size_t count) {
    PIXEL_SPANS_BY_WIDTH(BlendOpaqueRow(target, source, count));
}

void PixelSpans::BlendColorRow(std::uint8_t* target, std::size_t count,
                               const std::uint8_t color[4]) {
    // An opaque colour replaces whatever is below, so the target's alpha does not matter and the
    // scan is skipped.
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
    // Blending at alpha 255 equals copying the colour, and the copy does not have to read the
    // target.
    if (color[3] == 255) {
        FillRow(target, count, color);
        return;
    }
    PIXEL_SPANS_BY_WIDTH(BlendColorOpaqueRow(target, count, color));
}

void PixelSpans::BlendCoverageRow(std::uint8_t* target, const std::uint8_t* coverage,
                                  std::size_t count, const std::uint8_t color[4]) {
    if (RowIsOpaque(target, count)) {
        BlendCoverageOpaqueRow(target, coverage, count, color);
        return;
    }
    // The one-pixel version goes through BlendPixel, so despite its name it is right for a
    // see-through target too. The wider versions are not, hence the direct call past the width
    // switch.
    if (color[3] != 0)
        one::BlendCoverageOpaqueRow(target, coverage, count, color);
}

void PixelSpans::BlendCoverageOpaqueRow(std::uint8_t* target, const std::uint8_t* coverage,
                                        std::size_t count, const std::uint8_t color[4]) {
    if (color[3] == 0)
        return;
    PIXEL_SPANS_BY_WIDTH(BlendCoverageOpaqueRow(target, coverage, count, color));
}

void PixelSpans::FillRow(std::uint8_t* target, std::size_t count, const std::uint8_t color[4]) {
    // When all four bytes are equal, as in opaque white or all zeros, the row is one repeated byte
    // and memset can write it. FillRow replaces pixels with no blending, so a colour with alpha 0
    // also erases.
    if (color[0] == color[1] && color[1] == color[2] && color[2] == color[3]) {
        std::memset(target, color[0], count * 4);
        return;
    }
    PIXEL_SPANS_BY_WIDTH(FillRow(target, count, color));
}

void PixelSpans::TintRow(std::uint8_t* pixels, std::size_t count, const std::uint8_t tint[4]) {
    // Scaling by 255 gives each byte back unchanged, so a fully white, opaque tint has nothing to
    // do.
    if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255)
        return;
    PIXEL_SPANS_BY_WIDTH(TintRow(pixels, count, tint));
}

void PixelSpans::PackRow(std::uint32_t* target, const std::uint8_t* source, std::size_t count,
                         const WordLayout& layout) {
    // Built once per row, so the layout's missing channels are sorted out before the loop and not
    // for each pixel.
    const one::Packing packing(layout);
    PIXEL_SPANS_BY_WIDTH(PackRow(target, source, count, packing));
}

#undef PIXEL_SPANS_BY_WIDTH

}  // namespace toolkit
