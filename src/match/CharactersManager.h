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
#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/RenderTexture.h"
#include "engine/Routine.h"
#include "engine/StaticState.h"

#include "match/CharacterScriptableData.h"

class CharacterController;
class UserFullData;

// The player's character roster as the server keeps it (which characters
// exist, their prices, which are unlocked and which one fights), fetched once
// per sign-in and shared by every screen that asks; selecting and unlocking.
// And the fighter stage: pooled character views on four anchors, filmed by
// the stage camera into Texture, with the slide of the pre-fight pair.
class CharactersManager : public Singleton<CharactersManager> {
public:
    enum class PositionType {
        FightPlayer = 0,
        FightOpponent = 1,
        PrefightPlayer = 2,
        PrefightOpponent = 3
    };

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
    // Fetches the roster when none is held, asking again after a failure up
    // to FIRST_GAME_ROSTER_ATTEMPTS times in all; when every attempt failed,
    // answers with four empty entries.
    static void GetFirstGameCharacterDatas(FirstGameCallback callback);
    static constexpr int FIRST_GAME_ROSTER_ATTEMPTS = 3;

    static bool IsRequesting() { return _isRequesting; }
    static void Log(const std::string& text);

    // A view from the pool on the anchor of the type, bound to the asset.
    static CharacterController* GetCharacterController(CharacterAsset asset, PositionType type);
    static void ReturnController(CharacterController* controller);
    static void ShowPrefight(CharacterAsset playerAsset, CharacterAsset opponentAsset,
                             float duration);
    static void HidePrefight(float duration);
    // What the stage camera films; screens show it in an image.
    static engine::RenderTexturePtr Texture;
    static engine::Camera* Camera();
    // The views of the pre-fight pair while it stands.
    static std::vector<engine::Ref<CharacterController>> _prefightList;

    // Scene values of the stage.
    engine::Ref<engine::Camera> _camera;
    std::shared_ptr<engine::Prefab> _controllerTemplate;
    engine::Ref<engine::GameObject> _fightPlayerTransform;
    engine::Ref<engine::GameObject> _fightOpponentTransform;
    engine::Ref<engine::GameObject> _playerPrefightTransform;
    engine::Ref<engine::GameObject> _opponentPrefightTransform;
    engine::Vector3 _prefightOffset;

    engine::Vector3 _pTargetPos;
    engine::Vector3 _oTargetPos;
    engine::Vector3 _pOutPos;
    engine::Vector3 _oOutPos;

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
    static engine::Routine FirstGameRoutine(FirstGameCallback callback, int attemptsLeft);
    void SetUpStage();
    engine::GameObject* Anchor(PositionType type);
    void OnUserAuthChange(std::shared_ptr<UserFullData> player, bool signedIn);
};
