#pragma once

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "social/TopicStatsUIItem.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

class TopicStatsData;

// A row of the topic statistics list: its card. (The country list already
// has the plain ItemViewHolder name.)
class TopicStatsViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    TopicStatsUIItem* item = nullptr;
};

// The paged list of topic statistics cards: a small pool of cards recycled
// over the records, each handed the list's three callbacks. As the end
// comes into view it asks for the next page (StartedFetching) until its
// owner says everything is loaded.
class TopicsStatsScrollAdapter : public toolkit::ScrollAdapter<TopicStatsViewHolder> {
public:
    using StatsPtr = std::shared_ptr<TopicStatsData>;

    void SetItems(const std::vector<StatsPtr>& items, bool isPlayerStats);
    void AddFetchedItems(const std::vector<StatsPtr>& items, bool allLoaded);
    void SetAllLoaded(bool allLoaded) { _loadedAll = allLoaded; }
    void UpdatePrefetchCount(int count) { preFetchedItemsCount = count; }
    void UpdateCapacity(int capacity);
    void StartPreFetching();
    void Dispose();

    bool fetching() const { return _fetching; }
    bool loadedAll() const { return _loadedAll; }
    const std::vector<StatsPtr>& Items() const { return Data.List(); }

    TopicStatsUIItem::TopicStatsSelectDelegate PlayClickedDelegate;
    TopicStatsUIItem::TopicStatsSelectDelegate DetailsClickedDelegate;
    TopicStatsUIItem::TopicLeaderboardSelectedDelegate TopicLeaderboardClickedDelegate;
    engine::Event<> StartedFetching;
    engine::Event<> EndedFetching;

    // Scene values.
    toolkit::RowTemplate itemTemplate;
    int preFetchedItemsCount = 0;
    // Below 0: no limit.
    int totalCapacity = -1;

protected:
    void Update() override;
    std::unique_ptr<TopicStatsViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(TopicStatsViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(TopicStatsViewHolder& holder,
                                             int newItemIndex) override;

private:
    bool _fetching = false;
    bool _loadedAll = false;
    bool _isPlayerStats = false;
    toolkit::SimpleDataHolder<StatsPtr> Data{this};
};
