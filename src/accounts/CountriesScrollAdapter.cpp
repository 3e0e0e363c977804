/*
 * Feeds the country list to a recycling scroll view. Items go into Data, each row holder is bound
 * to the item at its index, and a row is cleared before it is reused or disabled. A click travels
 * from the row's CountrySelected callback to ItemSelectDelegate, whose subscribers get the clicked
 * country.
 */
#include "accounts/CountriesScrollAdapter.h"

#include "accounts/CountryUIItem.h"
#include "engine/GameObject.h"

void ItemViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<CountryUIItem>() : nullptr;
}

void ItemViewHolder::OnBeforeDestroy() {
    if (item != nullptr)
        item->CountrySelected = nullptr;
}

void CountriesScrollAdapter::SetItems(std::vector<CountryPtr> items) {
    Data.ResetItems(std::move(items), false);
}

void CountriesScrollAdapter::AddItemsAt(int index, std::vector<CountryPtr> items) {
    Data.InsertItems(index, std::move(items), false);
}

void CountriesScrollAdapter::RemoveItemsFrom(int index, int count) {
    Data.RemoveItems(index, count, false);
}

void CountriesScrollAdapter::Dispose() {
    // Before Init there are no rows to empty.
    if (!IsInitialized())
        return;
    Data.ResetItems({}, false);
}

std::unique_ptr<ItemViewHolder> CountriesScrollAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<ItemViewHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    if (holder->item != nullptr) {
        // The row keeps this callback, so it captures a Ref tested at each click; a bare this
        // could dangle once the list is destroyed.
        const engine::Ref<CountriesScrollAdapter> self(this);
        holder->item->CountrySelected = [self](CountryPtr data) {
            if (self)
                self->ItemSelectDelegate.Invoke(std::move(data));
        };
    }
    return holder;
}

void CountriesScrollAdapter::UpdateViewsHolder(ItemViewHolder& holder) {
    if (holder.item == nullptr)
        return;
    holder.item->SetData(Data[holder.itemIndex]);
}

void CountriesScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(ItemViewHolder& holder,
                                                                 int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
