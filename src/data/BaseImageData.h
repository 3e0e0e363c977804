#pragma once

#include <concepts>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/Event.h"
#include "engine/Texture.h"

// Handle of a remote picture: its URL, the file name under which the image
// cache keeps it, the texture once loaded and who is using it. The first
// request starts the load; the last user to give the texture back drops it.
// Handles are shared: Create is the only way to make one, so every handle
// lives in a shared_ptr and a load that ends after the last holder let go
// finds it gone rather than writing through a freed one.
class BaseImageData : public std::enable_shared_from_this<BaseImageData> {
protected:
    // The constructors' pass: only Create makes one.
    class Key {
        Key() = default;
        friend class BaseImageData;
    };

public:
    template <typename Kind, typename... Args>
    requires std::derived_from<Kind, BaseImageData>
    static std::shared_ptr<Kind> Create(Args&&... args) {
        return std::make_shared<Kind>(Key{}, std::forward<Args>(args)...);
    }

    virtual ~BaseImageData() = default;
    BaseImageData(const BaseImageData&) = delete;
    BaseImageData& operator=(const BaseImageData&) = delete;

    // Registers the requester and returns the texture held now; starts a
    // load when none is held or running. A texture that arrives later comes
    // through OnTextureReady.
    engine::TexturePtr GetTexture(int instanceId);
    // Unregisters the requester; with nobody left, the texture is dropped.
    void ReturnTexture(int gameObjectInstanceId);
    // A texture acts as a finished load; none only drops the held texture.
    void SetTexture(engine::TexturePtr texture);
    // Replaces the picture in the cache (memory and disk), then as a load.
    void UpdateTexture(engine::TexturePtr texture);
    // Takes the texture out of the cache's memory and drops it.
    void Dispose();
    // Takes the texture out of the cache's memory and deletes the file under
    // the previous local name, so that the next load fetches the new picture.
    void ForgetCachedPicture();

    virtual void UpdateUrl(const std::string& url);
    virtual std::string ToString() const;

    const std::string& Url() const { return url_; }
    const std::string& LocalFileName() const { return localFileName_; }
    const std::string& OldFilename() const { return oldFilename_; }
    int ReferencesCounter() const { return static_cast<int>(requesters_.size()); }
    bool HasTexture() const { return texture_ != nullptr; }
    bool IsRequesting() const { return loadRunning_; }

    engine::Event<engine::TexturePtr> OnTextureReady;

protected:
    explicit BaseImageData(Key) {}
    void SetLocalFileName(std::string name) { localFileName_ = std::move(name); }
    const engine::TexturePtr& texture() const { return texture_; }

private:
    void TextureLoaded(engine::TexturePtr texture);

    std::set<int> requesters_;
    engine::TexturePtr texture_;
    std::string url_;
    std::string localFileName_;
    std::string oldFilename_;
    bool loadRunning_ = false;
};
