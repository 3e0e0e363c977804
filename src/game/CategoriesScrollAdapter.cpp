/*
 * Holds the categories in Data and binds them to rows. CreateViewsHolder builds a row and gives it
 * the selection delegate, UpdateViewsHolder fills it with the category at its index, and the
 * recycle hook empties it before reuse.
 */
#include "game/CategoriesScrollAdapter.h"

#include "engine/GameObject.h"

void CategoryViewsHolder::CollectViews() {
    view = root != nullptr ? root->GetComponent<CategoryUIView>() : nullptr;
}

void CategoryViewsHolder::OnBeforeDestroy() {
    if (view != nullptr)
        view->TopicSelectedDelegate = nullptr;
}

void CategoriesScrollAdapter::SetItems(std::vector<CategoryPtr> items,
                                       const std::string& opponentId) {
    // Set before the reset, because rows bound as a result of it are given this opponent.
    _opponentId = opponentId;
    Data.ResetItems(std::move(items));
}

void CategoriesScrollAdapter::AddItemsAt(int index, std::vector<CategoryPtr> items) {
    Data.InsertItems(index, std::move(items));
}

void CategoriesScrollAdapter::RemoveItemsFrom(int index, int count) {
    Data.RemoveItems(index, count);
}

void CategoriesScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    Data.ResetItems({});
}

std::unique_ptr<CategoryViewsHolder> CategoriesScrollAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<CategoryViewsHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    // The delegate is copied, so one assigned later reaches only the rows created after that.
    if (holder->view != nullptr)
        holder->view->TopicSelectedDelegate = TopicSelectedInScrollViewDelegate;
    return holder;
}

void CategoriesScrollAdapter::UpdateViewsHolder(CategoryViewsHolder& holder) {
    if (holder.view != nullptr)
        holder.view->SetData(Data[holder.itemIndex], _opponentId);
}

void CategoriesScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(CategoryViewsHolder& holder,
                                                                  int newItemIndex) {
    // Saves the strip's scroll position in the outgoing category. SetData replaces the record
    // without saving, so this has to come first.
    if (holder.view != nullptr)
        holder.view->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
