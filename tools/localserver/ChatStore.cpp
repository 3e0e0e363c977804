/*
 * Keeps all messages in one vector in sending order, and each query scans it. That order alone
 * decides which message is newest: timestamps are stored and passed on but not compared. Send and
 * Between hand out a reference or pointers into the vector, so these hold only until the next
 * Send, Restore or removal; use or copy them before changing the store.
 */
#include "localserver/ChatStore.h"

#include <algorithm>
#include <map>

#include "localserver/Credentials.h"
#include "localserver/TimeText.h"

namespace localserver {

nlohmann::ordered_json ChatMessage::ToJson() const {
    return {{"id", id},     {"from", from},      {"to", to}, {"timestamp", timestamp},
            {"read", read}, {"message", message}};
}

const ChatMessage& ChatStore::Send(const std::string& from, const std::string& to,
                                   std::string text) {
    messages_.push_back(
        {Credentials::RandomId(), from, to, TimeText::Now(), false, std::move(text)});
    return messages_.back();
}

std::vector<const ChatMessage*> ChatStore::Between(const std::string& user,
                                                   const std::string& other) const {
    std::vector<const ChatMessage*> found;
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
        if ((it->from == user && it->to == other) || (it->from == other && it->to == user))
            found.push_back(&*it);
    return found;
}

nlohmann::ordered_json ChatStore::Conversations(const std::string& user) const {
    struct Summary {
        const ChatMessage* last = nullptr;
        int unread = 0;
    };
    std::map<std::string, Summary> byPartner;
    for (const ChatMessage& message : messages_) {
        if (message.from != user && message.to != user)
            continue;
        // A message to oneself is filed under the user's own id, as both ends are the same.
        const std::string& partner = message.from == user ? message.to : message.from;
        Summary& summary = byPartner[partner];
        // Messages run oldest first, so each one replaces the one before and the newest remains.
        // The map sorts the entries by partner, not by time.
        summary.last = &message;
        if (message.to == user && !message.read)
            ++summary.unread;
    }
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& [partner, summary] : byPartner)
        items.push_back({{"id", summary.last->id},
                         {"from", summary.last->from},
                         {"to", summary.last->to},
                         {"message", summary.last->message},
                         {"timestamp", summary.last->timestamp},
                         {"unread_count", summary.unread}});
    return items;
}

void ChatStore::MarkRead(const std::string& user, const std::string& other,
                         const std::vector<std::string>& ids) {
    for (ChatMessage& message : messages_) {
        // Only messages received from other qualify, so an id from another conversation in the
        // list changes nothing.
        if (message.to != user || message.from != other)
            continue;
        if (ids.empty() || std::find(ids.begin(), ids.end(), message.id) != ids.end())
            message.read = true;
    }
}

void ChatStore::RemoveUser(const std::string& user) {
    std::erase_if(messages_, [&](const ChatMessage& m) { return m.from == user || m.to == user; });
}

void ChatStore::RemoveBetween(const std::string& user, const std::string& other) {
    std::erase_if(messages_, [&](const ChatMessage& m) {
        return (m.from == user && m.to == other) || (m.from == other && m.to == user);
    });
}

// A missing key gives an empty string or false, while a value of the wrong type makes value()
// throw.
ChatMessage ChatMessage::FromJson(const nlohmann::json& record) {
    return {record.value("id", ""),      record.value("from", ""),
            record.value("to", ""),      record.value("timestamp", ""),
            record.value("read", false), record.value("message", "")};
}

}  // namespace localserver
