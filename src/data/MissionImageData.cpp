#include "data/MissionImageData.h"

#include "core/TextureManager.h"
#include "data/TopicImageData.h"

std::string MissionImageData::CacheFolderName() const {
    return TextureManager::MISSIONS_FOLDER_NAME;
}

void MissionImageData::UpdateUrl(const std::string& url) {
    BaseImageData::UpdateUrl(url);
    if (!url.empty()) SetLocalFileName(TopicImageData::FolderedFileName(url));
}
