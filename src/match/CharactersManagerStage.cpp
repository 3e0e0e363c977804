/*
 * Runs the fighter stage: character views hang on anchor objects, a camera films them into a
 * texture, and the pre-fight pair slides in and out by moving its anchors. SetUpStage has to run
 * first, since it creates the texture and computes the resting and outer positions that
 * ShowPrefight and HidePrefight tween between. Views come from the object pool through
 * GetCharacterController and go back through ReturnController; _prefightList remembers the pair in
 * between. Without a manager instance no view is handed out and no slide starts.
 */
#include "core/ObjectPool.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "match/CharacterController.h"
#include "match/CharactersManager.h"
#include "toolkit/Ease.h"
#include "toolkit/Tweens.h"

engine::RenderTexturePtr CharactersManager::Texture;
std::vector<engine::Ref<CharacterController>> CharactersManager::_prefightList;

namespace {

engine::StaticReset resetStage{[] {
    CharactersManager::Texture.reset();
    CharactersManager::_prefightList.clear();
}};

std::string TypeName(CharactersManager::PositionType type) {
    switch (type) {
        case CharactersManager::PositionType::FightPlayer:
            return "FightPlayer";
        case CharactersManager::PositionType::FightOpponent:
            return "FightOpponent";
        case CharactersManager::PositionType::PrefightPlayer:
            return "PrefightPlayer";
        case CharactersManager::PositionType::PrefightOpponent:
            return "PrefightOpponent";
    }
    return std::to_string(static_cast<int>(type));
}

// A missing anchor counts as the origin, so SetUpStage can compute positions without checking the
// scene values.
engine::Vector3 LocalPosition(const engine::Ref<engine::GameObject>& anchor) {
    return anchor ? anchor->transform().localPosition() : engine::Vector3{};
}

}  // namespace

void CharactersManager::SetUpStage() {
    Texture = std::make_shared<engine::RenderTexture>(engine::Screen::width(),
                                                      engine::Screen::height(), 0);
    if (_camera)
        _camera->set_targetTexture(Texture);
    _pTargetPos = LocalPosition(_playerPrefightTransform);
    _oTargetPos = LocalPosition(_opponentPrefightTransform);
    // The player enters from one side, the opponent from the other.
    _pOutPos = {_pTargetPos.x - _prefightOffset.x, _pTargetPos.y + _prefightOffset.y,
                _pTargetPos.z + _prefightOffset.z};
    // Mirrored in x alone: with an offset of (10, 2, 0), a player resting at x -3 waits at -13 and
    // an opponent resting at 3 waits at 13, both 2 higher.
    _oOutPos = {_oTargetPos.x + _prefightOffset.x, _oTargetPos.y + _prefightOffset.y,
                _oTargetPos.z + _prefightOffset.z};
}

engine::Camera* CharactersManager::Camera() {
    CharactersManager* manager = Instance();
    return manager != nullptr ? manager->_camera.get() : nullptr;
}

engine::GameObject* CharactersManager::Anchor(PositionType type) {
    engine::Ref<engine::GameObject> anchor;
    switch (type) {
        case PositionType::FightPlayer:
            anchor = _fightPlayerTransform;
            break;
        case PositionType::FightOpponent:
            anchor = _fightOpponentTransform;
            break;
        case PositionType::PrefightPlayer:
            anchor = _playerPrefightTransform;
            break;
        case PositionType::PrefightOpponent:
            anchor = _opponentPrefightTransform;
            break;
    }
    // An anchor missing from the scene puts the view on the manager's own object instead of
    // failing.
    return anchor ? anchor.get() : gameObject();
}

// The caller keeps the view until it passes it to ReturnController. Null comes back without a
// manager, a template or a controller on the copy, so callers have to check.
CharacterController* CharactersManager::GetCharacterController(CharacterAsset asset,
                                                               PositionType type) {
    Log(engine::CompositeFormat("GetCharacterController. Skin: {0}, type: {1}",
                                {asset ? asset->SkinName : std::string(), TypeName(type)}));
    CharactersManager* manager = Instance();
    if (manager == nullptr || !manager->_controllerTemplate)
        return nullptr;
    engine::GameObject* copy = ObjectPool::Instantiate(*manager->_controllerTemplate,
                                                       engine::Vector3{}, 0, manager->Anchor(type));
    auto* controller =
        copy != nullptr ? copy->GetComponentInChildren<CharacterController>(true) : nullptr;
    if (controller == nullptr)
        return nullptr;
    controller->Init(std::move(asset));
    engine::Transform& placed = controller->transform();
    // A pooled view may still have the placement of its last use, so it is set onto its anchor
    // afresh.
    placed.set_localPosition({});
    placed.set_localRotation(0);
    placed.set_localScale(engine::Vector3::one());
    return controller;
}

void CharactersManager::ReturnController(CharacterController* controller) {
    if (controller == nullptr)
        return;
    controller->Dispose();
    ObjectPool::Destroy(controller->gameObject());
}

void CharactersManager::ShowPrefight(CharacterAsset playerAsset, CharacterAsset opponentAsset,
                                     float duration) {
    CharactersManager* manager = Instance();
    if (manager == nullptr || !manager->_playerPrefightTransform ||
        !manager->_opponentPrefightTransform)
        return;
    engine::GameObject* player = manager->_playerPrefightTransform.get();
    engine::GameObject* opponent = manager->_opponentPrefightTransform.get();
    // Both anchors jump to their outer positions before the views are attached, so the pair
    // doesn't appear at its resting place first. The views hang on the anchors and move along with
    // them.
    player->transform().set_localPosition(manager->_pOutPos);
    opponent->transform().set_localPosition(manager->_oOutPos);
    // A view that couldn't be made is left out of the list; its anchor still slides.
    for (auto [asset, type] : {std::pair{playerAsset, PositionType::PrefightPlayer},
                               std::pair{opponentAsset, PositionType::PrefightOpponent}})
        if (CharacterController* view = GetCharacterController(asset, type))
            _prefightList.emplace_back(view);
    toolkit::Tweens::LocalMove(player, manager->_pTargetPos, duration)
        ->SetEase(toolkit::Ease::OutQuint);
    toolkit::Tweens::LocalMove(opponent, manager->_oTargetPos, duration)
        ->SetEase(toolkit::Ease::OutQuint);
}

void CharactersManager::HidePrefight(float duration) {
    CharactersManager* manager = Instance();
    if (manager == nullptr || !manager->_playerPrefightTransform ||
        !manager->_opponentPrefightTransform)
        return;
    toolkit::Tweens::LocalMove(manager->_playerPrefightTransform.get(), manager->_pOutPos, duration)
        ->SetEase(toolkit::Ease::InCubic);
    // The cleanup hangs on the opponent's tween alone, which is enough because both run for the
    // same duration. The views go back to the pool after the slide, so they stay on stage on the
    // way out; the Ref test skips those destroyed meanwhile.
    toolkit::Tweens::LocalMove(manager->_opponentPrefightTransform.get(), manager->_oOutPos,
                               duration)
        ->SetEase(toolkit::Ease::InCubic)
        ->OnComplete([] {
            for (const engine::Ref<CharacterController>& view : _prefightList)
                if (view)
                    ReturnController(view.get());
            _prefightList.clear();
        });
}
