#include "game/OpponentTurnUIItem.h"

#include "data/BaseUserData.h"
#include "toolkit/Image.h"

void OpponentTurnUIItem::UpdateView() {
    TurnUIItem::UpdateView();
    if (!_data)
        return;
    if (_nudgeButton)
        _nudgeButton->SetActive(_data->challenger_can_nudge);
    if (_unknownCharacterImage) {
        _unknownCharacterImage->set_enabled(_data->OpponentUserData &&
                                            _data->OpponentUserData->IsRandomOpponent);
    }
}
