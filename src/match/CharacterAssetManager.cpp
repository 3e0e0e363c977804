#include "match/CharacterAssetManager.h"

CharacterAsset CharacterAssetManager::GetCharacterAssetBySlug(const std::string& slug) {
    CharacterAssetManager* manager = Instance();
    if (manager == nullptr || manager->_characters.empty())
        return nullptr;
    for (const CharacterAsset& asset : manager->_characters)
        if (asset && asset->Slug == slug)
            return asset;
    return manager->_characters.front();
}
