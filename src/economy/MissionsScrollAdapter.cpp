/*
 * Keeps the list's mission records and builds a row of one of two kinds for each, chosen by
 * whether the mission is completed. Update raises a request for more rows through
 * StartPreFetching; the owner answers with AddFetchedItems, which appends them and ends the
 * request. The fetching and loadedAll flags carry that state between calls.
 */
#include "economy/MissionsScrollAdapter.h"

#include <utility>

#include "data/MissionData.h"
#include "economy/BaseMissionUIItem.h"
#include "engine/GameObject.h"
#include "toolkit/RectTransform.h"

void MissionsViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<BaseMissionUIItem>() : nullptr;
}

void MissionsViewHolder::OnBeforeDestroy() {
    if (item != nullptr)
        item->Dispose();
}

bool ProgressItemViewHolder::CanPresent(const MissionData& mission) const {
    return !mission.IsCompleted();
}

bool CompletedItemViewHolder::CanPresent(const MissionData& mission) const {
    return mission.IsCompleted();
}

void MissionsScrollAdapter::SetItems(std::vector<MissionPtr> missions) {
    Data.ResetItems(std::move(missions), false);
}

void MissionsScrollAdapter::AddFetchedItems(std::vector<MissionPtr> missions, bool allLoaded) {
    if (!missions.empty())
        Data.InsertItemsAtEnd(std::move(missions), false);
    // Both flags are settled before the event, so a handler of EndedFetching already sees the
    // final state. An empty page also ends the fetch.
    loadedAll = allLoaded;
    fetching = false;
    EndedFetching();
}

void MissionsScrollAdapter::UpdateCapacity(int capacity) {
    totalCapacity = capacity;
    // With 12 missions held and a capacity of 10, RemoveItems(10, 2) drops the last two.
    if (capacity >= 0 && Data.Count() > capacity)
        Data.RemoveItems(capacity, Data.Count() - capacity, false);
}

void MissionsScrollAdapter::StartPreFetching() {
    fetching = true;
    StartedFetching();
}

void MissionsScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    fetching = false;
    loadedAll = false;
    Data.ResetItems({}, false);
}

// Asks for more rows when fewer than preFetchedItemsCount lie beyond the
// last visible one.
void MissionsScrollAdapter::Update() {
    ScrollAdapter::Update();
    // The fetching flag keeps later updates from asking again while an answer is pending.
    if (IsInitialized() && !fetching && !loadedAll &&
        WantsMoreItems(preFetchedItemsCount, totalCapacity))
        StartPreFetching();
}

std::unique_ptr<MissionsViewHolder> MissionsScrollAdapter::CreateViewsHolder(int itemIndex) {
    // One flag picks both the holder class and the template; they must agree, because CanPresent
    // judges by the class alone.
    const bool completed = Data[itemIndex]->IsCompleted();
    std::unique_ptr<MissionsViewHolder> holder;
    if (completed)
        holder = std::make_unique<CompletedItemViewHolder>();
    else
        holder = std::make_unique<ProgressItemViewHolder>();
    holder->Init(completed ? completedTemplate : progressTemplate, content()->gameObject(),
                 itemIndex);
    return holder;
}

void MissionsScrollAdapter::UpdateViewsHolder(MissionsViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex]);
}

bool MissionsScrollAdapter::IsRecyclable(MissionsViewHolder& holder, int itemIndex) {
    return holder.CanPresent(*Data[itemIndex]);
}

void MissionsScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(MissionsViewHolder& holder,
                                                                int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
