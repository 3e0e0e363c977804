#pragma once

#include <memory>
#include <vector>

#include "data/BaseUserData.h"
#include "engine/Event.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

class UserUIItem;

// One row holder of the list of connections to start a chat with.
class ChatConnectionViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;

    UserUIItem* item = nullptr;
};

// The connections without a conversation yet.
class ChatConnectionsScrollAdapter : public toolkit::ScrollAdapter<ChatConnectionViewHolder> {
public:
    using UserPtr = std::shared_ptr<BaseUserData>;

    toolkit::SimpleDataHolder<UserPtr> Data{this};
    // A row was tapped.
    engine::Event<UserPtr> UserItemSelectDelegate;

    void SetItems(std::vector<UserPtr> items);
    void Dispose();

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

protected:
    std::unique_ptr<ChatConnectionViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(ChatConnectionViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(ChatConnectionViewHolder& holder,
                                             int newItemIndex) override;
};
