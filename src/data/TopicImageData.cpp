/*
 * Derives a topic picture's local file name from its URL on each update.
 */
#include "data/TopicImageData.h"

#include "data/ImageUrl.h"

std::string TopicImageData::FolderedFileName(const std::string& url) {
    std::string folder = ImageUrl::LastDirectory(url);
    std::string name = ImageUrl::FileNameWithoutExtension(url) + ".png";
    return folder.empty() ? name : folder + "/" + name;
}

void TopicImageData::UpdateUrl(const std::string& url) {
    BaseImageData::UpdateUrl(url);
    // An empty URL still reaches the base class but assigns no new file name here.
    if (!url.empty())
        SetLocalFileName(FolderedFileName(url));
}
