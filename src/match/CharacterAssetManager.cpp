/*
 * Keeps the current character in step with sign-in and answers lookups in the catalogue. A sign-in
 * runs through GetCharacterAssetBySlug to ConfirmChangeCharacterAsset, which stores the asset and
 * then tells the listeners. The lookups are static but read the list from the live instance
 * through Catalogue, so without a manager they see an empty one. A getter that finds no match
 * falls back to the first entry; code that needs an exact match has to ask HasCharacterAsset.
 */
#include "match/CharacterAssetManager.h"

#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

engine::Event<CharacterAsset> CharacterAssetManager::OnCharacterChange;
CharacterAsset CharacterAssetManager::CurrentCharacterAsset;

namespace {

// Both are static and so do not go away with the manager; listeners and asset have to be dropped
// explicitly.
engine::StaticReset reset{[] {
    CharacterAssetManager::OnCharacterChange.Clear();
    CharacterAssetManager::CurrentCharacterAsset.reset();
}};

// The first match wins, so a later entry with the same slug or skin is not reached. Empty entries
// are skipped before the predicate dereferences them.
template <typename Matches>
CharacterAsset Find(const std::vector<CharacterAsset>& catalogue, Matches&& matches) {
    for (const CharacterAsset& asset : catalogue)
        if (asset && matches(*asset))
            return asset;
    return nullptr;
}

}  // namespace

const std::vector<CharacterAsset>& CharacterAssetManager::Catalogue() {
    // Gives the returned reference something lasting to point to when there is no manager.
    static const std::vector<CharacterAsset> none;
    CharacterAssetManager* manager = Instance();
    return manager != nullptr ? manager->_characters : none;
}

void CharacterAssetManager::Awake() {
    UserManager::OnUserAuthChange += engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &CharacterAssetManager::OnUserAuthChange);
}

void CharacterAssetManager::OnDestroy() {
    // Bound to the same object and method as in Awake, which is what identifies the handler to
    // remove.
    UserManager::OnUserAuthChange -= engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &CharacterAssetManager::OnUserAuthChange);
    Singleton<CharacterAssetManager>::OnDestroy();
}

// A sign-in without user data matches neither branch and leaves the current character as it was.
void CharacterAssetManager::OnUserAuthChange(std::shared_ptr<UserFullData> player, bool signedIn) {
    if (signedIn && player && player->user)
        ConfirmChangeCharacterAsset(GetCharacterAssetBySlug(player->user->character));
    else if (!signedIn)
        ConfirmChangeCharacterAsset(CharacterAsset{});
}

CharacterAsset CharacterAssetManager::GetCharacterAssetBySlug(const std::string& slug) {
    const auto& catalogue = Catalogue();
    if (CharacterAsset asset = Find(catalogue, [&](const auto& a) { return a.Slug == slug; }))
        return asset;
    engine::Debug::LogWarning("No character data found by slug: " + slug +
                              ". Returning 1st character data in the array!");
    return catalogue.empty() ? nullptr : catalogue.front();
}

CharacterAsset CharacterAssetManager::GetCharacterAssetBySkin(const std::string& skin) {
    const auto& catalogue = Catalogue();
    if (CharacterAsset asset = Find(catalogue, [&](const auto& a) { return a.SkinName == skin; }))
        return asset;
    engine::Debug::LogWarning("No character data found by skin: " + skin +
                              ". Returning 1st character data in the array!");
    return catalogue.empty() ? nullptr : catalogue.front();
}

// Unlike the getters, this neither warns nor falls back.
bool CharacterAssetManager::HasCharacterAsset(const std::string& slug) {
    return Find(Catalogue(), [&](const auto& a) { return a.Slug == slug; }) != nullptr;
}

// An unknown slug gives the first entry's texture, not null.
engine::TexturePtr CharacterAssetManager::GetTextureBySlug(const std::string& characterSlug) {
    CharacterAsset asset = GetCharacterAssetBySlug(characterSlug);
    return asset ? asset->BgTexture.get() : nullptr;
}

toolkit::SoundCue CharacterAssetManager::GetBgAudioClipBySlug(const std::string& characterSlug) {
    CharacterAsset asset = GetCharacterAssetBySlug(characterSlug);
    return asset ? asset->FightBgAudioClip : toolkit::SoundCue{};
}

std::string CharacterAssetManager::GetSkinBySlug(const std::string& characterSlug) {
    CharacterAsset asset = GetCharacterAssetBySlug(characterSlug);
    return asset ? asset->SkinName : std::string();
}

void CharacterAssetManager::ConfirmChangeCharacterAsset(const std::string& slug) {
    ConfirmChangeCharacterAsset(GetCharacterAssetBySlug(slug));
}

// Stored before the event is raised, so a listener that reads CurrentCharacterAsset finds the new
// one. The asset may be null, as on sign-out, and confirming the same asset again raises the event
// again.
void CharacterAssetManager::ConfirmChangeCharacterAsset(CharacterAsset asset) {
    engine::Debug::Log("ConfirmChangeCharacterAsset: " + (asset ? asset->Slug : std::string()));
    CurrentCharacterAsset = asset;
    OnCharacterChange.Invoke(asset);
}
