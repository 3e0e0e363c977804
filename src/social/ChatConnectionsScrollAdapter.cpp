/*
 * Feeds a recycling list of users. SetItems replaces the data, the adapter creates or rebinds row
 * holders from it, and a selection in a row is passed on through the adapter's own event.
 */
#include "social/ChatConnectionsScrollAdapter.h"

#include "engine/GameObject.h"
#include "ui/UserUIItem.h"

void ChatConnectionViewHolder::CollectViews() {
    // Stays null when the root is missing or carries no such component, so the users of item test
    // it first.
    item = root != nullptr ? root->GetComponent<UserUIItem>() : nullptr;
}

void ChatConnectionsScrollAdapter::SetItems(std::vector<UserPtr> items) {
    Data.ResetItems(std::move(items), false);
}

void ChatConnectionsScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    Data.ResetItems({}, false);
}

std::unique_ptr<ChatConnectionViewHolder> ChatConnectionsScrollAdapter::CreateViewsHolder(
    int itemIndex) {
    auto holder = std::make_unique<ChatConnectionViewHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    if (holder->item != nullptr) {
        // The row keeps this callback, so it captures a checked reference and does nothing once
        // the adapter is gone.
        const engine::Ref<ChatConnectionsScrollAdapter> self(this);
        holder->item->UserSelectDelegate = [self](UserPtr user) {
            if (self)
                self->UserItemSelectDelegate.Invoke(std::move(user));
        };
    }
    return holder;
}

void ChatConnectionsScrollAdapter::UpdateViewsHolder(ChatConnectionViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex]);
}

void ChatConnectionsScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(
    ChatConnectionViewHolder& holder, int newItemIndex) {
    // The row lets go of its old user before the holder is reused or disabled.
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
