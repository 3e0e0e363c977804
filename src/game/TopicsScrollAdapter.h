#pragma once

#include <memory>
#include <vector>

#include "data/TopicData.h"
#include "game/TopicUIItem.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

// One row of a topics list: its tile. A destroyed row leaves its tile
// unbound and without a selection callback.
class TopicViewsHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    TopicUIItem* item = nullptr;
};

// A recyclable list of topic tiles (the topics of one category). Every tile
// it creates receives ItemSelectDelegate as it stands at that moment.
class TopicsScrollAdapter : public toolkit::ScrollAdapter<TopicViewsHolder> {
public:
    using TopicPtr = std::shared_ptr<TopicData>;

    toolkit::SimpleDataHolder<TopicPtr> Data{this};
    TopicUIItem::TopicSelectedDelegate ItemSelectDelegate;

    void SetItems(std::vector<TopicPtr> items);
    void Dispose();

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

protected:
    std::unique_ptr<TopicViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(TopicViewsHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(TopicViewsHolder& holder, int newItemIndex) override;
};
