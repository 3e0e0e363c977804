/*
 * Fills one row of a games list from a GameData and passes its button presses on to the wired
 * delegates. SetData releases the previous game through Dispose before it stores and shows the new
 * one, and the click handlers share Raise, which does nothing while the row has no game or the
 * action is unset.
 */
#include "game/TurnUIItem.h"

#include "data/BaseUserData.h"
#include "engine/GameObject.h"
#include "game/HistoryTopicUIItem.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "ui/UserUIItem.h"

void TurnUIItem::SetData(std::shared_ptr<GameData> game) {
    Dispose();
    _data = std::move(game);
    UpdateView();
}

void TurnUIItem::Dispose() {
    // With no game held there is nothing to release, so the first SetData and a repeated Dispose
    // both end here.
    if (!_data)
        return;
    if (_historyTopicUiItem)
        _historyTopicUiItem->Dispose();
    if (_userUiItem)
        _userUiItem->Dispose();
    _data.reset();
}

void TurnUIItem::UpdateView() {
    if (!_data)
        return;
    if (_historyTopicUiItem) {
        _historyTopicUiItem->SetData(_data->Topic);
        _historyTopicUiItem->SetState(UserGameResult::undefined);
    }
    if (_userUiItem && _data->OpponentUserData)
        _userUiItem->SetData(_data->OpponentUserData);
    // Missing opponent data does not count as a placeholder: the character is still set up, from
    // an empty slug if the game has no opponent entry either.
    const bool placeholder = _data->OpponentUserData && _data->OpponentUserData->IsRandomOpponent;
    if (!placeholder && _characterController) {
        _characterController->gameObject()->SetActive(true);
        const GameData::GameUser* opponent = _data->OpponentGameUser();
        _characterController->Init(
            CharacterAssetManager::GetCharacterAssetBySlug(opponent ? opponent->Character : ""));
        _characterController->PlayDefaultIdle();
    }
}

void TurnUIItem::ClearDelegates() {
    PlaySelectDelegate = nullptr;
    ReplaySelectDelegate = nullptr;
    NudgeSelectDelegate = nullptr;
    DeclineSelectDelegate = nullptr;
    AcceptAndPlaySelectDelegate = nullptr;
}

void TurnUIItem::Raise(const ItemSelected& action) const {
    // The handler receives its own shared_ptr, so the game stays alive even if the handler
    // disposes this row.
    if (action && _data)
        action(_data);
}

void TurnUIItem::PlayClicked() {
    Raise(PlaySelectDelegate);
}

void TurnUIItem::ReplayClicked() {
    Raise(ReplaySelectDelegate);
}

void TurnUIItem::NudgeClicked() {
    Raise(NudgeSelectDelegate);
}

void TurnUIItem::DeclineClicked() {
    Raise(DeclineSelectDelegate);
}

void TurnUIItem::AcceptClicked() {
    Raise(AcceptAndPlaySelectDelegate);
}
