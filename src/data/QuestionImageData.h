#pragma once

#include <string>

#include "data/BaseImageData.h"

// A question's picture, kept in the data folder itself.
class QuestionImageData : public BaseImageData {
public:
    QuestionImageData(Key key, const std::string& url) : BaseImageData(key) { UpdateUrl(url); }
    void UpdateUrl(const std::string& url) override;
};
