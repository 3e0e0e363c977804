#pragma once

#include <memory>
#include <string>

// An image as the TextureManager caches it: the picture's URL, the file name
// under which the picture is kept, the name it had before its URL last
// changed, and the folder of its kind. The records' image handle
// (BaseImageData and its kinds) is one; the cache keys its memory map by the
// handle's identity.
//
// A handle that goes away is forgotten by the cache: its map entry is dropped
// and a download still under way for it ends without calling back.
class CachedImage {
public:
    CachedImage();
    CachedImage(const CachedImage& other);
    CachedImage& operator=(const CachedImage& other);
    virtual ~CachedImage();

    virtual const std::string& Url() const = 0;
    // Relative to the kind's folder; may hold one sub-folder ("Topic/5.png").
    virtual const std::string& LocalFileName() const = 0;
    virtual const std::string& OldFilename() const = 0;
    // The kind's folder under the data folder (TextureManager's *_FOLDER_NAME
    // constants); empty for the data folder itself.
    virtual std::string CacheFolderName() const = 0;

    // Expires when this handle is destroyed.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    std::shared_ptr<const void> lifetime_;
};
