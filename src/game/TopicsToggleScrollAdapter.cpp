/*
 * Keeps a single choice over a recycling list of topic tiles. The choice lives in wrappers keyed
 * by topic id, not in the tiles, because a tile serves different topics as the list scrolls. Taps
 * and the delayed initial choice both pass through ItemSelected, which updates the wrappers, then
 * the visible tiles, then tells the owner. Rows that come into view later read their mark from the
 * wrappers.
 */
#include "game/TopicsToggleScrollAdapter.h"

#include "engine/GameObject.h"
#include "game/TopicToggleUIItem.h"
#include "toolkit/Tweens.h"

void TopicToggleViewsHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<TopicToggleUIItem>() : nullptr;
}

void TopicToggleViewsHolder::OnBeforeDestroy() {
    if (item == nullptr)
        return;
    item->TopicSelected = nullptr;
    item->Dispose();
}

void TopicsToggleScrollAdapter::SetItems(std::vector<TopicPtr> items, const TopicPtr& preselected) {
    _dataWrappersDict.clear();
    _selectedItem.reset();
    std::shared_ptr<TopicDataWrapper> first;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto wrapper = std::make_shared<TopicDataWrapper>();
        wrapper->Data = items[i];
        wrapper->Index = static_cast<int>(i);
        // With topics a, b, c and b preselected, only index 1 is marked. Without a preselected
        // topic index 0 is.
        wrapper->IsSelected =
            preselected ? (items[i] && items[i]->id == preselected->id) : i == 0;
        if (wrapper->IsSelected)
            _selectedItem = wrapper;
        if (i == 0)
            first = wrapper;
        if (items[i])
            _dataWrappersDict[items[i]->id] = wrapper;
    }
    // Must follow the loop: it moves the items away, and rows updated by the reset look up their
    // marks in the wrappers.
    Data.ResetItems(std::move(items));
    if (_selectedItem)
        ScrollTo(_selectedItem->Index, 0.5f, 0.5f);
    else
        _selectedItem = first;
    // A choice still pending from an earlier list must not be reported for this one.
    if (_initialSelection)
        _initialSelection->Kill();
    _initialSelection.reset();
    if (!_selectedItem)
        return;
    const engine::Ref<TopicsToggleScrollAdapter> self(this);
    TopicPtr topic = _selectedItem->Data;
    _initialSelection = toolkit::Tweens::DelayedCall(
        kInitialSelectionDelay,
        [self, topic] {
            if (self)
                self->ItemSelected(topic);
        },
        true);
}

void TopicsToggleScrollAdapter::ItemSelected(TopicPtr topic) {
    if (!topic)
        return;
    int oldIndex = -1;
    if (_selectedItem) {
        // Cleared before the new mark is set, so choosing the current topic again ends with it
        // marked.
        _selectedItem->IsSelected = false;
        oldIndex = _selectedItem->Index;
    }
    auto found = _dataWrappersDict.find(topic->id);
    int newIndex = -1;
    if (found != _dataWrappersDict.end()) {
        found->second->IsSelected = true;
        _selectedItem = found->second;
        newIndex = _selectedItem->Index;
    }
    // Going from index 0 to 2 turns tile 0 off and tile 2 on; choosing 2 again skips the first
    // step.
    if (oldIndex >= 0 && oldIndex != newIndex)
        SetVisibleToggle(oldIndex, false);
    if (newIndex >= 0)
        SetVisibleToggle(newIndex, true);
    if (ItemSelectDelegate)
        ItemSelectDelegate(std::move(topic));
}

// A row out of view has no holder to change; UpdateViewsHolder sets its toggle when it appears.
void TopicsToggleScrollAdapter::SetVisibleToggle(int index, bool selected) {
    TopicToggleViewsHolder* holder = GetItemViewsHolderIfVisible(index);
    if (holder != nullptr && holder->item != nullptr)
        holder->item->SetToggle(selected, false);
}

void TopicsToggleScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    if (_initialSelection)
        _initialSelection->Kill();
    _initialSelection.reset();
    _dataWrappersDict.clear();
    _selectedItem.reset();
    Data.ResetItems({});
}

// Stops the pending initial choice, which would otherwise outlive the list.
void TopicsToggleScrollAdapter::OnDestroy() {
    if (_initialSelection)
        _initialSelection->Kill();
    _initialSelection.reset();
    ScrollAdapter::OnDestroy();
}

std::unique_ptr<TopicToggleViewsHolder> TopicsToggleScrollAdapter::CreateViewsHolder(
    int itemIndex) {
    auto holder = std::make_unique<TopicToggleViewsHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    if (holder->item != nullptr) {
        const engine::Ref<TopicsToggleScrollAdapter> self(this);
        // Goes through ItemSelected, so the owner's delegate is read at the time of the tap and
        // not when the row is made.
        holder->item->TopicSelected = [self](TopicPtr topic) {
            if (self)
                self->ItemSelected(std::move(topic));
        };
    }
    return holder;
}

void TopicsToggleScrollAdapter::UpdateViewsHolder(TopicToggleViewsHolder& holder) {
    if (holder.item == nullptr)
        return;
    const TopicPtr& topic = Data[holder.itemIndex];
    holder.item->SetData(topic);
    auto found = topic ? _dataWrappersDict.find(topic->id) : _dataWrappersDict.end();
    holder.item->SetToggle(found != _dataWrappersDict.end() && found->second->IsSelected, true);
}

void TopicsToggleScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(TopicToggleViewsHolder& holder,
                                                                    int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
