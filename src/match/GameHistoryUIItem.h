#pragma once

#include <functional>
#include <memory>

#include "data/GameData.h"
#include "data/GameStruct.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class HistoryTopicUIItem;
namespace toolkit {
class Image;
class Text;
class UIButton;
}  // namespace toolkit

// One finished game in the history with an opponent: its topic tile framed
// by the player's result, the topic's title and the score in the result's
// colour, on a background that alternates from row to row, and a replay
// button. The row only shows and reports; its owner replays.
class GameHistoryUIItem : public engine::Component {
public:
    using ReplayClickDelegate = std::function<void(std::shared_ptr<GameData>)>;

    // Scene values.
    engine::Ref<HistoryTopicUIItem> _topicUiItem;
    engine::Color _wonColor{0.32f, 0.78f, 0.38f, 1};
    engine::Color _lostColor{0.9f, 0.3f, 0.3f, 1};
    engine::Color _tieColor{0.95f, 0.75f, 0.2f, 1};
    engine::Ref<toolkit::Text> _topicLabel;
    engine::Ref<toolkit::Text> _scoreLabel;
    engine::Color _evenColor{0.16f, 0.21f, 0.4f, 1};
    engine::Color _oddColor{0.12f, 0.16f, 0.32f, 1};
    engine::Ref<toolkit::Image> _bgImage;
    // Shown only for a game that was played out: a forfeited one has no
    // outcomes to replay.
    engine::Ref<toolkit::UIButton> _replayButton;

    ReplayClickDelegate ReplaySelectDelegate;

    void SetData(GameStruct game);
    void UpdateView();
    bool CanReplay() const;
    // The replay button's handler.
    void ReplayButtonHandler();
    // Rows keep nothing to release: a rebind overwrites the whole look.
    void Dispose() {}

    const GameStruct& data() const { return _gameHistoryData; }

private:
    GameStruct _gameHistoryData;
};
