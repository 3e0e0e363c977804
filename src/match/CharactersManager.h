#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "core/Singleton.h"
#include "data/CharacterData.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/StaticState.h"

class UserFullData;

// The player's character roster as the server keeps it (which characters
// exist, their prices, which are unlocked and which one fights), fetched once
// per sign-in and shared by every screen that asks; selecting and unlocking.
class CharactersManager : public Singleton<CharactersManager> {
public:
    using CharacterList = std::vector<std::shared_ptr<CharacterData>>;
    using CharacterListPtr = std::shared_ptr<CharacterList>;
    // Null when the roster request failed.
    using DataCallback = std::function<void(CharacterListPtr)>;
    using InternalCallback = std::function<void(InternalResponse)>;
    // The four first-game entries in FirstGameCharacterSlugs' order; null
    // where the roster lacks one.
    using FirstGameCallback = std::function<void(std::array<std::shared_ptr<CharacterData>, 4>)>;

    static constexpr std::array<std::string_view, 4> FirstGameCharacterSlugs{
        "classic-professor", "girl-professor", "girl-scientist", "boy-scientist"};
    static constexpr std::array<std::string_view, 6> BUNDLED_CHARACTERS{
        "female-bear", "brown-bear", "grandpa", "grandma", "franken-girl", "franken-man"};

    // The entry the player has selected, as far as the client knows.
    static std::shared_ptr<CharacterData> SelectedCharacterData;
    // The roster in the server's order; null before the first fetch and
    // after sign-out.
    static CharacterListPtr CharacterDatas;

    static void GetCharactersDatas(DataCallback callback, bool forceUpdate);
    static void TrySelect(std::shared_ptr<CharacterData> data, InternalCallback callback);
    static void TryUnlock(std::shared_ptr<CharacterData> data, InternalCallback callback);
    static void GetFirstGameCharacterDatas(FirstGameCallback callback);

    static bool IsRequesting() { return _isRequesting; }
    static void Log(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool _isRequesting;
    static engine::Event<CharacterListPtr> _dataIsReadyCallback;
    static engine::StaticReset resetPrivate_;

    static void OnCharactersAnswer(ServerResponse answer);
    static void ProcessCharacterData(CharacterList& list);
    static void OnSelectAnswer(std::shared_ptr<CharacterData> data, InternalCallback callback,
                               ServerResponse answer);
    static void OnUnlockAnswer(std::shared_ptr<CharacterData> data, InternalCallback callback,
                               ServerResponse answer);
    static engine::Routine FirstGameRoutine(FirstGameCallback callback);
    void OnUserAuthChange(std::shared_ptr<UserFullData> player, bool signedIn);
};
