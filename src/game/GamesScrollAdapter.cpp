/*
 * Shows a list of games in recycled rows and decides when more must be loaded. Each Update
 * compares the games left below the last visible row with the prefetch count; if too few remain,
 * StartedFetching is raised, and _fetching blocks further requests until AddFetchedItems clears
 * it. Rows come from the template for the game's status, and a row is reused only for a game its
 * holder can present.
 */
#include "game/GamesScrollAdapter.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"

void BaseViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<TurnUIItem>() : nullptr;
}

void BaseViewHolder::OnBeforeDestroy() {
    if (item != nullptr)
        item->ClearDelegates();
}

void GamesScrollAdapter::SetItems(std::vector<GamePtr> games) {
    Data.ResetItems(std::move(games));
}

void GamesScrollAdapter::AddFetchedItems(std::vector<GamePtr> games, bool allLoaded) {
    // An empty page adds nothing but still ends the fetch below, so the list can ask again unless
    // allLoaded is set.
    if (!games.empty())
        Data.InsertItemsAtEnd(std::move(games));
    _loadedAll = allLoaded;
    _fetching = false;
    EndedFetching.Invoke();
}

void GamesScrollAdapter::UpdateCapacity(int newCapacity) {
    _params.totalCapacity = newCapacity;
    // A negative capacity means no limit, so nothing is cut. With 12 games loaded and a new
    // capacity of 10, this removes 2 games from index 10 on.
    if (newCapacity >= 0 && Data.Count() > newCapacity)
        Data.RemoveItems(newCapacity, Data.Count() - newCapacity);
}

void GamesScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    Data.ResetItems({});
}

void GamesScrollAdapter::Update() {
    ScrollAdapter::Update();
    TryPrefetch();
}

void GamesScrollAdapter::TryPrefetch() {
    if (!IsInitialized() || _fetching || _loadedAll || Data.Count() == 0)
        return;
    const int count = Data.Count();
    const int next = lastVisibleItemIndex() + 1;  // 0 when nothing is visible
    // With 10 games loaded, index 7 last visible and a prefetch count of 3, next is 8 and 2 games
    // remain, so the check goes on. The target is 13, or 12 under a capacity of 12; at 12 loaded
    // games no request is made.
    if (count - next >= _params.preFetchedItemsCount)
        return;
    int target = count + _params.preFetchedItemsCount;
    if (_params.totalCapacity >= 0)
        target = std::min(target, _params.totalCapacity);
    if (count >= target)
        return;
    // Set before the event, because a handler may call AddFetchedItems at once; set afterwards,
    // the flag would stay true and block later fetches.
    _fetching = true;
    StartedFetching.Invoke();
}

std::unique_ptr<BaseViewHolder> GamesScrollAdapter::CreateViewsHolder(int itemIndex) {
    const GameStatus status = Data[itemIndex]->Status();
    std::unique_ptr<BaseViewHolder> holder;
    const toolkit::RowTemplate* rowTemplate = nullptr;
    switch (status) {
        case GameStatus::UserTurn:
            holder = std::make_unique<YourTurnViewHolder>();
            rowTemplate = &_params._yourTurnTemplate;
            break;
        case GameStatus::PendingMatch:
            holder = std::make_unique<MatchingViewHolder>();
            rowTemplate = &_params._matchingTemplate;
            break;
        case GameStatus::OpponentTurn:
            holder = std::make_unique<OpponentTurnViewHolder>();
            rowTemplate = &_params._opponentTurnTemplate;
            break;
        case GameStatus::History:
            holder = std::make_unique<HistoryViewHolder>();
            rowTemplate = &_params._historyTemplate;
            break;
        case GameStatus::Undefined:
        case GameStatus::AwaitingMatch:
            // The list makes no row for it (the list logs that no row was made).
            engine::Debug::LogError("Unrecognized model type: " + EnumName(status));
            return nullptr;
    }
    holder->Init(*rowTemplate, content()->gameObject(), itemIndex);
    if (holder->item != nullptr)
        holder->item->CopyDelegatesFrom(*this);
    return holder;
}

void GamesScrollAdapter::UpdateViewsHolder(BaseViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex]);
}

bool GamesScrollAdapter::IsRecyclable(BaseViewHolder& holder, int itemIndex) {
    return holder.CanPresentModelType(Data[itemIndex]->Status());
}

void GamesScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(BaseViewHolder& holder,
                                                             int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
