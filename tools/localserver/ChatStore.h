#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace localserver {

struct ChatMessage {
    std::string id;
    std::string from;
    std::string to;
    std::string timestamp;
    bool read = false;
    std::string message;

    nlohmann::ordered_json ToJson() const;
    static ChatMessage FromJson(const nlohmann::json& record);
};

// Chat messages between players, oldest first. Not thread-safe: the game
// server serialises access.
class ChatStore {
public:
    const ChatMessage& Send(const std::string& from, const std::string& to, std::string text);
    // The messages between the two, newest first.
    std::vector<const ChatMessage*> Between(const std::string& user,
                                            const std::string& other) const;
    // One entry per partner: the last message and how many the user has not read.
    nlohmann::ordered_json Conversations(const std::string& user) const;
    // Marks messages sent by other to user; an empty list marks them all.
    void MarkRead(const std::string& user, const std::string& other,
                  const std::vector<std::string>& ids);
    void RemoveUser(const std::string& user);
    // Every message between the two, both ways.
    void RemoveBetween(const std::string& user, const std::string& other);

    // Keeping the messages between runs, oldest first.
    const std::vector<ChatMessage>& AllInOrder() const { return messages_; }
    void Restore(ChatMessage message) { messages_.push_back(std::move(message)); }

private:
    std::vector<ChatMessage> messages_;
};

}  // namespace localserver
