#pragma once

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

class LeaderboardUIItem;
class LeaderboardUserData;

// A row of a leaderboard list: the row view at its root.
class LeaderboardViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    LeaderboardUIItem* item = nullptr;
};

// The rows of one leaderboard page, in rows made from one template and
// recycled as they scroll. A leaderboard shows one page, so nothing here asks
// for more; the fetch operations are there for a list that would.
class LeaderboardScrollAdapter : public toolkit::ScrollAdapter<LeaderboardViewHolder> {
public:
    using RowPtr = std::shared_ptr<LeaderboardUserData>;

    struct MyParams {
        int preFetchedItemsCount = 1;
        // Below 0: no limit.
        int totalCapacity = -1;
    };

    void SetItems(std::vector<RowPtr> items);
    void AddFetchedItems(std::vector<RowPtr> items, bool allLoaded);
    void SetAllLoaded(bool allLoaded) { _loadedAll = allLoaded; }
    void UpdatePrefetchCount(int count) { myParams.preFetchedItemsCount = count; }
    void StartPreFetching();
    void Dispose();

    const std::vector<RowPtr>& Items() const { return Data.List(); }

    engine::Event<> StartedFetching;
    engine::Event<> EndedFetching;

    // Scene values.
    toolkit::RowTemplate rowTemplate;
    MyParams myParams;

protected:
    std::unique_ptr<LeaderboardViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(LeaderboardViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(LeaderboardViewHolder& holder,
                                             int newItemIndex) override;

private:
    bool _fetching = false;
    bool _loadedAll = false;
    toolkit::SimpleDataHolder<RowPtr> Data{this};
};
