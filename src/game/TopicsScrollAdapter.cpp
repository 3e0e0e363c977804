/*
 * Binds topic tiles to the rows of a recycling list: a new row gets the selection callback once,
 * each update gives its tile the topic at the row's index, and the tile is disposed before the row
 * is reused or destroyed.
 */
#include "game/TopicsScrollAdapter.h"

#include "engine/GameObject.h"

void TopicViewsHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<TopicUIItem>() : nullptr;
}

void TopicViewsHolder::OnBeforeDestroy() {
    if (item == nullptr)
        return;
    item->TopicSelected = nullptr;
    item->Dispose();
}

void TopicsScrollAdapter::SetItems(std::vector<TopicPtr> items) {
    Data.ResetItems(std::move(items));
}

void TopicsScrollAdapter::Dispose() {
    // Before initialization there is no list to empty, so an early call does nothing.
    if (!IsInitialized())
        return;
    Data.ResetItems({});
}

std::unique_ptr<TopicViewsHolder> TopicsScrollAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<TopicViewsHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    // Copied, not referenced: changing ItemSelectDelegate later does not reach existing rows.
    if (holder->item != nullptr)
        holder->item->TopicSelected = ItemSelectDelegate;
    return holder;
}

void TopicsScrollAdapter::UpdateViewsHolder(TopicViewsHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex]);
}

void TopicsScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(TopicViewsHolder& holder,
                                                              int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
