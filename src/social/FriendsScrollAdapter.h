#pragma once

#include <memory>
#include <vector>

#include "data/BaseUserData.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"
#include "ui/UserUIItem.h"

// One row holder of the friends list: its user item.
class FriendViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    UserUIItem* item = nullptr;
};

// The player's friends to pick an opponent from; the embedding screen
// decides what a tap and an invitation do.
class FriendsScrollAdapter : public toolkit::ScrollAdapter<FriendViewHolder> {
public:
    using UserPtr = std::shared_ptr<BaseUserData>;

    toolkit::SimpleDataHolder<UserPtr> Data{this};
    UserUIItem::UserItemSelected UserItemSelectDelegate;
    UserUIItem::UserItemSelected UserInviteDelegate;

    void SetItems(std::vector<UserPtr> users);
    void Dispose();
    const std::vector<UserPtr>& items() const { return Data.List(); }

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

protected:
    std::unique_ptr<FriendViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(FriendViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(FriendViewHolder& holder, int newItemIndex) override;
};
