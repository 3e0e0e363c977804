#pragma once

#include <deque>
#include <string>
#include <vector>

#include "device/PhotoGallery.h"

namespace device {

// Stands in for the gallery picker: each pick takes the next scripted answer
// (image files the "user" picks, or an error; nothing picked when none is
// scripted). Loading really reads and decodes the picked file.
class SimulatedPhotoGallery : public PhotoGallery {
public:
    void ScriptPick(std::vector<std::string> files);
    void ScriptPickError(std::string error);

    int pickCalls() const { return pickCalls_; }
    const std::vector<std::string>& loadedPaths() const { return loadedPaths_; }

    void PickImages(PickCallback onPicked) override;
    void LoadImage(const Item& item, bool fullSize, LoadCallback onLoaded) override;

private:
    struct PickAnswer {
        std::string error;
        std::vector<Item> items;
    };
    std::deque<PickAnswer> picks_;
    int pickCalls_ = 0;
    std::vector<std::string> loadedPaths_;
};

}  // namespace device
