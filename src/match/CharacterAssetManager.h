#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "match/CharacterScriptableData.h"

// The per-character asset sets. So far the catalogue and the look-up by slug
// that character previews use.
class CharacterAssetManager : public Singleton<CharacterAssetManager> {
public:
    using AssetPtr = std::shared_ptr<CharacterScriptableData>;

    // The asset of the slug, else the first of the catalogue; none without a catalogue.
    static AssetPtr GetCharacterAssetBySlug(const std::string& slug);

    // The catalogue, in order (scene data).
    static std::vector<AssetPtr> CharacterAssets;
};
