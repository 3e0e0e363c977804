#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace device {

// The phone's photo gallery: the user picks images, the app loads a picked
// image as a picture. Answers arrive on the main thread in a later frame.
class PhotoGallery {
public:
    // A picked image, known to the gallery by its location.
    struct Item {
        std::string path;
    };
    // error is empty on success; an empty list means nothing was picked.
    using PickCallback = std::function<void(const std::string& error, std::vector<Item> items)>;
    using LoadCallback = std::function<void(const std::string& error, engine::TexturePtr picture)>;

    virtual ~PhotoGallery() = default;
    // The simulator (SimulatedPhotoGallery).
    static std::shared_ptr<PhotoGallery> CreateDefault();

    virtual void PickImages(PickCallback onPicked) = 0;
    // fullSize: the picture at its stored size rather than a thumbnail.
    virtual void LoadImage(const Item& item, bool fullSize, LoadCallback onLoaded) = 0;
};

}  // namespace device
