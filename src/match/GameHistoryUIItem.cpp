/*
 * Binds one finished game to a history row. SetData stores the game and UpdateView repaints from
 * that stored copy, taking the colours and the topic tile's state from the player's result. The
 * replay button's visibility and its handler both depend on CanReplay.
 */
#include "match/GameHistoryUIItem.h"

#include <string>

#include "engine/CompositeFormat.h"
#include "game/HistoryTopicUIItem.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"

namespace {

using UserGameResult = BaseGameData::UserGameResult;

constexpr const char* kScoreFormat = "{0}-{1}";

// A row without a game, or a game without a player entry, counts as undefined instead of failing.
UserGameResult PlayerResult(const GameStruct& row) {
    const GameData::GameUser* player = row.Game ? row.Game->PlayerGameUser() : nullptr;
    return player ? player->Result : UserGameResult::undefined;
}

}  // namespace

void GameHistoryUIItem::SetData(GameStruct game) {
    _gameHistoryData = std::move(game);
    UpdateView();
}

void GameHistoryUIItem::UpdateView() {
    if (_bgImage)
        _bgImage->set_color(_gameHistoryData.IsIndexEven() ? _evenColor : _oddColor);
    const std::shared_ptr<TopicData>& topic = _gameHistoryData.Topic;
    if (_topicLabel)
        _topicLabel->set_text(topic ? topic->title : std::string());
    // The score comes from the row itself, not from its game, so it shows even when Game is null;
    // 4 and 3 give "4-3".
    if (_scoreLabel)
        _scoreLabel->set_text(engine::CompositeFormat(
            kScoreFormat, {static_cast<long long>(_gameHistoryData.PlayerScore),
                           static_cast<long long>(_gameHistoryData.OpponentScore)}));

    const UserGameResult result = PlayerResult(_gameHistoryData);
    // Null stands for "no colour to apply", which lets the undefined case skip the recolouring
    // below.
    const engine::Color* colour = nullptr;
    switch (result) {
        case UserGameResult::win:
            colour = &_wonColor;
            break;
        case UserGameResult::loss:
            colour = &_lostColor;
            break;
        case UserGameResult::tie:
            colour = &_tieColor;
            break;
        case UserGameResult::undefined:
            // The labels keep the colour they have.
            break;
    }
    if (colour != nullptr) {
        for (const engine::Ref<toolkit::Text>& label : {_topicLabel, _scoreLabel})
            if (label)
                label->set_color(*colour);
    }
    // Unlike the labels, the tile is given every result, undefined included, and its topic may be
    // null.
    if (_topicUiItem) {
        _topicUiItem->SetData(topic);
        _topicUiItem->SetState(result);
    }
    if (_replayButton)
        _replayButton->gameObject()->SetActive(CanReplay());
}

bool GameHistoryUIItem::CanReplay() const {
    return _gameHistoryData.Game && !_gameHistoryData.Game->WasForfeited();
}

// Checks CanReplay again on the press, so the delegate is never called with a null or forfeited
// game.
void GameHistoryUIItem::ReplayButtonHandler() {
    if (ReplaySelectDelegate && CanReplay())
        ReplaySelectDelegate(_gameHistoryData.Game);
}
