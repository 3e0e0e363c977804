#pragma once

#include <memory>
#include <type_traits>

#include "toolkit/ScrollAdapterBase.h"

namespace toolkit {

// A recyclable list whose rows are THolder (a ViewsHolder). A derived list
// overrides the row steps with its own holder type:
//   CreateViewsHolder(itemIndex)  a new holder, its row made from a template
//                                 (holder->Init(template, content()->gameObject(), i));
//   UpdateViewsHolder(holder)     show item holder.itemIndex in the row;
//   IsRecyclable(holder, i)       may this row show item i (default yes);
//   OnBeforeRecycleOrDisableViewsHolder(holder, newIndex)
//                                 the row is re-bound to newIndex, or hidden (-1).
template <typename THolder>
class ScrollAdapter : public ScrollAdapterBase {
    static_assert(std::is_base_of_v<ViewsHolder, THolder>, "rows are views holders");

public:
    THolder* GetItemViewsHolderIfVisible(int index) const {
        return static_cast<THolder*>(ScrollAdapterBase::GetItemViewsHolderIfVisible(index));
    }

protected:
    virtual std::unique_ptr<THolder> CreateViewsHolder(int itemIndex) = 0;
    virtual void UpdateViewsHolder(THolder& holder) = 0;
    virtual bool IsRecyclable(THolder& /*holder*/, int /*itemIndex*/) { return true; }
    virtual void OnBeforeRecycleOrDisableViewsHolder(THolder& /*holder*/, int /*newItemIndex*/) {}

private:
    std::unique_ptr<ViewsHolder> MakeHolder(int itemIndex) final {
        return CreateViewsHolder(itemIndex);
    }
    void BindHolder(ViewsHolder& holder) final { UpdateViewsHolder(static_cast<THolder&>(holder)); }
    bool CanRecycle(ViewsHolder& holder, int itemIndex) final {
        return IsRecyclable(static_cast<THolder&>(holder), itemIndex);
    }
    void BeforeRecycleOrDisable(ViewsHolder& holder, int newItemIndex) final {
        OnBeforeRecycleOrDisableViewsHolder(static_cast<THolder&>(holder), newItemIndex);
    }
};

}  // namespace toolkit
