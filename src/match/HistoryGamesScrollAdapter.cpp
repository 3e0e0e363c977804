/*
 * Feeds a recycling list with game rows: SetItems replaces the data, holders are created with
 * their row and replay delegate, and each update binds the game at the holder's current index.
 */
#include "match/HistoryGamesScrollAdapter.h"

#include "engine/GameObject.h"

void HistoryGameViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<GameHistoryUIItem>() : nullptr;
}

// Drops the row's copy of the delegate, along with whatever that copy captured.
void HistoryGameViewHolder::OnBeforeDestroy() {
    if (item != nullptr)
        item->ReplaySelectDelegate = nullptr;
}

void HistoryGamesScrollAdapter::SetItems(std::vector<GameStruct> games) {
    Data.ResetItems(std::move(games));
}

void HistoryGamesScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    Data.ResetItems({});
}

std::unique_ptr<HistoryGameViewHolder> HistoryGamesScrollAdapter::CreateViewsHolder(
    int itemIndex) {
    auto holder = std::make_unique<HistoryGameViewHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    // The delegate is copied here and not refreshed on updates, so set ReplaySelectDelegate before
    // holders are created; a later change reaches only new ones.
    if (holder->item != nullptr)
        holder->item->ReplaySelectDelegate = ReplaySelectDelegate;
    return holder;
}

void HistoryGamesScrollAdapter::UpdateViewsHolder(HistoryGameViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex]);
}

void HistoryGamesScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(HistoryGameViewHolder& holder,
                                                                    int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
