#pragma once

#include <memory>
#include <vector>

#include "data/ChatConversationData.h"
#include "engine/Event.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/ViewsHolder.h"

class ChatConversationUIItem;

// One row holder of the conversations list: its ChatConversationUIItem.
class ConversationViewHolder : public toolkit::ViewsHolder {
public:
    void CollectViews() override;
    void OnBeforeDestroy() override;

    ChatConversationUIItem* item = nullptr;
};

// The list of the player's conversations, most recent first.
class ConversationsScrollAdapter : public toolkit::ScrollAdapter<ConversationViewHolder> {
public:
    using ConversationPtr = std::shared_ptr<ChatConversationData>;

    toolkit::SimpleDataHolder<ConversationPtr> Data{this};
    // A row was tapped.
    engine::Event<ConversationPtr> ConversationItemSelected;

    void SetItems(std::vector<ConversationPtr> items);
    void Dispose();

    // Scene value.
    toolkit::RowTemplate _rowTemplate;

protected:
    std::unique_ptr<ConversationViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(ConversationViewHolder& holder) override;
    void OnBeforeRecycleOrDisableViewsHolder(ConversationViewHolder& holder,
                                             int newItemIndex) override;
};
