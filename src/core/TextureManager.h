#pragma once

#include <functional>
#include <memory>

#include "core/Singleton.h"
#include "engine/Texture.h"

class BaseImageData;

// The image cache: memory map, PNG files under the data folder, downloads.
class TextureManager : public Singleton<TextureManager> {
public:
    using TextureCallback = std::function<void(BaseImageData*, engine::TexturePtr)>;

    // Calls back exactly once, possibly before returning.
    static void TryGetTexture(BaseImageData* data, TextureCallback callback);
    static void ReplaceTexture(BaseImageData* data, engine::TexturePtr newTexture);
    static void RemoveTextureFromMemory(BaseImageData* data);
    static void TryRemoveTextureFromLocalStorage(BaseImageData* data);
};
