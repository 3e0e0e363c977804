#pragma once

#include "engine/Texture.h"

class TextureExtension {
public:
    // The largest centred square of the texture, as a new texture; a texture
    // of no pixels gives an empty one.
    static engine::TexturePtr CropSquareTexture(const engine::Texture& texture);
    // The texture resampled bilinearly to width x height, as a new texture
    // (pixel centres mapped onto pixel centres); an empty source gives a clear one.
    static engine::TexturePtr ResizeBilinear(const engine::Texture& texture, int width, int height);
};
