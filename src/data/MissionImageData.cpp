/*
 * Names a mission's thumbnail file from its url, as for topic pictures; an empty url sets no name
 * here.
 */
#include "data/MissionImageData.h"

#include "data/TopicImageData.h"

void MissionImageData::UpdateUrl(const std::string& url) {
    BaseImageData::UpdateUrl(url);
    if (!url.empty())
        SetLocalFileName(TopicImageData::FolderedFileName(url));
}
