#pragma once

#include <memory>
#include <string>

// The asset set of one character, prepared with the app. So far the slug and
// the skin that a character view is dressed in.
class CharacterScriptableData {
public:
    std::string Slug;
    std::string SkinName;
};

using CharacterAsset = std::shared_ptr<CharacterScriptableData>;
