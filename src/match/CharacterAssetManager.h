#pragma once

#include <string>

#include "core/Singleton.h"
#include "match/CharacterScriptableData.h"

// The app's catalogue of character assets. So far the lookup by slug, which
// answers an asset that wears the skin of the slug's name.
class CharacterAssetManager : public Singleton<CharacterAssetManager> {
public:
    static CharacterAsset GetCharacterAssetBySlug(const std::string& slug);
};
