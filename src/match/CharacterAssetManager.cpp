#include "match/CharacterAssetManager.h"

#include "engine/StaticState.h"

std::vector<CharacterAssetManager::AssetPtr> CharacterAssetManager::CharacterAssets;

namespace {

engine::StaticReset reset{[] { CharacterAssetManager::CharacterAssets.clear(); }};

}  // namespace

CharacterAssetManager::AssetPtr CharacterAssetManager::GetCharacterAssetBySlug(
    const std::string& slug) {
    for (const AssetPtr& asset : CharacterAssets)
        if (asset && asset->Slug == slug)
            return asset;
    return CharacterAssets.empty() ? nullptr : CharacterAssets.front();
}
