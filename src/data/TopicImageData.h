#pragma once

#include <string>

#include "data/BaseImageData.h"

// A topic's picture, kept in a sub-folder named after the URL's last folder.
class TopicImageData : public BaseImageData {
public:
    TopicImageData(Key key, const std::string& url) : BaseImageData(key) { UpdateUrl(url); }
    void UpdateUrl(const std::string& url) override;

    // "<last folder>/<file name without extension>.png" (no folder: the name alone).
    static std::string FolderedFileName(const std::string& url);
};
