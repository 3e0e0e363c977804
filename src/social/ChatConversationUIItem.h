#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "data/ChatConversationData.h"
#include "ui/UserUIItem.h"

namespace toolkit {
class Text;
}

// A row of the conversations list: the other user, the last message, its age
// and the unread count, kept up to date while the row shows the conversation.
class ChatConversationUIItem : public UserUIItem {
public:
    using ConversationSelected = std::function<void(std::shared_ptr<ChatConversationData>)>;

    void SetData(std::shared_ptr<ChatConversationData> conversation);
    void Dispose() override;
    // The row's button.
    void OpenChat();

    // How long ago the last message came, as the row writes it.
    static std::string FormatAge(std::chrono::seconds age);

    ConversationSelected ItemSelectDelegate;
    const std::shared_ptr<ChatConversationData>& conversation() const {
        return _chatConversationData;
    }

    // Scene values.
    engine::Ref<toolkit::Text> _unreadMessagesCounterLabel;
    engine::Ref<toolkit::Text> _lastMessageLabel;
    engine::Ref<toolkit::Text> _lastMessageTimeLabel;
    engine::Ref<engine::GameObject> _unreadMessages;

protected:
    void OnDestroy() override;

private:
    using BaseUserUIItem::SetData;
    void Refresh();
    void LastMessageUpdated(std::shared_ptr<ChatData> /*chat*/) { Refresh(); }
    void UnreadCountUpdated(std::int32_t /*count*/) { Refresh(); }
    void Unsubscribe();

    std::shared_ptr<ChatConversationData> _chatConversationData;
};
