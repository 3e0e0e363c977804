#include "core/TextureManager.h"

// Placeholder answers until the cache's loading is in place: nothing is held.
void TextureManager::TryGetTexture(BaseImageData* data, TextureCallback callback) {
    callback(data, nullptr);
}

void TextureManager::ReplaceTexture(BaseImageData*, engine::TexturePtr) {}

void TextureManager::RemoveTextureFromMemory(BaseImageData*) {}

void TextureManager::TryRemoveTextureFromLocalStorage(BaseImageData*) {}
