#include "match/CharacterAssetManager.h"

#include <memory>

CharacterAsset CharacterAssetManager::GetCharacterAssetBySlug(const std::string& slug) {
    auto asset = std::make_shared<CharacterScriptableData>();
    asset->Slug = slug;
    asset->SkinName = slug;
    return asset;
}
