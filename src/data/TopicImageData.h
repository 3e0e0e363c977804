#pragma once

#include <string>

#include "data/BaseImageData.h"

// A topic's picture, kept in a sub-folder named after the URL's last folder.
class TopicImageData : public BaseImageData {
public:
    explicit TopicImageData(const std::string& url) { UpdateUrl(url); }
    void UpdateUrl(const std::string& url) override;

    // "<last folder>/<file name without extension>.png" (no folder: the name alone).
    static std::string FolderedFileName(const std::string& url);
};
