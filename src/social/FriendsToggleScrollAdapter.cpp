/*
 * Keeps a single-choice list of friends in which the choice belongs to the data, not to the rows.
 * Each user gets a wrapper, found by id, with its index and selected flag, and a recycled row
 * reads its mark from there when bound. Taps and the delayed report of the initial choice both end
 * in ItemSelected, which moves the flag, updates the bound rows and then tells the embedding
 * screen.
 */
#include "social/FriendsToggleScrollAdapter.h"

#include "engine/GameObject.h"
#include "social/ConnectionToggleUserUIItem.h"
#include "toolkit/Tweens.h"

void FriendToggleViewHolder::CollectViews() {
    item = root != nullptr ? root->GetComponent<ConnectionToggleUserUIItem>() : nullptr;
}

void FriendToggleViewHolder::OnBeforeDestroy() {
    if (item == nullptr)
        return;
    item->UserSelectDelegate = nullptr;
    item->UserInviteDelegate = nullptr;
}

void FriendsToggleScrollAdapter::SetItems(std::vector<UserPtr> users, UserPtr presetUser) {
    _selectedItem.reset();
    for (std::size_t i = 0; i < users.size(); ++i) {
        const UserPtr& user = users[i];
        if (!user)
            continue;
        auto wrapper = std::make_shared<UserDataWrapper>();
        wrapper->Data = user;
        wrapper->Index = static_cast<int>(i);
        // With a preset user the matching id is selected, otherwise index 0. For ids A, B, C and
        // preset B, just index 1 gets the flag.
        wrapper->IsSelected = presetUser ? user->id == presetUser->id : i == 0;
        if (wrapper->IsSelected)
            _selectedItem = wrapper;
        _dataWrappersDict[user->id] = wrapper;
    }
    // A preset user who is not in the list: the first one, marked when reported.
    if (!_selectedItem && !users.empty() && users.front())
        _selectedItem = _dataWrappersDict[users.front()->id];
    // The wrappers must be complete by now, since rows look up their mark in them when bound. The
    // move also empties the local list, so whatever reads it comes earlier.
    Data.ResetItems(std::move(users), false);
    if (!_selectedItem)
        return;
    // A new list within the delay replaces the pending report, so two calls in a row do not report
    // twice.
    if (_reportSelection)
        _reportSelection->Kill();
    // The selection is read when the delay ends, not now: a tap in the meantime makes the report
    // name the tapped user, and if the selection has been cleared nothing is reported.
    const engine::Ref<FriendsToggleScrollAdapter> self(this);
    _reportSelection = toolkit::Tweens::DelayedCall(
        kReportSelectionDelay,
        [self] {
            if (self && self->_selectedItem)
                self->ItemSelected(self->_selectedItem->Data);
        },
        true);
}

void FriendsToggleScrollAdapter::Dispose() {
    if (!IsInitialized())
        return;
    // The pending report goes first, so a disposed list does not announce a choice.
    if (_reportSelection)
        _reportSelection->Kill();
    _dataWrappersDict.clear();
    _selectedItem.reset();
    Data.ResetItems({}, false);
}

void FriendsToggleScrollAdapter::OnDestroy() {
    if (_reportSelection)
        _reportSelection->Kill();
    ScrollAdapter::OnDestroy();
}

FriendsToggleScrollAdapter::WrapperPtr FriendsToggleScrollAdapter::WrapperOf(
    const std::string& userId) const {
    auto found = _dataWrappersDict.find(userId);
    return found != _dataWrappersDict.end() ? found->second : nullptr;
}

void FriendsToggleScrollAdapter::ItemSelected(UserPtr user) {
    if (!user)
        return;
    // An index of -1 stands for no row, either because nothing was selected before or because the
    // new user has no wrapper.
    int oldIndex = -1;
    if (_selectedItem) {
        _selectedItem->IsSelected = false;
        oldIndex = _selectedItem->Index;
    }
    // A user without a wrapper leaves the list with no selection, yet the delegate below is still
    // told of them.
    _selectedItem = WrapperOf(user->id);
    const int newIndex = _selectedItem ? _selectedItem->Index : -1;
    if (_selectedItem)
        _selectedItem->IsSelected = true;
    for (toolkit::ViewsHolder* bound : boundHolders()) {
        auto* holder = static_cast<FriendToggleViewHolder*>(bound);
        if (holder->item == nullptr)
            continue;
        // Off comes before on, so tapping the selected row again, with both indexes 2, leaves it
        // marked. Rows that are not bound pick up their state in UpdateViewsHolder.
        if (holder->itemIndex == oldIndex)
            holder->item->SetToggle(false, false);
        if (holder->itemIndex == newIndex)
            holder->item->SetToggle(true, false);
    }
    if (UserItemSelectDelegate)
        UserItemSelectDelegate(user);
}

std::unique_ptr<FriendToggleViewHolder> FriendsToggleScrollAdapter::CreateViewsHolder(
    int itemIndex) {
    auto holder = std::make_unique<FriendToggleViewHolder>();
    holder->Init(_rowTemplate, content()->gameObject(), itemIndex);
    if (holder->item != nullptr) {
        const engine::Ref<FriendsToggleScrollAdapter> self(this);
        // Taps pass through ItemSelected so that the mark moves before the screen hears of them;
        // invitations change nothing here and go straight to the screen's delegate.
        holder->item->UserSelectDelegate = [self](UserPtr user) {
            if (self)
                self->ItemSelected(std::move(user));
        };
        holder->item->UserInviteDelegate = UserInviteDelegate;
    }
    return holder;
}

void FriendsToggleScrollAdapter::UpdateViewsHolder(FriendToggleViewHolder& holder) {
    if (holder.item == nullptr)
        return;
    const UserPtr& user = Data[holder.itemIndex];
    holder.item->SetData(user);
    const WrapperPtr wrapper = user ? WrapperOf(user->id) : nullptr;
    // The state is forced because a recycled row may still carry the previous user's mark, which
    // should not animate away.
    holder.item->SetToggle(wrapper && wrapper->IsSelected, true);
}

void FriendsToggleScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(FriendToggleViewHolder& holder,
                                                                     int newItemIndex) {
    if (holder.item != nullptr)
        holder.item->Dispose();
    ScrollAdapter::OnBeforeRecycleOrDisableViewsHolder(holder, newItemIndex);
}
