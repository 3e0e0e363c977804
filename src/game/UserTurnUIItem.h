#pragma once

#include "engine/GameObject.h"
#include "game/TurnUIItem.h"

// The row of a game where it is the player's turn: play, or accept and
// decline while the player is challenged and has not accepted yet.
class UserTurnUIItem : public TurnUIItem {
public:
    // Scene values.
    engine::Ref<engine::GameObject> _playButton;
    engine::Ref<engine::GameObject> _acceptButton;
    engine::Ref<engine::GameObject> _declineButton;

protected:
    void UpdateView() override;
};
