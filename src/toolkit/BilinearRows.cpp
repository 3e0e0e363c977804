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

// Four pixels' blended columns, each 8 bytes at its own place.
BILINEAR_ROWS_AVX2 inline __m256i Gather4(const std::uint16_t* blended, const std::size_t* offsets) {
    std::int64_t v[4];
    for (int k = 0; k < 4; ++k)
        std::memcpy(&v[k], blended + offsets[k], 8);
    return _mm256_set_epi64x(v[3], v[2], v[1], v[0]);
}

BILINEAR_ROWS_AVX2 void BlendRowsEight(const std::uint8_t* a, const std::uint8_t* b,
                                       std::size_t texels, int rowWeight,
                                       std::uint16_t* blended) {
    const __m256i w0 = _mm256_set1_epi16(static_cast<short>(256 - rowWeight));
    const __m256i w1 = _mm256_set1_epi16(static_cast<short>(rowWeight));
    std::size_t i = 0;
    for (; i + 4 <= texels; i += 4) {
        const __m256i p =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i * 4)));
        const __m256i q =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i * 4)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(blended + i * 4),
                            _mm256_add_epi16(_mm256_mullo_epi16(p, w0), _mm256_mullo_epi16(q, w1)));
    }
    for (std::size_t k = i * 4; k < texels * 4; ++k)
        blended[k] = static_cast<std::uint16_t>(a[k] * (256 - rowWeight) + b[k] * rowWeight);
}

BILINEAR_ROWS_AVX2 inline __m256i LoadWeights(const std::uint16_t* w) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
}

// Eight pixels a step; returns how many it did, the rest left to four.
BILINEAR_ROWS_AVX2 std::size_t BlendColumnsEight(const std::uint16_t* blended,
                                                 const std::size_t* firstOffsets,
                                                 const std::size_t* secondOffsets,
                                                 const std::uint16_t* firstWeights,
                                                 const std::uint16_t* secondWeights,
                                                 std::size_t count, std::uint8_t* out) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i low = Between(Gather4(blended, firstOffsets + i),
                                    Gather4(blended, secondOffsets + i),
                                    LoadWeights(firstWeights + i * 4),
                                    LoadWeights(secondWeights + i * 4));
        const __m256i high = Between(
            Gather4(blended, firstOffsets + i + 4), Gather4(blended, secondOffsets + i + 4),
            LoadWeights(firstWeights + i * 4 + 16), LoadWeights(secondWeights + i * 4 + 16));
        // The pack works within each 16-byte half: put the pixels back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
    }
    return i;
}
#endif

}  // namespace

void BilinearRows::SetColumns(std::vector<Column> columns) {
    columns_ = std::move(columns);
    firstX_ = 0, lastX_ = -1;
    if (!columns_.empty()) {
        firstX_ = lastX_ = columns_.front().x0;
        for (const Column& column : columns_) {
            firstX_ = std::min({firstX_, column.x0, column.x1});
            lastX_ = std::max({lastX_, column.x0, column.x1});
        }
    }
    firstWeights_.resize(columns_.size() * 4);
    secondWeights_.resize(columns_.size() * 4);
    firstOffsets_.resize(columns_.size());
    secondOffsets_.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        firstOffsets_[i] = static_cast<std::size_t>(columns_[i].x0 - firstX_) * 4;
        secondOffsets_[i] = static_cast<std::size_t>(columns_[i].x1 - firstX_) * 4;
        for (std::size_t c = 0; c < 4; ++c) {
            firstWeights_[i * 4 + c] = static_cast<std::uint16_t>(256 - columns_[i].weight);
            secondWeights_[i * 4 + c] = static_cast<std::uint16_t>(columns_[i].weight);
        }
    }
    blendedRows_.resize(static_cast<std::size_t>(lastX_ - firstX_ + 1) * 4);
}

void BilinearRows::Sample(const std::uint8_t* row0, const std::uint8_t* row1, int rowWeight,
                          std::size_t count, std::uint8_t* out) {
    count = std::min(count, columns_.size());
    if (PixelSpans::width() == PixelSpans::Width::OnePixel) {
        SampleOnePixel(row0, row1, rowWeight, count, out);
        return;
    }
    const bool eight = PixelSpans::width() == PixelSpans::Width::Eight;
    BlendRows(row0, row1, rowWeight, eight);
    BlendColumns(count, out, eight);
}

void BilinearRows::SampleOnePixel(const std::uint8_t* row0, const std::uint8_t* row1,
                                  int rowWeight, std::size_t count, std::uint8_t* out) const {
    for (std::size_t i = 0; i < count; ++i) {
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
                             bool eight) {
    const std::uint8_t* a = row0 + static_cast<std::size_t>(firstX_) * 4;
    const std::uint8_t* b = row1 + static_cast<std::size_t>(firstX_) * 4;
    const std::size_t texels = static_cast<std::size_t>(lastX_ - firstX_ + 1);
    std::uint16_t* blended = blendedRows_.data();
#if defined(BILINEAR_ROWS_EIGHT)
    if (eight) {
        BlendRowsEight(a, b, texels, rowWeight, blended);
        return;
    }
#else
    (void)eight;
#endif
    const auto w0 = static_cast<std::uint16_t>(256 - rowWeight);
    const auto w1 = static_cast<std::uint16_t>(rowWeight);
    std::size_t i = 0;
    for (; i + 4 <= texels; i += 4) {
        const Bytes p = Load(a + i * 4), q = Load(b + i * 4);
        const Lanes low = Low(p) * w0 + Low(q) * w1;
        const Lanes high = High(p) * w0 + High(q) * w1;
        std::memcpy(blended + i * 4, &low, sizeof low);
        std::memcpy(blended + i * 4 + 8, &high, sizeof high);
    }
    for (std::size_t k = i * 4; k < texels * 4; ++k)
        blended[k] = static_cast<std::uint16_t>(a[k] * w0 + b[k] * w1);
}

void BilinearRows::BlendColumns(std::size_t count, std::uint8_t* out, bool eight) const {
    const std::uint16_t* blended = blendedRows_.data();
    auto first = [&](std::size_t i) { return blended + firstOffsets_[i]; };
    auto second = [&](std::size_t i) { return blended + secondOffsets_[i]; };
    std::size_t i = 0;
#if defined(BILINEAR_ROWS_EIGHT)
    if (eight)
        i = BlendColumnsEight(blended, firstOffsets_.data(), secondOffsets_.data(),
                              firstWeights_.data(), secondWeights_.data(), count, out);
#else
    (void)eight;
#endif
    for (; i + 4 <= count; i += 4) {
        const Lanes low = Between(Gather(first(i), first(i + 1)), Gather(second(i), second(i + 1)),
                                  LoadLanes(&firstWeights_[i * 4]),
                                  LoadLanes(&secondWeights_[i * 4]));
        const Lanes high =
            Between(Gather(first(i + 2), first(i + 3)), Gather(second(i + 2), second(i + 3)),
                    LoadLanes(&firstWeights_[i * 4 + 8]), LoadLanes(&secondWeights_[i * 4 + 8]));
        Store(out + i * 4, Pack(low, high));
    }
    for (; i < count; ++i)
        for (std::size_t c = 0; c < 4; ++c) {
            const unsigned sum = static_cast<unsigned>(first(i)[c]) * firstWeights_[i * 4 + c] +
                                 static_cast<unsigned>(second(i)[c]) * secondWeights_[i * 4 + c];
            out[i * 4 + c] = static_cast<std::uint8_t>(sum >> 16);
        }
}

}  // namespace toolkit
