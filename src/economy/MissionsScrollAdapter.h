#pragma once

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

class BaseMissionUIItem;
class MissionData;

// A row of the missions list: the row view at its root, disposed before the
// row goes. (The country list already has the plain ItemViewHolder name.)
class MissionsViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;
    // Whether the row can show this mission.
    virtual bool CanPresent(const MissionData& mission) const = 0;

    BaseMissionUIItem* item = nullptr;
};

// Takes only missions that are not completed.
class ProgressItemViewHolder : public MissionsViewHolder {
public:
    bool CanPresent(const MissionData& mission) const override;
};

// Takes only completed missions.
class CompletedItemViewHolder : public MissionsViewHolder {
public:
    bool CanPresent(const MissionData& mission) const override;
};

// The missions list: rows of missions in progress and of completed missions,
// each kind from its own template, a row recycled only for a mission of its
// kind. It asks for more rows (StartedFetching) as the end comes into view.
class MissionsScrollAdapter : public toolkit::ScrollAdapter<MissionsViewHolder> {
public:
    using MissionPtr = std::shared_ptr<MissionData>;

    void SetItems(std::vector<MissionPtr> missions);
    void AddFetchedItems(std::vector<MissionPtr> missions, bool allLoaded);
    void SetAllLoaded(bool allLoaded) { loadedAll = allLoaded; }
    void UpdatePrefetchCount(int count) { preFetchedItemsCount = count; }
    void UpdateCapacity(int capacity);
    void StartPreFetching();
    void Dispose();

    const std::vector<MissionPtr>& Missions() const { return Data.List(); }

    bool fetching = false;
    bool loadedAll = false;
    engine::Event<> StartedFetching;
    engine::Event<> EndedFetching;

    // Scene values.
    toolkit::RowTemplate progressTemplate;
    toolkit::RowTemplate completedTemplate;
    int preFetchedItemsCount = 0;
    // Below 0: no limit.
    int totalCapacity = -1;

protected:
    void Update() override;
    std::unique_ptr<MissionsViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(MissionsViewHolder& holder) override;
    bool IsRecyclable(MissionsViewHolder& holder, int itemIndex) override;
    void OnBeforeRecycleOrDisableViewsHolder(MissionsViewHolder& holder, int newItemIndex) override;

private:
    toolkit::SimpleDataHolder<MissionPtr> Data{this};
};
