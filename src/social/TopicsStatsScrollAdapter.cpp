/*
 * Runs a paged list of statistics cards, whose holders are bound to new records as the list
 * scrolls. Update decides when more records are wanted, StartPreFetching raises the request, and
 * the owner answers through AddFetchedItems, which appends them and allows the next request. The
 * flags _fetching and _loadedAll keep Update from asking twice for a page or asking past the last
 * one.
 */
#include "social/TopicsStatsScrollAdapter.h"

#include "data/TopicStatsData.h"
#include "engine/GameObject.h"
#include "toolkit/RectTransform.h"

void TopicStatsViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<TopicStatsUIItem>() : nullptr;
}

void TopicStatsViewHolder::OnBeforeDestroy() {
    if (item == nullptr)
        return;
    // Cleared before the card is disposed, so it can no longer reach the list once its holder
    // goes.
    item->PlayClickedDelegate = nullptr;
    item->DetailsClickedDelegate = nullptr;
    item->TopicLeaderboardClickedDelegate = nullptr;
    item->Dispose();
}

void TopicsStatsScrollAdapter::SetItems(const std::vector<StatsPtr>& items, bool isPlayerStats) {
    _isPlayerStats = isPlayerStats;
    Data.ResetItems(items, false);
}

void TopicsStatsScrollAdapter::AddFetchedItems(const std::vector<StatsPtr>& items, bool allLoaded) {
    if (!items.empty())
        Data.InsertItemsAtEnd(items, false);
    _loadedAll = allLoaded;
    // Cleared before the event, so that a listener sees the fetch as finished.
    _fetching = false;
    EndedFetching();
}

void TopicsStatsScrollAdapter::UpdateCapacity(int capacity) {
    totalCapacity = capacity;
    // With 30 records and a capacity of 20, the 10 from index 20 on are removed; a negative
    // capacity removes none.
    if (capacity >= 0 && Data.Count() > capacity)
        Data.RemoveItems(capacity, Data.Count() - capacity, false);
}

void TopicsStatsScrollAdapter::StartPreFetching() {
    // Set before the event: a listener that answers at once through AddFetchedItems clears the
    // flag, and setting it afterwards would block later requests from Update.
    _fetching = true;
    StartedFetching();
}

void TopicsStatsScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    _fetching = false;
    _loadedAll = false;
    Data.ResetItems({}, false);
}

// Asks for the next page when fewer than preFetchedItemsCount cards lie
// beyond the last visible one.
void TopicsStatsScrollAdapter::Update() {
    ScrollAdapter::Update();
    if (IsInitialized() && !_fetching && !_loadedAll &&
        WantsMoreItems(preFetchedItemsCount, totalCapacity))
        StartPreFetching();
}

std::unique_ptr<TopicStatsViewHolder> TopicsStatsScrollAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<TopicStatsViewHolder>();
    holder->Init(itemTemplate, content()->gameObject(), itemIndex);
    if (holder->item != nullptr) {
        const engine::Ref<TopicsStatsScrollAdapter> self(this);
        // The list's callback is looked up at click time, so the owner may set it after the cards
        // have been made.
        holder->item->PlayClickedDelegate = [self](StatsPtr data) {
            if (self && self->PlayClickedDelegate)
                self->PlayClickedDelegate(std::move(data));
        };
        holder->item->DetailsClickedDelegate = [self](StatsPtr data) {
            if (self && self->DetailsClickedDelegate)
                self->DetailsClickedDelegate(std::move(data));
        };
        holder->item->TopicLeaderboardClickedDelegate =
            [self](StatsPtr data, TopicStatsUIItem::LeaderboardType type) {
                if (self && self->TopicLeaderboardClickedDelegate)
                    self->TopicLeaderboardClickedDelegate(std::move(data), type);
            };
    }
    return holder;
}

void TopicsStatsScrollAdapter::UpdateViewsHolder(TopicStatsViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex], _isPlayerStats);
}

void TopicsStatsScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(TopicStatsViewHolder& holder,
                                                                   int newItemIndex) {
    // The card is emptied only when another index follows; with a negative newItemIndex it keeps
    // its record.
    if (holder.item != nullptr && newItemIndex >= 0)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
