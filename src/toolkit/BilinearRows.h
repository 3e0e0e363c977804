#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace toolkit {

// Samples rows of an RGBA picture bilinearly, in 8.8 fixed point, at columns
// fixed for a whole drawing (an unrotated picture samples the same columns
// on every row). Each sample is the weighted sum of four texels, floored:
// (p00 (256 - wx) (256 - wy) + p10 wx (256 - wy) + p01 (256 - wx) wy
// + p11 wx wy) >> 16, whatever step width PixelSpans uses. The wider steps
// blend each texel column of the two rows first and then the columns, which
// keeps every step inside 16 bits and gives the same integers.
class BilinearRows {
public:
    // Where one output pixel samples: two texel columns of the row and the
    // weight of the second, in 1/256.
    struct Column {
        int x0, x1, weight;
    };
    // The columns, in output order; the texels they name lie in a row.
    void SetColumns(const std::vector<Column>& columns);
    std::size_t count() const { return columns_.size(); }

    // The first count samples between two texel rows, the second weighing
    // rowWeight in 1/256, written to out as RGBA bytes.
    void Sample(const std::uint8_t* row0, const std::uint8_t* row1, int rowWeight,
                std::size_t count, std::uint8_t* out) {
        Sample(row0, row1, rowWeight, 0, count, out);
    }
    // The same for count columns from the first-th, the first written to out.
    void Sample(const std::uint8_t* row0, const std::uint8_t* row1, int rowWeight,
                std::size_t first, std::size_t count, std::uint8_t* out);

private:
    void SampleOnePixel(const std::uint8_t* row0, const std::uint8_t* row1, int rowWeight,
                        std::size_t first, std::size_t count, std::uint8_t* out) const;
    // Eight: AVX2 steps, which the caller has checked the processor has.
    // Blends texel columns fromX..toX of the two rows.
    void BlendRows(const std::uint8_t* row0, const std::uint8_t* row1, int rowWeight, int fromX,
                   int toX, bool eight);
    void BlendColumns(std::size_t first, std::size_t count, std::uint8_t* out, bool eight) const;

    std::vector<Column> columns_;
    // Every column's second texel is its first or the one after it, as in
    // any scaling: each pixel's two columns are read with one load.
    bool neighbours_ = true;
    // Every column's texels lie at or after those of the one before it (an
    // unflipped picture): a run of columns reads one run of texels.
    bool ordered_ = true;
    int firstX_ = 0;
    int lastX_ = 0;
    // Per output pixel, where its two columns lie in blendedRows_, and per
    // output pixel and channel, their weights.
    std::vector<std::size_t> firstOffsets_, secondOffsets_;
    std::vector<std::uint16_t> firstWeights_, secondWeights_;
    // The two rows blended, per texel column and channel (at most 255 * 256).
    std::vector<std::uint16_t> blendedRows_;
};

}  // namespace toolkit
