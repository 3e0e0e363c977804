#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/CategoryHistoryData.h"
#include "data/GameData.h"
#include "data/GameStruct.h"
#include "engine/Event.h"
#include "game/BaseBlock.h"
#include "match/GameHistoryUIItem.h"

namespace toolkit {
class Text;
}  // namespace toolkit

// One category of the history with an opponent: the category's title and
// both players' scores in it, its most recent games as rows and a view-all
// button once it holds more games than a block shows. The block raises the
// row's replay and the view-all with its category; the screen acts on them.
class GameHistoryBlock : public BaseBlock<GameStruct, GameHistoryUIItem> {
public:
    using CategoryPtr = std::shared_ptr<CategoryHistoryData>;
    using GamePtr = std::shared_ptr<GameData>;
    using PlayMoreClickDelegate = std::function<void(CategoryPtr)>;
    // The view-all button shows for more games than this.
    static constexpr std::size_t kViewAllAbove = 2;

    // Scene values.
    engine::Ref<toolkit::Text> _titleText;
    engine::Ref<toolkit::Text> _playerScoreText;
    engine::Ref<toolkit::Text> _opponentScoreText;
    int _maxItems = 2;
    engine::Ref<engine::GameObject> _viewAllButton;

    // Nothing in the client sets it.
    PlayMoreClickDelegate PlayMoreSelectDelegate;
    engine::Event<CategoryPtr> OnShowMoreClick;
    engine::Event<CategoryPtr, GamePtr> OnReplayClick;

    using BaseBlock::SetData;
    void SetData(CategoryPtr category);
    void SetData(const std::vector<GameStruct>& games) override;
    void Dispose() override;
    // The view-all button's handler.
    void ShowMore();
    void PlayMoreClicked();
    // A row's replay.
    void ReplayClicked(GamePtr game);

    const CategoryPtr& data() const { return _data; }

private:
    // The rows back to the pool, the category kept.
    void ReturnRows();
    void AddRow(const GameStruct& game, int index);

    CategoryPtr _data;
};
