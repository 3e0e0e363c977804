/*
 * Shows users in recycled rows and hands taps and invitations straight to the delegates of the
 * embedding screen. CreateViewsHolder connects a row to them once, while UpdateViewsHolder changes
 * just the user it shows.
 */
#include "social/FriendsScrollAdapter.h"

#include "engine/GameObject.h"

void FriendViewHolder::CollectViews() {
    // The row's user item may sit on the row itself or inside it.
    item = root != nullptr ? root->GetComponentInChildren<UserUIItem>(true) : nullptr;
}

void FriendViewHolder::OnBeforeDestroy() {
    if (item == nullptr)
        return;
    // The delegates belong to the embedding screen, so the row item lets go of them before its
    // holder is destroyed.
    item->UserSelectDelegate = nullptr;
    item->UserInviteDelegate = nullptr;
}

void FriendsScrollAdapter::SetItems(std::vector<UserPtr> users) {
    Data.ResetItems(std::move(users), false);
}

void FriendsScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    Data.ResetItems({}, false);
}

std::unique_ptr<FriendViewHolder> FriendsScrollAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<FriendViewHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    if (holder->item != nullptr) {
        // The row gets the delegates as they are at this moment, and binding does not refresh
        // them. Both must therefore be set before the first rows are created.
        holder->item->UserSelectDelegate = UserItemSelectDelegate;
        holder->item->UserInviteDelegate = UserInviteDelegate;
    }
    return holder;
}

void FriendsScrollAdapter::UpdateViewsHolder(FriendViewHolder& holder) {
    if (holder.item != nullptr)
        holder.item->SetData(Data[holder.itemIndex]);
}

void FriendsScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(FriendViewHolder& holder,
                                                               int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
