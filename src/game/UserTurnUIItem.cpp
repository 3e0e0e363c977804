#include "game/UserTurnUIItem.h"

void UserTurnUIItem::UpdateView() {
    TurnUIItem::UpdateView();
    if (!_data)
        return;
    const GameData::GameUser* player = _data->PlayerGameUser();
    // Exactly challenged: a state that carries other flags besides is played directly.
    const bool challenged = player != nullptr && player->State == UserGameState::challenged;
    if (_acceptButton)
        _acceptButton->SetActive(challenged);
    if (_declineButton)
        _declineButton->SetActive(challenged);
    if (_playButton)
        _playButton->SetActive(!challenged);
}
