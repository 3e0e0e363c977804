#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/BaseUserData.h"
#include "data/ChatData.h"
#include "data/DateTime.h"
#include "engine/Event.h"

// A conversation with another user, with its last message and unread count.
class ChatConversationData {
public:
    std::string id;
    std::string from;
    std::string to;
    std::string message;
    DateTime timestamp;
    std::int32_t unread_count = 0;

    // Client state.
    std::shared_ptr<BaseUserData> UserData;
    std::vector<std::shared_ptr<ChatData>> Messages;
    engine::Event<std::shared_ptr<ChatData>> OnLastMessageUpdated;
    engine::Event<std::int32_t> OnUnreadCountUpdated;

    bool IsSelected() const { return isSelected_; }
    // Selecting the conversation marks its messages read.
    void set_IsSelected(bool selected);
    // The flag alone, for the chat's own bookkeeping of the open conversation.
    void SetSelectionFlag(bool selected) { isSelected_ = selected; }
    void MarkMessagesRead();
    void AddMessage(std::shared_ptr<ChatData> data);
    // Forgets the user and the messages; clears the selection without marking read.
    void Dispose();

    std::tm localTimestamp() const { return timestamp.ToLocalTime(); }
    // The server members and the other user's id, for logs.
    std::string ToString() const;

    static const JsonSchema<ChatConversationData>& Schema();

private:
    bool isSelected_ = false;
};
