#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/BaseUserData.h"
#include "social/UserDataWrapper.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/Tween.h"
#include "toolkit/ViewsHolder.h"
#include "ui/UserUIItem.h"

class ConnectionToggleUserUIItem;

// One row holder of the single-select friends list.
class FriendToggleViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    ConnectionToggleUserUIItem* item = nullptr;
};

// The friends to pick one opponent from: exactly one entry carries the mark,
// a preset one or the first, and the embedding popup hears of each choice.
class FriendsToggleScrollAdapter : public toolkit::ScrollAdapter<FriendToggleViewHolder> {
public:
    using UserPtr = std::shared_ptr<BaseUserData>;
    using WrapperPtr = std::shared_ptr<UserDataWrapper>;

    static constexpr double kReportSelectionDelay = 0.5;

    toolkit::SimpleDataHolder<UserPtr> Data{this};
    UserUIItem::UserItemSelected UserItemSelectDelegate;
    UserUIItem::UserItemSelected UserInviteDelegate;

    // Fills the list and selects the preset user, or the first one; the
    // selection is reported once the rows exist.
    void SetItems(std::vector<UserPtr> users, UserPtr presetUser);
    void Dispose();
    // The row callback: moves the mark to the user's entry and reports it.
    void ItemSelected(UserPtr user);

    const WrapperPtr& selectedItem() const { return _selectedItem; }
    WrapperPtr WrapperOf(const std::string& userId) const;

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

protected:
    void OnDestroy() override;
    std::unique_ptr<FriendToggleViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(FriendToggleViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(FriendToggleViewHolder& holder,
                                             int newItemIndex) override;

private:
    std::map<std::string, WrapperPtr> _dataWrappersDict;
    WrapperPtr _selectedItem;
    toolkit::TweenPtr _reportSelection;
};
