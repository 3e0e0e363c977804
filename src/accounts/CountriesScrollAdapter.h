#pragma once

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

class CountryData;
class CountryUIItem;

// One row of the country list: its CountryUIItem.
class ItemViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    CountryUIItem* item = nullptr;
};

// The country list: rows made from the scene's row template, each handed the
// list's selection callback.
class CountriesScrollAdapter : public toolkit::ScrollAdapter<ItemViewHolder> {
public:
    using CountryPtr = std::shared_ptr<CountryData>;

    toolkit::SimpleDataHolder<CountryPtr> Data{this};
    engine::Event<CountryPtr> ItemSelectDelegate;

    void SetItems(std::vector<CountryPtr> items);
    void AddItemsAt(int index, std::vector<CountryPtr> items);
    void RemoveItemsFrom(int index, int count);
    void Dispose();

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

protected:
    std::unique_ptr<ItemViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(ItemViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(ItemViewHolder& holder, int newItemIndex) override;
};
