#include "data/QuestionImageData.h"

#include "core/TextureManager.h"
#include "data/ImageUrl.h"

std::string QuestionImageData::CacheFolderName() const {
    return {};
}

void QuestionImageData::UpdateUrl(const std::string& url) {
    BaseImageData::UpdateUrl(url);
    if (!url.empty()) SetLocalFileName(ImageUrl::FileNameWithoutExtension(url) + ".png");
}
