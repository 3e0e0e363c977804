#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/InternalResponse.h"
#include "core/Singleton.h"
#include "data/ChatConversationData.h"
#include "data/ChatData.h"
#include "data/MessageData.h"
#include "engine/Event.h"

class BaseUserData;
class UserFullData;

// The player's chat with connections: one conversation per other user, the
// messages of each chat, the open conversation and the count of messages that
// arrived while nobody was looking. The caches change only when the chat
// screen loads or sends, when a chat push message arrives and when the player
// blocks a connection; nothing polls. The whole interface is static.
class ChatManager : public Singleton<ChatManager> {
public:
    using ConversationPtr = std::shared_ptr<ChatConversationData>;
    using ChatPtr = std::shared_ptr<ChatData>;
    using ConversationList = std::vector<ConversationPtr>;
    using ChatList = std::vector<ChatPtr>;
    using UserList = std::vector<std::shared_ptr<BaseUserData>>;
    using InternalCallback = std::function<void(InternalResponse)>;

    // Conversations the client makes itself carry this id.
    static constexpr const char* MANUAL_CONVERSATION_ID = "manual";
    static constexpr const char* UNREAD_MESSAGES_KEY = "unread-chat-meassages";
    // The account whose messages the stored count tallies.
    static constexpr const char* UNREAD_MESSAGES_PLAYER_KEY = "unread-chat-messages-player";

    // ---- Caches, keyed by the other user's id ----
    static std::map<std::string, ConversationPtr> ConversationsDictionary;
    // Most recent activity first.
    static ConversationList ConversationsList;
    // Each chat oldest first.
    static std::map<std::string, ChatList> ChatDictionary;
    // What arrived while the chat screen was not listening.
    static ChatList UnreadMessages;

    // ---- Queries and selection ----
    static const ConversationPtr& SelectedConversation() { return _selectedConversation; }
    static int UnreadMessagesCount();
    static void set_UnreadMessagesCount(int count);
    static void SetConversation(ConversationPtr data);
    // A new conversation with the user; it joins the caches with its first message.
    static void SetConversationByUser(std::shared_ptr<BaseUserData> user);
    static bool HasConversation(const std::string& userId);
    static bool HasConversations();
    static void ClearCachedUnreadMessages();

    // ---- Server operations ----
    // With request false the cache answers at once (true); otherwise the
    // server answers later (false).
    static bool GetConversations(bool request, InternalCallback callback);
    // With request false: answers at once when the chat is cached (true), and
    // never otherwise (false).
    static bool GetChatMessages(const std::string& userId, bool request, InternalCallback callback);
    static void MarkChatRead(const std::string& userId, const std::vector<std::string>& messageIds);
    // The connections without a cached conversation.
    static void GetAvailableConnections(InternalCallback callback);
    static void SendMessage(const std::string& userId, const std::string& text,
                            InternalCallback callback);
    static void DeleteConversations();

    // ---- Cache operations ----
    static void AddConversation(ConversationPtr conversation);
    static void DeleteConversation(ConversationPtr conversation);
    static void ReceiveMessage(std::shared_ptr<MessageData> message);

    // ---- Events ----
    // The conversation at index from moved to index to (always 0).
    static engine::Event<int, int> OnConversationsOrderChange;
    static engine::Event<ConversationPtr> OnNewConversationAdded;
    static engine::Event<ConversationPtr> OnConversationRemoved;
    static engine::Event<std::string, ChatPtr> OnNewMessageAdded;
    // The stored count of unread chat messages, raised whenever it changes.
    static engine::Event<int> OnCachedMessagesCountChange;

    // "Chat Manager :: " + text, while the debug switch is on.
    static void DebugLog(std::string_view text);

    // Scene value.
    bool _debug = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static ConversationPtr ProcessChatMessage(const std::string& userId, ChatPtr chat);
    static void FileInChat(const std::string& userId, const ChatPtr& chat);
    static void MessageReceived(std::shared_ptr<MessageData> message);
    void UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn);
    void ConnectionBlocked(std::shared_ptr<BaseUserData> user);
    static bool HasChatData(const std::string& userId);
    static bool BelongsToPlayer(MessageData& message);
    static void KeepCountForPlayer(const std::string& playerId);
    static void Dispose();

    static void ConversationsAnswered(const InternalCallback& callback,
                                      const ServerResponse& answer);
    static void ChatMessagesAnswered(const std::string& userId, const InternalCallback& callback,
                                     const ServerResponse& answer);
    static void MarkReadAnswered(const std::string& userId, const ServerResponse& answer);
    static void SendAnswered(const std::string& userId, const InternalCallback& callback,
                             const ServerResponse& answer);

    static ConversationPtr _selectedConversation;
};
