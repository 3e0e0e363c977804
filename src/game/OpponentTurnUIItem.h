#pragma once

#include "engine/GameObject.h"
#include "game/TurnUIItem.h"

namespace toolkit {
class Image;
}  // namespace toolkit

// The row of a game waiting for the opponent: a nudge while the server allows
// one, and a stand-in character for a random opponent not matched yet.
class OpponentTurnUIItem : public TurnUIItem {
public:
    // Scene values.
    engine::Ref<engine::GameObject> _nudgeButton;
    engine::Ref<toolkit::Image> _unknownCharacterImage;

protected:
    void UpdateView() override;
};
