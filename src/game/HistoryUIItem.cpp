/*
 * Adds the outcome to a history row: after the base class updates the row, the player's own result
 * picks the stripe, label and badge colour and is passed on to the topic tile.
 */
#include "game/HistoryUIItem.h"

#include "game/HistoryTopicUIItem.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"

void HistoryUIItem::UpdateView() {
    TurnUIItem::UpdateView();
    if (!_data)
        return;
    const GameData::GameUser* player = _data->PlayerGameUser();
    // A game without an entry for the player counts as undefined.
    const UserGameResult result = player != nullptr ? player->Result : UserGameResult::undefined;
    switch (result) {
        case UserGameResult::win:
            ShowResult(_winSprite, "WINNER", _winColor);
            break;
        case UserGameResult::loss:
            ShowResult(_lossSprite, "LOSER", _lossColor);
            break;
        case UserGameResult::tie:
            ShowResult(_tieSprite, "TIE", _tieColor);
            break;
        case UserGameResult::undefined:
            // The row keeps what its template shows.
            break;
    }
    // Passed on for undefined too, which puts the tile back to its neutral frame without badges.
    if (_historyTopicUiItem)
        _historyTopicUiItem->SetState(result);
}

void HistoryUIItem::ShowResult(const toolkit::SpritePtr& stripe, const std::string& label,
                               engine::Color badgeColor) {
    if (_resultStripeImage)
        _resultStripeImage->set_sprite(stripe);
    if (_resultLabel)
        _resultLabel->set_text(label);
    if (_resultBadgeImage)
        _resultBadgeImage->set_color(badgeColor);
}
