#include "toolkit/BilinearRows.h"

#include <algorithm>
#include <cstring>

#include "toolkit/PixelLanes.h"
#include "toolkit/PixelSpans.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BILINEAR_ROWS_EIGHT 1
#define BILINEAR_ROWS_AVX2 __attribute__((target("avx2")))
#endif

namespace toolkit {

namespace {

using namespace lanes;

// One texel's four channels in 32-bit lanes, for the one-pixel sums (up to
// 255 * 256 * 256).
using Texel = std::int32_t __attribute__((vector_size(16)));

inline Texel LoadTexel(const std::uint8_t* p) {
    return Texel{p[0], p[1], p[2], p[3]};
}

inline void StoreTexel(std::uint8_t* p, Texel texel) {
    using FourBytes = std::uint8_t __attribute__((vector_size(4)));
    const FourBytes bytes = __builtin_convertvector(texel, FourBytes);
    std::memcpy(p, &bytes, 4);
}

// Two pixels' blended columns (four 16-bit channels each) in one register,
// loaded straight into its halves: a copy through memory would wait for
// the stores to land.
inline Lanes Gather(const std::uint16_t* first, const std::uint16_t* second) {
#if defined(__SSE2__)
    return reinterpret_cast<Lanes>(
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second))));
#else
    Lanes v;
    std::memcpy(&v, first, 8);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&v) + 8, second, 8);
    return v;
#endif
}

inline Lanes LoadLanes(const std::uint16_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Of two pixels' column pairs (a pixel's first column, then its second, as
// neighbouring texels lie), their first columns and their second columns.
inline Lanes FirstHalves(Lanes a, Lanes b) {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
}
inline Lanes SecondHalves(Lanes a, Lanes b) {
    return __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
}

// c0 w0 + c1 w1 floored to 1/65536, for c up to 255 * 256 and w0 + w1 = 256:
// with c = 256 h + l, the sum is 256 (h0 w0 + h1 w1) + (l0 w0 + l1 w1), and
// both halves fit 16 bits; flooring the low half first leaves the result as
// it was.
inline Lanes Between(Lanes c0, Lanes c1, Lanes w0, Lanes w1) {
    const Lanes high = (c0 >> 8) * w0 + (c1 >> 8) * w1;
    const Lanes low = (c0 & 255) * w0 + (c1 & 255) * w1;
    return (high + (low >> 8)) >> 8;
}

#if defined(BILINEAR_ROWS_EIGHT)
// The same sums four pixels (or texels) to a 32-byte register, for
// processors with AVX2.
BILINEAR_ROWS_AVX2 inline __m256i Between(__m256i c0, __m256i c1, __m256i w0, __m256i w1) {
    const __m256i byte = _mm256_set1_epi16(255);
    const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(c0, 8), w0),
                                          _mm256_mullo_epi16(_mm256_srli_epi16(c1, 8), w1));
    const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(c0, byte), w0),
                                         _mm256_mullo_epi16(_mm256_and_si256(c1, byte), w1));
    return _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(low, 8)), 8);
}

// Where every pixel blends a texel column with the next, its two columns
// are 16 neighbouring bytes: four pixels' pairs in two registers, pixels
// k and k + 2 in the halves of one, k + 1 and k + 3 in the other, so that
// unpacking their 8-byte halves gives the first and the second columns of
// the four pixels in order.
struct ColumnPairs {
    __m256i first, second;
};

BILINEAR_ROWS_AVX2 inline ColumnPairs LoadPairs4(const std::uint16_t* blended,
                                                 const std::size_t* offsets) {
    auto pair = [blended](std::size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + offset));
    };
    const __m256i even = _mm256_inserti128_si256(_mm256_castsi128_si256(pair(offsets[0])),
                                                 pair(offsets[2]), 1);
    const __m256i odd = _mm256_inserti128_si256(_mm256_castsi128_si256(pair(offsets[1])),
                                                pair(offsets[3]), 1);
    return {_mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd)};
}

// Four pixels' blended columns, each 8 bytes at its own place.
BILINEAR_ROWS_AVX2 inline __m256i Gather4(const std::uint16_t* blended, const std::size_t* offsets) {
    std::int64_t v[4];
    for (int k = 0; k < 4; ++k)
        std::memcpy(&v[k], blended + offsets[k], 8);
    return _mm256_set_epi64x(v[3], v[2], v[1], v[0]);
}

// p (256 - w) + q w as 256 p + (q - p) w: one product instead of two. The
// difference and its product may leave 16 bits, but the sum, at most
// 255 * 256, is exact modulo 2^16.
BILINEAR_ROWS_AVX2 inline __m256i BlendTexels(const std::uint8_t* a, const std::uint8_t* b,
                                              __m256i weight) {
    const __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
    const __m256i q = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    return _mm256_add_epi16(_mm256_slli_epi16(p, 8),
                            _mm256_mullo_epi16(_mm256_sub_epi16(q, p), weight));
}

BILINEAR_ROWS_AVX2 void BlendRowsEight(const std::uint8_t* a, const std::uint8_t* b,
                                       std::size_t texels, int rowWeight,
                                       std::uint16_t* blended) {
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(rowWeight));
    std::size_t i = 0;
    for (; i + 8 <= texels; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(blended + i * 4),
                            BlendTexels(a + i * 4, b + i * 4, weight));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(blended + i * 4 + 16),
                            BlendTexels(a + i * 4 + 16, b + i * 4 + 16, weight));
    }
    for (; i + 4 <= texels; i += 4)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(blended + i * 4),
                            BlendTexels(a + i * 4, b + i * 4, weight));
    for (std::size_t k = i * 4; k < texels * 4; ++k)
        blended[k] = static_cast<std::uint16_t>(a[k] * (256 - rowWeight) + b[k] * rowWeight);
}

BILINEAR_ROWS_AVX2 inline __m256i LoadWeights(const std::uint16_t* w) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
}

// Eight pixels a step; returns how many it did, the rest left to four.
// Neighbours: every pixel's second column follows its first (LoadPairs4).
template <bool kNeighbours>
BILINEAR_ROWS_AVX2 std::size_t BlendColumnsEight(const std::uint16_t* blended,
                                                 const std::size_t* firstOffsets,
                                                 const std::size_t* secondOffsets,
                                                 const std::uint16_t* firstWeights,
                                                 const std::uint16_t* secondWeights,
                                                 std::size_t count, std::uint8_t* out) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        ColumnPairs lowPairs, highPairs;
        if constexpr (kNeighbours) {
            lowPairs = LoadPairs4(blended, firstOffsets + i);
            highPairs = LoadPairs4(blended, firstOffsets + i + 4);
        } else {
            lowPairs = {Gather4(blended, firstOffsets + i), Gather4(blended, secondOffsets + i)};
            highPairs = {Gather4(blended, firstOffsets + i + 4),
                         Gather4(blended, secondOffsets + i + 4)};
        }
        const __m256i low = Between(lowPairs.first, lowPairs.second,
                                    LoadWeights(firstWeights + i * 4),
                                    LoadWeights(secondWeights + i * 4));
        const __m256i high = Between(highPairs.first, highPairs.second,
                                     LoadWeights(firstWeights + i * 4 + 16),
                                     LoadWeights(secondWeights + i * 4 + 16));
        // The pack works within each 16-byte half: put the pixels back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
    }
    return i;
}
#endif

}  // namespace

void BilinearRows::SetColumns(const std::vector<Column>& columns) {
    columns_.assign(columns.begin(), columns.end());
    firstX_ = 0, lastX_ = -1;
    neighbours_ = true;
    ordered_ = true;
    if (!columns_.empty()) {
        firstX_ = lastX_ = columns_.front().x0;
        const Column* before = nullptr;
        for (const Column& column : columns_) {
            firstX_ = std::min({firstX_, column.x0, column.x1});
            lastX_ = std::max({lastX_, column.x0, column.x1});
            neighbours_ = neighbours_ && (column.x1 == column.x0 || column.x1 == column.x0 + 1);
            ordered_ = ordered_ && column.x0 <= column.x1 &&
                       (before == nullptr || (before->x0 <= column.x0 && before->x1 <= column.x1));
            before = &column;
        }
    }
    firstWeights_.resize(columns_.size() * 4);
    secondWeights_.resize(columns_.size() * 4);
    firstOffsets_.resize(columns_.size());
    secondOffsets_.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& column = columns_[i];
        firstOffsets_[i] = static_cast<std::size_t>(column.x0 - firstX_) * 4;
        secondOffsets_[i] = static_cast<std::size_t>(column.x1 - firstX_) * 4;
        // A column blended with itself is that column whatever the weight:
        // weighed whole, the texel after it (read as its pair) counts nothing.
        const int weight = column.x1 == column.x0 ? 0 : column.weight;
        for (std::size_t c = 0; c < 4; ++c) {
            firstWeights_[i * 4 + c] = static_cast<std::uint16_t>(256 - weight);
            secondWeights_[i * 4 + c] = static_cast<std::uint16_t>(weight);
        }
    }
    // One texel more than the columns name, never written: the pair read for
    // a last column blended with itself.
    blendedRows_.resize(static_cast<std::size_t>(lastX_ - firstX_ + 2) * 4);
}

void BilinearRows::Sample(const std::uint8_t* row0, const std::uint8_t* row1, int rowWeight,
                          std::size_t first, std::size_t count, std::uint8_t* out) {
    first = std::min(first, columns_.size());
    count = std::min(count, columns_.size() - first);
    if (count == 0)
        return;
    if (PixelSpans::width() == PixelSpans::Width::OnePixel) {
        SampleOnePixel(row0, row1, rowWeight, first, count, out);
        return;
    }
    const bool eight = PixelSpans::width() == PixelSpans::Width::Eight;
    // Only the texels the columns read are blended; the others keep what
    // they held, and no column asked for reads them.
    if (ordered_)
        BlendRows(row0, row1, rowWeight, columns_[first].x0, columns_[first + count - 1].x1, eight);
    else
        BlendRows(row0, row1, rowWeight, firstX_, lastX_, eight);
    BlendColumns(first, count, out, eight);
}

void BilinearRows::SampleOnePixel(const std::uint8_t* row0, const std::uint8_t* row1,
                                  int rowWeight, std::size_t first, std::size_t count,
                                  std::uint8_t* out) const {
    out -= first * 4;
    for (std::size_t i = first; i < first + count; ++i) {
        const Column& column = columns_[i];
        // p * (256 - w) + q * w as 256 * p + (q - p) * w: the same integers
        // with half the products, four channels at once.
        const Texel p00 = LoadTexel(row0 + column.x0 * 4);
        const Texel p10 = LoadTexel(row0 + column.x1 * 4);
        const Texel p01 = LoadTexel(row1 + column.x0 * 4);
        const Texel p11 = LoadTexel(row1 + column.x1 * 4);
        const int wx = column.weight;
        const Texel upper = p00 * 256 + (p10 - p00) * wx;
        const Texel lower = p01 * 256 + (p11 - p01) * wx;
        StoreTexel(out + i * 4, (upper * 256 + (lower - upper) * rowWeight) >> 16);
    }
}

void BilinearRows::BlendRows(const std::uint8_t* row0, const std::uint8_t* row1, int rowWeight,
                             int fromX, int toX, bool eight) {
    const std::uint8_t* a = row0 + static_cast<std::size_t>(fromX) * 4;
    const std::uint8_t* b = row1 + static_cast<std::size_t>(fromX) * 4;
    const std::size_t texels = static_cast<std::size_t>(toX - fromX + 1);
    std::uint16_t* blended = blendedRows_.data() + static_cast<std::size_t>(fromX - firstX_) * 4;
#if defined(BILINEAR_ROWS_EIGHT)
    if (eight) {
        BlendRowsEight(a, b, texels, rowWeight, blended);
        return;
    }
#else
    (void)eight;
#endif
    // As BlendTexels does it: 256 p + (q - p) w, exact modulo 2^16.
    const auto w = static_cast<std::uint16_t>(rowWeight);
    std::size_t i = 0;
    for (; i + 4 <= texels; i += 4) {
        const Bytes p = Load(a + i * 4), q = Load(b + i * 4);
        const Lanes low = (Low(p) << 8) + (Low(q) - Low(p)) * w;
        const Lanes high = (High(p) << 8) + (High(q) - High(p)) * w;
        std::memcpy(blended + i * 4, &low, sizeof low);
        std::memcpy(blended + i * 4 + 8, &high, sizeof high);
    }
    for (std::size_t k = i * 4; k < texels * 4; ++k)
        blended[k] = static_cast<std::uint16_t>(a[k] * (256 - rowWeight) + b[k] * rowWeight);
}

void BilinearRows::BlendColumns(std::size_t from, std::size_t count, std::uint8_t* out,
                                bool eight) const {
    const std::uint16_t* blended = blendedRows_.data();
    // Indexes below count from the first column asked for.
    const std::size_t* firstOffsets = firstOffsets_.data() + from;
    const std::size_t* secondOffsets = secondOffsets_.data() + from;
    const std::uint16_t* firstWeights = firstWeights_.data() + from * 4;
    const std::uint16_t* secondWeights = secondWeights_.data() + from * 4;
    auto first = [&](std::size_t i) { return blended + firstOffsets[i]; };
    auto second = [&](std::size_t i) { return blended + secondOffsets[i]; };
    std::size_t i = 0;
#if defined(BILINEAR_ROWS_EIGHT)
    if (eight)
        i = (neighbours_ ? BlendColumnsEight<true> : BlendColumnsEight<false>)(
            blended, firstOffsets, secondOffsets, firstWeights, secondWeights, count, out);
#else
    (void)eight;
#endif
    for (; i + 4 <= count; i += 4) {
        const Lanes w0low = LoadLanes(&firstWeights[i * 4]);
        const Lanes w1low = LoadLanes(&secondWeights[i * 4]);
        const Lanes w0high = LoadLanes(&firstWeights[i * 4 + 8]);
        const Lanes w1high = LoadLanes(&secondWeights[i * 4 + 8]);
        Lanes low, high;
        if (neighbours_) {
            const Lanes p0 = LoadLanes(first(i)), p1 = LoadLanes(first(i + 1));
            const Lanes p2 = LoadLanes(first(i + 2)), p3 = LoadLanes(first(i + 3));
            low = Between(FirstHalves(p0, p1), SecondHalves(p0, p1), w0low, w1low);
            high = Between(FirstHalves(p2, p3), SecondHalves(p2, p3), w0high, w1high);
        } else {
            low = Between(Gather(first(i), first(i + 1)), Gather(second(i), second(i + 1)), w0low,
                          w1low);
            high = Between(Gather(first(i + 2), first(i + 3)), Gather(second(i + 2), second(i + 3)),
                           w0high, w1high);
        }
        Store(out + i * 4, Pack(low, high));
    }
    for (; i < count; ++i)
        for (std::size_t c = 0; c < 4; ++c) {
            const unsigned sum = static_cast<unsigned>(first(i)[c]) * firstWeights[i * 4 + c] +
                                 static_cast<unsigned>(second(i)[c]) * secondWeights[i * 4 + c];
            out[i * 4 + c] = static_cast<std::uint8_t>(sum >> 16);
        }
}

}  // namespace toolkit
