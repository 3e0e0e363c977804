#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Event.h"
#include "match/CharacterScriptableData.h"
#include "toolkit/SoundCue.h"

class UserFullData;

// The app's catalogue of character assets, looked up by server slug or by
// skin, and the asset of the signed-in player's own character.
class CharacterAssetManager : public Singleton<CharacterAssetManager> {
public:
    // The player's character changed (sign-in, sign-out with none, selection).
    static engine::Event<CharacterAsset> OnCharacterChange;
    // Null while nobody is signed in.
    static CharacterAsset CurrentCharacterAsset;

    // The asset of the slug; the catalogue's first asset, with a warning,
    // when none matches. Null only with an empty catalogue.
    static CharacterAsset GetCharacterAssetBySlug(const std::string& slug);
    static CharacterAsset GetCharacterAssetBySkin(const std::string& skin);
    static engine::TexturePtr GetTextureBySlug(const std::string& characterSlug);
    static toolkit::SoundCue GetBgAudioClipBySlug(const std::string& characterSlug);
    static std::string GetSkinBySlug(const std::string& characterSlug);
    // Whether the catalogue has an asset of exactly this slug.
    static bool HasCharacterAsset(const std::string& slug);

    static void ConfirmChangeCharacterAsset(const std::string& slug);
    static void ConfirmChangeCharacterAsset(CharacterAsset asset);

    // Scene value: the catalogue; its first entry is the fallback.
    std::vector<CharacterAsset> _characters;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static const std::vector<CharacterAsset>& Catalogue();
    void OnUserAuthChange(std::shared_ptr<UserFullData> player, bool signedIn);
};
