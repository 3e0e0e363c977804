/*
 * Names a question's picture file after its url, with the extension replaced by ".png"; an empty
 * url sets no name here.
 */
#include "data/QuestionImageData.h"

#include "data/ImageUrl.h"

void QuestionImageData::UpdateUrl(const std::string& url) {
    BaseImageData::UpdateUrl(url);
    if (!url.empty())
        SetLocalFileName(ImageUrl::FileNameWithoutExtension(url) + ".png");
}
