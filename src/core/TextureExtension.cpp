/*
 * Both methods leave the source unchanged and write the pixel memory of a new texture directly,
 * four bytes to a pixel. Rows are stepped by each texture's own pitch, which need not equal its
 * width times four.
 */
#include "core/TextureExtension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

engine::TexturePtr TextureExtension::CropSquareTexture(const engine::Texture& texture) {
    const int side = std::min(texture.width(), texture.height());
    auto square = std::make_shared<engine::Texture>(side, side);
    // An odd remainder is cut by the integer division: 101 x 60 gives a side of 60 and a left of
    // 20, leaving 20 columns out on the left and 21 on the right.
    const int left = (texture.width() - side) / 2;
    const int top = (texture.height() - side) / 2;
    const std::size_t rowBytes = static_cast<std::size_t>(side) * 4;
    for (int y = 0; y < side; ++y)
        std::memcpy(square->data() + static_cast<std::size_t>(y) * square->pitch(),
                    texture.data() + static_cast<std::size_t>(y + top) * texture.pitch() +
                        static_cast<std::size_t>(left) * 4,
                    rowBytes);
    return square;
}

engine::TexturePtr TextureExtension::ResizeBilinear(const engine::Texture& texture, int width,
                                                    int height) {
    auto resized = std::make_shared<engine::Texture>(width, height);
    // Zero sizes leave here, before they could divide by zero or give clamp an upper limit below
    // 0.
    if (texture.width() <= 0 || texture.height() <= 0 || width <= 0 || height <= 0)
        return resized;
    const float scaleX = static_cast<float>(texture.width()) / static_cast<float>(width);
    const float scaleY = static_cast<float>(texture.height()) / static_cast<float>(height);
    const auto clampX = [&](int x) { return std::clamp(x, 0, texture.width() - 1); };
    const auto clampY = [&](int y) { return std::clamp(y, 0, texture.height() - 1); };
    for (int y = 0; y < height; ++y) {
        // Halving four rows to two gives a scale of 2: row 0 maps to 0.5, midway between source
        // rows 0 and 1, and row 1 maps to 2.5.
        const float sourceY = (static_cast<float>(y) + 0.5f) * scaleY - 0.5f;
        // Enlarging makes the first position negative, such as -0.25. The floor gives -1 with a
        // fraction of 0.75, and clamping turns both neighbours into row 0; a plain cast would give
        // a negative fraction.
        const int y0 = static_cast<int>(std::floor(sourceY));
        const float fy = sourceY - static_cast<float>(y0);
        const std::uint8_t* row0 =
            texture.data() + static_cast<std::size_t>(clampY(y0)) * texture.pitch();
        const std::uint8_t* row1 =
            texture.data() + static_cast<std::size_t>(clampY(y0 + 1)) * texture.pitch();
        std::uint8_t* out = resized->data() + static_cast<std::size_t>(y) * resized->pitch();
        for (int x = 0; x < width; ++x) {
            const float sourceX = (static_cast<float>(x) + 0.5f) * scaleX - 0.5f;
            const int x0 = static_cast<int>(std::floor(sourceX));
            const float fx = sourceX - static_cast<float>(x0);
            const std::size_t left = static_cast<std::size_t>(clampX(x0)) * 4;
            const std::size_t right = static_cast<std::size_t>(clampX(x0 + 1)) * 4;
            for (int channel = 0; channel < 4; ++channel) {
                const float top = row0[left + channel] * (1 - fx) + row0[right + channel] * fx;
                const float bottom = row1[left + channel] * (1 - fx) + row1[right + channel] * fx;
                out[static_cast<std::size_t>(x) * 4 + channel] =
                    static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return resized;
}
