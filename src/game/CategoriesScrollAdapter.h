#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/CategoryData.h"
#include "game/CategoryUIView.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

// One row of the categories list: its category view.
class CategoryViewsHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    CategoryUIView* view = nullptr;
};

// The vertical list of categories, each row a strip of the category's topics
// loaded for the stored opponent (none: all topics).
class CategoriesScrollAdapter : public toolkit::ScrollAdapter<CategoryViewsHolder> {
public:
    using CategoryPtr = std::shared_ptr<CategoryData>;

    toolkit::SimpleDataHolder<CategoryPtr> Data{this};
    // Handed to every row the list creates.
    CategoryUIView::TopicSelectedInScrollViewDelegate TopicSelectedInScrollViewDelegate;

    void SetItems(std::vector<CategoryPtr> items, const std::string& opponentId);
    void AddItemsAt(int index, std::vector<CategoryPtr> items);
    void RemoveItemsFrom(int index, int count);
    void Dispose();

    const std::string& opponentId() const { return _opponentId; }

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

protected:
    std::unique_ptr<CategoryViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(CategoryViewsHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(CategoryViewsHolder& holder,
                                             int newItemIndex) override;

private:
    std::string _opponentId;
};
