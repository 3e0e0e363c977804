#pragma once

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

class TournamentUserData;
class TournamentUserUIItem;

// A row of the tournament's leaderboard list: the row view at its root.
class TournamentViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    TournamentUserUIItem* item = nullptr;
};

// The leaderboard's places from the fourth on, in rows made from one
// template. It asks for more rows (StartedFetching) as the end comes into view.
class TournamentScrollAdapter : public toolkit::ScrollAdapter<TournamentViewHolder> {
public:
    using EntryPtr = std::shared_ptr<TournamentUserData>;

    struct MyParams {
        int preFetchedItemsCount = 1;
        // Below 0: no limit.
        int totalCapacity = -1;
    };

    void SetItems(std::vector<EntryPtr> items);
    void AddFetchedItems(std::vector<EntryPtr> items, bool allLoaded);
    void SetAllLoaded(bool allLoaded) { _loadedAll = allLoaded; }
    void UpdatePrefetchCount(int count) { myParams.preFetchedItemsCount = count; }
    void StartPreFetching();
    void Dispose();

    bool fetching() const { return _fetching; }
    bool loadedAll() const { return _loadedAll; }
    const std::vector<EntryPtr>& Entries() const { return Data.List(); }

    engine::Event<> StartedFetching;
    engine::Event<> EndedFetching;

    // Scene values.
    toolkit::RowTemplate rowTemplate;
    MyParams myParams;

protected:
    void Update() override;
    std::unique_ptr<TournamentViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(TournamentViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(TournamentViewHolder& holder,
                                             int newItemIndex) override;

private:
    bool _fetching = false;
    bool _loadedAll = false;
    toolkit::SimpleDataHolder<EntryPtr> Data{this};
};
