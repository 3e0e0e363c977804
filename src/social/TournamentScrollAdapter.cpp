/*
 * Keeps the leaderboard rows filled from an entry list held in memory and decides when more
 * entries are wanted. Update raises StartedFetching through StartPreFetching, and a listener hands
 * the rows back with AddFetchedItems. Until that call the fetching flag holds back further
 * requests, so a load that brings nothing must also be answered, with an empty batch.
 */
#include "social/TournamentScrollAdapter.h"

#include <algorithm>
#include <utility>

#include "data/TournamentUserData.h"
#include "engine/GameObject.h"
#include "social/TournamentUserUIItem.h"
#include "toolkit/RectTransform.h"

void TournamentViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<TournamentUserUIItem>() : nullptr;
}

void TournamentViewHolder::OnBeforeDestroy() {
    if (item != nullptr)
        item->Dispose();
}

void TournamentScrollAdapter::SetItems(std::vector<EntryPtr> items) {
    Data.ResetItems(std::move(items), false);
}

void TournamentScrollAdapter::AddFetchedItems(std::vector<EntryPtr> items, bool allLoaded) {
    if (!items.empty())
        Data.InsertItemsAtEnd(std::move(items), false);
    // Both flags are settled before the event, so a listener that reads them sees the finished
    // state.
    _loadedAll = allLoaded;
    _fetching = false;
    EndedFetching();
}

void TournamentScrollAdapter::StartPreFetching() {
    _fetching = true;
    StartedFetching();
}

void TournamentScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    Data.ResetItems({}, false);
}

// Asks for more rows when fewer than preFetchedItemsCount lie beyond the
// last visible one.
void TournamentScrollAdapter::Update() {
    ScrollAdapter::Update();
    if (!IsInitialized() || _fetching || _loadedAll || Data.Count() == 0)
        return;
    const int last = lastVisibleItemIndex();
    const int afterLast = last >= 0 ? last + 1 : 0;
    // With 20 entries, last visible index 17 and a prefetch count of 5, 20 - 18 = 2 rows remain,
    // so more are wanted. The target is 25, or 22 under a capacity of 22.
    if (Data.Count() - afterLast >= myParams.preFetchedItemsCount)
        return;
    int target = Data.Count() + myParams.preFetchedItemsCount;
    if (myParams.totalCapacity >= 0)
        target = std::min(target, myParams.totalCapacity);
    if (Data.Count() < target)
        StartPreFetching();
}

std::unique_ptr<TournamentViewHolder> TournamentScrollAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<TournamentViewHolder>();
    holder->Init(rowTemplate, content()->gameObject(), itemIndex);
    return holder;
}

void TournamentScrollAdapter::UpdateViewsHolder(TournamentViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex], holder.itemIndex);
}

void TournamentScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(TournamentViewHolder& holder,
                                                                  int newItemIndex) {
    // The view lets go of its entry before the holder serves another index.
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
