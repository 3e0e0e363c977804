#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/BaseUserData.h"
#include "engine/Component.h"

// The list of the player's connections with an invite entry. So far only
// what the opponent pickers hand it and the callbacks they follow; its rows
// come with the friends work.
class FriendsScrollAdapter : public engine::Component {
public:
    using UserPtr = std::shared_ptr<BaseUserData>;
    using UserDelegate = std::function<void(UserPtr)>;

    UserDelegate UserItemSelectDelegate;
    UserDelegate UserInviteDelegate;

    void SetItems(std::vector<UserPtr> items) { _items = std::move(items); }
    void Dispose() { _items.clear(); }
    const std::vector<UserPtr>& items() const { return _items; }

private:
    std::vector<UserPtr> _items;
};
