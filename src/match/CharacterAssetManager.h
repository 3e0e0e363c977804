#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "match/CharacterScriptableData.h"

// The app's catalogue of character assets. So far the lookup by slug.
class CharacterAssetManager : public Singleton<CharacterAssetManager> {
public:
    // The asset of the slug; the catalogue's first asset when none matches.
    // Null only with an empty catalogue.
    static CharacterAsset GetCharacterAssetBySlug(const std::string& slug);

    // Scene value: the catalogue; its first entry is the fallback.
    std::vector<CharacterAsset> _characters;
};
