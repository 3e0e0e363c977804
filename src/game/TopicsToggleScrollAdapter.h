#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/TopicData.h"
#include "game/TopicUIItem.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/Tween.h"
#include "toolkit/ViewsHolder.h"

class TopicToggleUIItem;

// One row of the one-choice topics list.
class TopicToggleViewsHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    TopicToggleUIItem* item = nullptr;
};

// A recyclable list of topic tiles with exactly one selected. The owner
// hears of every choice through ItemSelectDelegate, and of the initial one
// half a second after the items are set.
class TopicsToggleScrollAdapter : public toolkit::ScrollAdapter<TopicToggleViewsHolder> {
public:
    using TopicPtr = std::shared_ptr<TopicData>;

    struct TopicDataWrapper {
        TopicPtr Data;
        bool IsSelected = false;
        int Index = 0;
    };

    // Seconds of real time before the initial choice is reported.
    static constexpr double kInitialSelectionDelay = 0.5;

    toolkit::SimpleDataHolder<TopicPtr> Data{this};
    TopicUIItem::TopicSelectedDelegate ItemSelectDelegate;

    // The items (at least one, ids unique); the preselected topic is marked
    // when the list holds it, otherwise the first item is.
    void SetItems(std::vector<TopicPtr> items, const TopicPtr& preselected);
    void ItemSelected(TopicPtr topic);
    void Dispose();

    const std::shared_ptr<TopicDataWrapper>& selectedItem() const { return _selectedItem; }

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

protected:
    std::unique_ptr<TopicToggleViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(TopicToggleViewsHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(TopicToggleViewsHolder& holder,
                                             int newItemIndex) override;
    void OnDestroy() override;

private:
    void SetVisibleToggle(int index, bool selected);

    std::map<std::string, std::shared_ptr<TopicDataWrapper>> _dataWrappersDict;
    std::shared_ptr<TopicDataWrapper> _selectedItem;
    toolkit::TweenPtr _initialSelection;
};
