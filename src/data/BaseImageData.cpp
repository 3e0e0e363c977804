/*
 * Starts, finishes and releases the load of a remote picture. GetTexture begins a load when
 * needed, TextureLoaded ends it and informs the listeners, and ReturnTexture disposes once the
 * requester set is empty.
 */
#include "data/BaseImageData.h"

#include "core/TextureManager.h"
#include "engine/Object.h"

engine::TexturePtr BaseImageData::GetTexture(int instanceId) {
    if (!url_.empty() && !texture_ && !loadRunning_) {
        // Set before the call, so an answer that arrives during the call can clear it again.
        loadRunning_ = true;
        // The cache may answer after this handle is gone; then nobody listens.
        std::weak_ptr<BaseImageData> weak = weak_from_this();
        TextureManager::TryGetTexture(this, [weak](BaseImageData*, engine::TexturePtr texture) {
            if (std::shared_ptr<BaseImageData> alive = weak.lock())
                alive->TextureLoaded(std::move(texture));
        });
    }
    // A set, so an id that asks twice counts once and a single return releases it.
    requesters_.insert(instanceId);
    return texture_;
}

void BaseImageData::ReturnTexture(int gameObjectInstanceId) {
    requesters_.erase(gameObjectInstanceId);
    if (requesters_.empty())
        Dispose();
}

void BaseImageData::SetTexture(engine::TexturePtr texture) {
    if (texture) {
        TextureLoaded(std::move(texture));
    } else {
        // No event is sent here, and a running load stays marked as running.
        texture_.reset();
    }
}

void BaseImageData::UpdateTexture(engine::TexturePtr texture) {
    TextureManager::ReplaceTexture(this, texture);
    TextureLoaded(std::move(texture));
}

void BaseImageData::Dispose() {
    TextureManager::RemoveTextureFromMemory(this);
    texture_.reset();
}

void BaseImageData::ForgetCachedPicture() {
    TextureManager::RemoveTextureFromMemory(this);
    TextureManager::TryRemoveTextureFromLocalStorage(this);
}

void BaseImageData::UpdateUrl(const std::string& url) {
    oldFilename_ = localFileName_;
    url_ = url;
}

std::string BaseImageData::ToString() const {
    return engine::DemangledName(typeid(*this)) + "\nLocal file name: " + localFileName_ +
           "\nIs requesting: " + (loadRunning_ ? "True" : "False") + "\nTexture is null? " +
           (texture_ ? "False" : "True");
}

void BaseImageData::TextureLoaded(engine::TexturePtr texture) {
    loadRunning_ = false;
    // Copied rather than moved because the event still needs it; stored first, so listeners
    // already find it in the handle.
    texture_ = texture;
    OnTextureReady.Invoke(texture);
}
