/*
 * Binds leaderboard rows to recycled holders. A holder is built from the template, looks up its
 * row view, is given the data at its index on each update, and has that view disposed before it is
 * reused, disabled or destroyed. The rows live in Data, which is attached to this adapter.
 */
#include "social/LeaderboardScrollAdapter.h"

#include <utility>

#include "data/LeaderboardUserData.h"
#include "engine/GameObject.h"
#include "social/LeaderboardUIItem.h"
#include "toolkit/RectTransform.h"

void LeaderboardViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<LeaderboardUIItem>() : nullptr;
}

void LeaderboardViewHolder::OnBeforeDestroy() {
    if (item != nullptr)
        item->Dispose();
}

void LeaderboardScrollAdapter::SetItems(std::vector<RowPtr> items) {
    Data.ResetItems(std::move(items), false);
}

void LeaderboardScrollAdapter::AddFetchedItems(std::vector<RowPtr> items, bool allLoaded) {
    // An empty batch skips the insert, but the flags and the event still follow, so a fetch that
    // found nothing ends too.
    if (!items.empty())
        Data.InsertItemsAtEnd(std::move(items), false);
    _loadedAll = allLoaded;
    _fetching = false;
    EndedFetching();
}

void LeaderboardScrollAdapter::StartPreFetching() {
    // Set before the listeners run, so one that calls AddFetchedItems at once leaves the flag
    // cleared.
    _fetching = true;
    StartedFetching();
}

void LeaderboardScrollAdapter::Dispose() {
    // Lets an owner dispose the list before it is initialized, as LeaderboardController does in
    // Start.
    if (!IsInitialized())
        return;
    Data.ResetItems({}, false);
}

std::unique_ptr<LeaderboardViewHolder> LeaderboardScrollAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<LeaderboardViewHolder>();
    holder->Init(rowTemplate, content()->gameObject(), itemIndex);
    return holder;
}

void LeaderboardScrollAdapter::UpdateViewsHolder(LeaderboardViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex]);
}

void LeaderboardScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(LeaderboardViewHolder& holder,
                                                                   int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
