#pragma once

#include <string>
#include <vector>

#include "device/SimulatedPhotoGallery.h"

// The desktop's photo gallery: the pictures (PNG or JPEG) in the user's
// pictures folder, offered as thumbnails in a popup to pick one from.
// Loading a picked picture decodes its file as the simulator does.
class DesktopPhotoGallery : public device::SimulatedPhotoGallery {
public:
    static constexpr const char* PICKER_POPUP = "OneOptionNoSubtitlePopup";
    static constexpr std::size_t kMaxOffered = 6;

    // The folder whose pictures are offered.
    explicit DesktopPhotoGallery(std::string folder);
    // $XDG_PICTURES_DIR, else ~/Pictures.
    static std::string DefaultFolder();

    void PickImages(PickCallback onPicked) override;

    // The picture files of the folder, by name, at most kMaxOffered.
    std::vector<std::string> Pictures() const;

private:
    std::string folder_;
};
