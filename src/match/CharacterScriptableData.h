#pragma once

#include <memory>
#include <string>

// The app's own asset set of one character. So far only what the game rows
// bind: the server slug and the skin it wears.
class CharacterScriptableData {
public:
    std::string Slug;      // the server's character slug
    std::string SkinName;  // the skin of the shared skeleton
};

using CharacterAsset = std::shared_ptr<CharacterScriptableData>;
