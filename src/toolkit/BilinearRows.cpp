#include "toolkit/BilinearRows.h"

#include <algorithm>
#include <cstring>

#include "toolkit/PixelLanes.h"
#include "toolkit/PixelSpans.h"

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
    BlendRows(row0, row1, rowWeight);
    BlendColumns(count, out);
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

void BilinearRows::BlendRows(const std::uint8_t* row0, const std::uint8_t* row1, int rowWeight) {
    const std::uint8_t* a = row0 + static_cast<std::size_t>(firstX_) * 4;
    const std::uint8_t* b = row1 + static_cast<std::size_t>(firstX_) * 4;
    const std::size_t texels = static_cast<std::size_t>(lastX_ - firstX_ + 1);
    std::uint16_t* blended = blendedRows_.data();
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

void BilinearRows::BlendColumns(std::size_t count, std::uint8_t* out) const {
    const std::uint16_t* blended = blendedRows_.data();
    auto first = [&](std::size_t i) { return blended + firstOffsets_[i]; };
    auto second = [&](std::size_t i) { return blended + secondOffsets_[i]; };
    std::size_t i = 0;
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
