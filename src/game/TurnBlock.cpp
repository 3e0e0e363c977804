/*
 * Shows a short preview of one group of games and sizes itself to fit. New data leads to
 * UpdateView, which hides an empty block or sets the badge and button, adds the rows and computes
 * the height. Both outcomes end by raising OnContentUpdate, so the owner can react to the new
 * size. UpdateView only adds rows, so old ones have to be cleared before it runs.
 */
#include "game/TurnBlock.h"

#include <algorithm>

#include "toolkit/UIButton.h"
#include "ui/Badge.h"

void TurnBlock::Start() {
    if (_showMoreButton)
        _showMoreButton->OnClick += engine::Delegate<>::Bind(this, &TurnBlock::ShowMore);
}

void TurnBlock::SetData(Group group) {
    BaseBlock::SetData(group);
    _overviewGroup = std::move(group);
    UpdateView();
}

void TurnBlock::Dispose() {
    // The rows' callbacks are cleared before the base class disposes of the block.
    for (const engine::Ref<TurnUIItem>& item : _items) {
        if (item)
            item->ClearDelegates();
    }
    BaseBlock::Dispose();
}

void TurnBlock::ShowMore() {
    OnShowMoreClick.Invoke(_overviewGroup);
}

void TurnBlock::ReloadData(const std::shared_ptr<GameData>& /*game*/) {
    SetData(_overviewGroup);
}

void TurnBlock::TryUpdate(const std::shared_ptr<GameData>& /*game*/, GameStatus from,
                          GameStatus to) {
    // Only a move into or out of this block's status can change its rows; other moves are ignored.
    if (from != GamesStatus && to != GamesStatus)
        return;
    Dispose();
    UpdateView();
}

void TurnBlock::UpdateView() {
    if (_layoutElement)
        _layoutElement->set_preferredHeight(0);
    // A missing group counts as zero, so past the early return below the group exists.
    const int total = _overviewGroup ? _overviewGroup->total_items : 0;
    if (total <= 0) {
        gameObject()->SetActive(false);
        OnContentUpdate.Invoke(this);
        return;
    }
    // With 2 games both rows show and the badge and button stay hidden; with 3 the badge reads 3
    // and the button appears.
    const bool more = total > MAXItems;
    if (_showMoreButton)
        _showMoreButton->gameObject()->SetActive(more);
    if (_notificationUiItem) {
        _notificationUiItem->SetValue(more ? total : 0);
        if (more)
            _notificationUiItem->Show();
        else
            _notificationUiItem->Hide(false);
    }
    gameObject()->SetActive(true);
    // The server lists at least min(total, 2) games; a shorter list shows what it has.
    const int count =
        std::min(std::clamp(total, 1, MAXItems), static_cast<int>(_overviewGroup->items.size()));
    for (int i = 0; i < count; ++i)
        AddRow(i);
    const float rows = static_cast<float>(count);
    // Two rows take the vertical padding, two item heights and one spacing; with no rows only the
    // padding is left.
    const float height =
        _padding.vertical() + (count > 0 ? _spacing * (rows - 1) + _itemDefaultHeight * rows : 0);
    if (_layoutElement)
        _layoutElement->set_preferredHeight(height);
    if (_rectTransform)
        _rectTransform->SetSizeWithCurrentAnchors(toolkit::Axis::Vertical, height);
    OnContentUpdate.Invoke(this);
}

void TurnBlock::AddRow(int index) {
    if (!_rowTemplate)
        return;
    engine::GameObject* row = ObjectPool::Instantiate(
        *_rowTemplate, {0, 0, 0}, 0, _content ? _content->gameObject() : gameObject());
    if (row == nullptr)
        return;
    row->transform().set_localScale({1, 1, 1});
    TurnUIItem* item = row->GetComponent<TurnUIItem>();
    if (item == nullptr) {
        ObjectPool::Destroy(row);
        return;
    }
    // Pooled rows may still carry an earlier game, so the tile is cleared before it gets new data.
    item->Dispose();
    item->SetData(_overviewGroup->items[static_cast<std::size_t>(index)]);
    row->SetActive(true);
    // Rows are placed by hand downwards from zero: index 0 at y 0, index 1 one item height plus
    // one spacing lower.
    row->transform().set_localPosition(
        {0, -(_itemDefaultHeight + _spacing) * static_cast<float>(index), 0});
    _items.emplace_back(item);
    item->CopyDelegatesFrom(*this);
}
