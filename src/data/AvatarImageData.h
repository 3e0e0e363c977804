#pragma once

#include <string>

#include "data/BaseImageData.h"

// A user's avatar. Default pictures keep their whole file name; uploaded ones
// are named after the part before the first "_", which stays the same when the
// user uploads a new picture.
class AvatarImageData : public BaseImageData {
public:
    static constexpr const char* DEFAULT_AVATAR_PATH = "default_profile_pictures";

    AvatarImageData(Key key, const std::string& url) : BaseImageData(key) { UpdateUrl(url); }

    void UpdateUrl(const std::string& url) override;
    bool IsDefault() const { return isDefault_; }

private:
    bool isDefault_ = false;
};
