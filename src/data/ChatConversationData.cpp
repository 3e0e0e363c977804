/*
 * Keeps a conversation's preview and unread count in step with its messages. AddMessage appends,
 * refreshes the preview and counts the message as unread unless the conversation is selected;
 * selecting it resets the count.
 */
#include "data/ChatConversationData.h"

#include "json/JsonText.h"

const JsonSchema<ChatConversationData>& ChatConversationData::Schema() {
    static const JsonSchema<ChatConversationData> schema =
        JsonSchema<ChatConversationData>()
            .Member("id", &ChatConversationData::id)
            .Member("from", &ChatConversationData::from)
            .Member("to", &ChatConversationData::to)
            .Member("message", &ChatConversationData::message)
            .Member("timestamp", &ChatConversationData::timestamp)
            .Member("unread_count", &ChatConversationData::unread_count);
    return schema;
}

void ChatConversationData::set_IsSelected(bool selected) {
    // Set before the event, so a message added by a listener is not counted as unread.
    isSelected_ = selected;
    if (selected)
        MarkMessagesRead();
}

void ChatConversationData::MarkMessagesRead() {
    unread_count = 0;
    OnUnreadCountUpdated.Invoke(0);
}

// A null message is ignored. Messages are appended as they come, so the preview follows the last
// one added, not the latest timestamp.
void ChatConversationData::AddMessage(std::shared_ptr<ChatData> data) {
    if (!data)
        return;
    Messages.push_back(data);
    message = data->message;
    timestamp = data->timestamp;
    OnLastMessageUpdated.Invoke(data);
    if (!isSelected_) {
        // With 3 unread, two messages to an unselected conversation send 4 and then 5.
        unread_count += 1;
        OnUnreadCountUpdated.Invoke(unread_count);
    }
}

// The preview, the unread count and the listeners stay.
void ChatConversationData::Dispose() {
    UserData.reset();
    Messages.clear();
    isSelected_ = false;
}

std::string ChatConversationData::ToString() const {
    Json object = Json::object();
    object["id"] = id;
    object["from"] = from;
    object["to"] = to;
    object["message"] = message;
    object["timestamp"] = timestamp.ToIso8601();
    object["unread_count"] = unread_count;
    // Empty text when no user is attached.
    object["user_id"] = UserData ? UserData->id : std::string();
    return JsonText::Compact(object);
}
