/*
 * Binds conversations to recycled rows and turns a tap on a row into the ConversationItemSelected
 * event. SetItems replaces the data, the holders pass each conversation to their row item, and the
 * item is disposed before its holder is reused or disabled.
 */
#include "social/ConversationsScrollAdapter.h"

#include "engine/GameObject.h"
#include "social/ChatConversationUIItem.h"

void ConversationViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<ChatConversationUIItem>() : nullptr;
}

void ConversationViewHolder::OnBeforeDestroy() {
    // The callback is dropped with the holder, so the row item cannot report taps through it
    // afterwards.
    if (item != nullptr)
        item->ItemSelectDelegate = nullptr;
}

void ConversationsScrollAdapter::SetItems(std::vector<ConversationPtr> items) {
    Data.ResetItems(std::move(items), false);
}

void ConversationsScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    Data.ResetItems({}, false);
}

std::unique_ptr<ConversationViewHolder> ConversationsScrollAdapter::CreateViewsHolder(
    int itemIndex) {
    auto holder = std::make_unique<ConversationViewHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    if (holder->item != nullptr) {
        // The callback is set once per holder and gets the conversation as its argument, so
        // binding another one needs no new callback. The Ref is checked on each tap, which does
        // nothing once the list is gone.
        const engine::Ref<ConversationsScrollAdapter> self(this);
        holder->item->ItemSelectDelegate = [self](ConversationPtr conversation) {
            if (self)
                self->ConversationItemSelected.Invoke(std::move(conversation));
        };
    }
    return holder;
}

void ConversationsScrollAdapter::UpdateViewsHolder(ConversationViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex]);
}

void ConversationsScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(ConversationViewHolder& holder,
                                                                     int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
