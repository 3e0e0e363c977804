#pragma once

#include "engine/Texture.h"

class TextureExtension {
public:
    // The largest centred square of the texture, as a new texture; a texture
    // of no pixels gives an empty one.
    static engine::TexturePtr CropSquareTexture(const engine::Texture& texture);
};
