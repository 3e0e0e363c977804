#include "core/TextureExtension.h"

#include <algorithm>
#include <cstring>

engine::TexturePtr TextureExtension::CropSquareTexture(const engine::Texture& texture) {
    const int side = std::min(texture.width(), texture.height());
    auto square = std::make_shared<engine::Texture>(side, side);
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
