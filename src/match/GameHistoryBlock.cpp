/*
 * Fills a block with one category's title, scores and first few games as pooled rows. Binding a
 * category sets the header and then passes its games to the list overload, which builds the rows,
 * sizes the block and raises OnContentUpdate. Clicks on a row come back through ReplayClicked,
 * which adds the held category to the game.
 */
#include "match/GameHistoryBlock.h"

#include <algorithm>
#include <string>

#include "core/WeakCallback.h"
#include "engine/GameObject.h"
#include "toolkit/Text.h"

void GameHistoryBlock::SetData(CategoryPtr category) {
    ReturnRows();
    _data = std::move(category);
    if (_titleText)
        _titleText->set_text(_data && _data->Category ? _data->Category->title : std::string());
    if (_playerScoreText)
        _playerScoreText->set_text(std::to_string(_data ? _data->PlayerScore : 0));
    if (_opponentScoreText)
        _opponentScoreText->set_text(std::to_string(_data ? _data->OpponentScore : 0));
    const std::vector<GameStruct> none;
    // Refers to the category's own list without copying it; _data keeps that list alive while the
    // rows are built. A null category uses the empty list and so hides the block.
    const std::vector<GameStruct>& games = _data ? _data->Games : none;
    if (_viewAllButton)
        _viewAllButton->SetActive(games.size() > kViewAllAbove);
    SetData(games);
}

void GameHistoryBlock::SetData(const std::vector<GameStruct>& games) {
    // Only the rows go: the games may be the held category's own.
    ReturnRows();
    if (games.empty()) {
        gameObject()->SetActive(false);
        if (_layoutElement)
            _layoutElement->set_preferredHeight(0);
        // Listeners are told about an empty block too, after its preferred height has dropped to
        // 0.
        OnContentUpdate.Invoke(this);
        return;
    }
    gameObject()->SetActive(true);
    // At least one row is shown even if _maxItems is 0 or negative; 5 games with _maxItems 2 give
    // 2 rows.
    const int count = std::clamp(static_cast<int>(games.size()), 1, std::max(1, _maxItems));
    for (int i = 0; i < count; ++i)
        AddRow(games[static_cast<std::size_t>(i)], i);
    // For example, 2 rows of 100 with 20 of vertical padding make 220.
    const float height = _itemDefaultHeight * static_cast<float>(count) + _padding.vertical();
    if (_layoutElement)
        _layoutElement->set_preferredHeight(height);
    if (_rectTransform)
        _rectTransform->SetSizeWithCurrentAnchors(toolkit::Axis::Vertical, height);
    OnContentUpdate.Invoke(this);
}

void GameHistoryBlock::AddRow(const GameStruct& game, int index) {
    if (!_rowTemplate)
        return;
    engine::GameObject* row = ObjectPool::Instantiate(*_rowTemplate, {0, 0, 0}, 0, gameObject());
    if (row == nullptr)
        return;
    row->transform().set_localScale({1, 1, 1});
    GameHistoryUIItem* item = row->GetComponent<GameHistoryUIItem>();
    if (item == nullptr) {
        // A pooled object without the row component goes straight back, since ReturnRows only
        // unhooks rows held in _items.
        ObjectPool::Destroy(row);
        return;
    }
    item->SetData(game);
    row->SetActive(true);
    // Rows stack downwards, hence the negative y: with top padding 10 and height 100, row 1 sits
    // at -110.
    row->transform().set_localPosition(
        {0, -static_cast<float>(_padding.top) - _itemDefaultHeight * static_cast<float>(index), 0});
    _items.emplace_back(item);
    item->ReplaySelectDelegate = WeakCallback(this, &GameHistoryBlock::ReplayClicked);
}

void GameHistoryBlock::Dispose() {
    _data.reset();
    ReturnRows();
}

// Unhooks each row before the pool gets it back, so a row reused elsewhere can't report its replay
// to this block.
void GameHistoryBlock::ReturnRows() {
    for (const engine::Ref<GameHistoryUIItem>& item : _items)
        if (item)
            item->ReplaySelectDelegate = nullptr;
    // The base version is named explicitly: this class's own Dispose would also drop _data, and
    // with it the games SetData may still be reading.
    BaseBlock::Dispose();
}

void GameHistoryBlock::ShowMore() {
    OnShowMoreClick.Invoke(_data);
}

void GameHistoryBlock::PlayMoreClicked() {
    if (PlayMoreSelectDelegate)
        PlayMoreSelectDelegate(_data);
}

void GameHistoryBlock::ReplayClicked(GamePtr game) {
    OnReplayClick.Invoke(_data, std::move(game));
}
