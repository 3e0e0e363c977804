/*
 * Derives an avatar's local file name from its URL; an empty URL leaves the earlier name and
 * default mark unchanged.
 */
#include "data/AvatarImageData.h"

#include "data/ImageUrl.h"

void AvatarImageData::UpdateUrl(const std::string& url) {
    BaseImageData::UpdateUrl(url);
    if (url.empty())
        return;
    isDefault_ = url.find(DEFAULT_AVATAR_PATH) != std::string::npos;
    if (isDefault_) {
        SetLocalFileName(ImageUrl::FileName(url) + ".png");
        return;
    }
    // A file name of "u42_7" gives "u42.png", and so does "u42_8".
    std::string name = ImageUrl::FileName(url);
    std::size_t underscore = name.find('_');
    // A name without "_" is kept whole, without its extension.
    SetLocalFileName((underscore == std::string::npos ? ImageUrl::FileNameWithoutExtension(url)
                                                      : name.substr(0, underscore)) +
                     ".png");
}
