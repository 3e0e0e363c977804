/*
 * Keeps the chat state in static containers: conversations, their messages, the selection and the
 * unread messages, with the unread count stored in preferences. Pushed messages and the server's
 * answers to sent ones meet in ProcessChatMessage, which updates the conversation, moves it to the
 * front, files the message and raises the events. Answers for conversations, chats and sent
 * messages are parsed in their own handlers, which change the caches before calling back. Signing
 * in attaches the push handler and takes in pooled messages; signing out detaches it and empties
 * the caches.
 */
#include "social/ChatManager.h"

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "data/BaseUserData.h"
#include "data/ChatConversationPage.h"
#include "data/ChatPage.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

using Result = ServerResponse::ServerResult;
using Internal = InternalResponse::InternalResult;

// Keyed by the other user's id, not by the conversation's id. The list below holds the same
// objects in display order, so additions and removals have to touch both.
std::map<std::string, ChatManager::ConversationPtr> ChatManager::ConversationsDictionary;
ChatManager::ConversationList ChatManager::ConversationsList;
// Also keyed by the other user's id, with each list kept oldest first.
std::map<std::string, ChatManager::ChatList> ChatManager::ChatDictionary;
// Holds messages from this run, while the count in preferences carries over from earlier runs, so
// the two can differ.
ChatManager::ChatList ChatManager::UnreadMessages;
// May be a conversation that is in neither cache yet, as SetConversationByUser makes one.
ChatManager::ConversationPtr ChatManager::_selectedConversation;

engine::Event<int, int> ChatManager::OnConversationsOrderChange;
engine::Event<ChatManager::ConversationPtr> ChatManager::OnNewConversationAdded;
engine::Event<ChatManager::ConversationPtr> ChatManager::OnConversationRemoved;
engine::Event<std::string, ChatManager::ChatPtr> ChatManager::OnNewMessageAdded;
engine::Event<int> ChatManager::OnCachedMessagesCountChange;

namespace {

engine::StaticReset reset{[] {
    ChatManager::ConversationsDictionary.clear();
    ChatManager::ConversationsList.clear();
    ChatManager::ChatDictionary.clear();
    ChatManager::UnreadMessages.clear();
    // Goes through the setter so that the selected conversation also loses its selection flag.
    ChatManager::SetConversation(nullptr);
    ChatManager::OnConversationsOrderChange.Clear();
    ChatManager::OnNewConversationAdded.Clear();
    ChatManager::OnConversationRemoved.Clear();
    ChatManager::OnNewMessageAdded.Clear();
    ChatManager::OnCachedMessagesCountChange.Clear();
}};

constexpr auto kChatKind = MessageData::MessageType::ChatMessageReceived;

device::PreferenceStore& Preferences() {
    return device::Services::Get<device::PreferenceStore>();
}

// Empty while no player is known; KeepCountForPlayer relies on that to leave the stored count
// alone.
std::string PlayerId() {
    const auto& player = UserManager::PlayerData();
    return player && player->user ? player->user->id : std::string();
}

std::string Format(std::string_view format, std::initializer_list<std::string> args) {
    return engine::CompositeFormat(format,
                                   std::vector<engine::FormatArg>(args.begin(), args.end()));
}

// Carries the server's answer along; the caller still has to set the result, the message and the
// data.
InternalResponse Answer(const ServerResponse& serverResponse) {
    InternalResponse response;
    response.ServerResponse = serverResponse;
    return response;
}

void Reply(const ChatManager::InternalCallback& callback, InternalResponse response) {
    if (callback)
        callback(std::move(response));
}

// The push handler has to be the same delegate for adding and removing.
const engine::Delegate<std::shared_ptr<MessageData>>& PushHandler();

}  // namespace

void ChatManager::DebugLog(std::string_view text) {
    // The instance test comes first because the static methods also log when no scene object
    // exists; they then stay silent.
    if (!HasInstance() || !Instance()->_debug)
        return;
    engine::Debug::Log("Chat Manager :: " + std::string(text));
}

// ---- Life cycle ----

void ChatManager::Awake() {
    Instance();  // files this scene object as the one instance, for the debug switch
    // These handlers are bound to this object, so OnDestroy has to remove the same pairs.
    UserManager::OnUserAuthChange += engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &ChatManager::UserAuthChanged);
    UserManager::OnConnectionBlocked += engine::Delegate<std::shared_ptr<BaseUserData>>::Bind(
        this, &ChatManager::ConnectionBlocked);
}

void ChatManager::Start() {
    const int count = UnreadMessagesCount();
    DebugLog("UnreadMessagesCount: " + std::to_string(count));
    // The badge shows what was left unread in the last run.
    if (count > 0)
        OnCachedMessagesCountChange(count);
}

void ChatManager::OnDestroy() {
    UserManager::OnUserAuthChange -= engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &ChatManager::UserAuthChanged);
    UserManager::OnConnectionBlocked -= engine::Delegate<std::shared_ptr<BaseUserData>>::Bind(
        this, &ChatManager::ConnectionBlocked);
    // The push handler is static and bound to no object, so it has to be removed explicitly here,
    // even if no sign-out came first.
    NotificationManager::OnMessageReceived -= PushHandler();
    Singleton<ChatManager>::OnDestroy();
}

void ChatManager::UserAuthChanged(std::shared_ptr<UserFullData> /*player*/, bool signedIn) {
    if (!signedIn) {
        NotificationManager::OnMessageReceived -= PushHandler();
        // The caches go with the account, while the stored count stays for KeepCountForPlayer to
        // judge at the next sign-in.
        Dispose();
        return;
    }
    // Comes before the pooled messages, since each of them can raise the count and a later reset
    // would wipe those additions.
    KeepCountForPlayer(PlayerId());
    // Once per signed-in period, however often the broadcast comes.
    NotificationManager::OnMessageReceived -= PushHandler();
    NotificationManager::OnMessageReceived += PushHandler();
    // Messages that were pooled before the handler was attached go the same way as live ones.
    // Another account's messages are passed over with their status unchanged.
    for (const auto& message : NotificationManager::TryGetAllMessageByType(kChatKind)) {
        if (BelongsToPlayer(*message))
            MessageReceived(message);
    }
}

// The stored count survives signing out and in again, but it counts one
// account's messages: another account signed in on this device starts from
// none. A count kept before its account was recorded is taken as this one's.
void ChatManager::KeepCountForPlayer(const std::string& playerId) {
    if (playerId.empty())
        return;
    const std::string counted = Preferences().GetString(UNREAD_MESSAGES_PLAYER_KEY, "");
    if (counted == playerId)
        return;
    // With "a" recorded and 3 unread, a sign-in as "b" records "b" and resets the count to 0. With
    // nothing recorded, the 3 are kept and "b" becomes their owner.
    Preferences().SetString(UNREAD_MESSAGES_PLAYER_KEY, playerId);
    if (!counted.empty() && UnreadMessagesCount() != 0) {
        DebugLog("The unread count was another account's; it starts from none");
        // The setter saves the preferences, which covers the account id written above as well; the
        // other path needs its own save.
        set_UnreadMessagesCount(0);
        OnCachedMessagesCountChange(0);
        return;
    }
    if (!Preferences().Save())
        engine::Debug::LogWarning("Chat Manager :: Couldn't save the unread count's account yet");
}

// The account the push arrived for; a message pooled before that was known
// is the chat item's recipient's.
bool ChatManager::BelongsToPlayer(MessageData& message) {
    const std::string playerId = PlayerId();
    // An account named on the message decides alone; the payload is read just when there is none.
    if (!message.PlayerId.empty())
        return message.PlayerId == playerId;
    const JsonNode payload = message.Data();
    if (!payload.contains("chat_item"))
        return true;  // unreadable: the usual path reports it
    const JsonNode to = payload.Find("chat_item").Find("to");
    // A recipient that is missing or not a string can't rule the player out, so the message is
    // accepted.
    return !to.is_string() || to.String() == playerId;
}

void ChatManager::ConnectionBlocked(std::shared_ptr<BaseUserData> user) {
    if (!user)
        return;
    auto found = ConversationsDictionary.find(user->id);
    if (found != ConversationsDictionary.end())
        DeleteConversation(found->second);
}

// Empties the caches without raising any event, so listeners aren't told of the removals.
void ChatManager::Dispose() {
    ChatDictionary.clear();
    ConversationsDictionary.clear();
    ConversationsList.clear();
    UnreadMessages.clear();
}

// ---- Queries and selection ----

int ChatManager::UnreadMessagesCount() {
    return Preferences().GetInt(UNREAD_MESSAGES_KEY, 0);
}

// Saved at once: the count has to outlive a run that ends without a clean quit.
void ChatManager::set_UnreadMessagesCount(int count) {
    Preferences().SetInt(UNREAD_MESSAGES_KEY, count);
    if (!Preferences().Save())
        engine::Debug::LogWarning("Chat Manager :: Couldn't save the unread count yet");
}

void ChatManager::SetConversation(ConversationPtr data) {
    // The old flag is lowered before the new one is raised, so selecting the same conversation
    // again still leaves it selected. Null just clears the selection.
    if (_selectedConversation)
        _selectedConversation->SetSelectionFlag(false);
    _selectedConversation = std::move(data);
    if (_selectedConversation) {
        _selectedConversation->SetSelectionFlag(true);
        _selectedConversation->MarkMessagesRead();
    }
}

// Opens a chat with a user who may have no conversation yet. The new object stays out of the
// caches; ProcessChatMessage picks it up by user id when the first message comes.
void ChatManager::SetConversationByUser(std::shared_ptr<BaseUserData> user) {
    auto conversation = std::make_shared<ChatConversationData>();
    conversation->id = MANUAL_CONVERSATION_ID;
    conversation->UserData = std::move(user);
    conversation->SetSelectionFlag(true);
    _selectedConversation = conversation;
    conversation->MarkMessagesRead();
}

bool ChatManager::HasConversation(const std::string& userId) {
    return ConversationsDictionary.count(userId) != 0;
}

bool ChatManager::HasConversations() {
    return !ConversationsDictionary.empty();
}

bool ChatManager::HasChatData(const std::string& userId) {
    return ChatDictionary.count(userId) != 0;
}

void ChatManager::ClearCachedUnreadMessages() {
    // Logs the size of the in-memory list, which may be lower than the stored count that is reset
    // below.
    DebugLog(Format("ClearCachedUnreadMessages. Count before: {0}",
                    {std::to_string(UnreadMessages.size())}));
    UnreadMessages.clear();
    set_UnreadMessagesCount(0);
    OnCachedMessagesCountChange(0);
}

// ---- Cache operations ----

void ChatManager::AddConversation(ConversationPtr conversation) {
    if (!conversation)
        return;
    DebugLog("AddConversation. Data: " + conversation->ToString());
    if (!conversation->UserData) {
        const std::string playerId = PlayerId();
        // The other side is whichever end isn't the player: from "a" to "b" with player "a" gives
        // "b", and so does from "b" to "a".
        const std::string otherId =
            conversation->from == playerId ? conversation->to : conversation->from;
        // Never a conversation with the player himself.
        if (otherId == playerId)
            return;
        conversation->UserData = UserManager::GetUser(otherId);
        DebugLog("Conversation data user id: " + conversation->UserData->id);
    }
    const std::string& userId = conversation->UserData->id;
    // The first conversation for a user wins; a second one is dropped without replacing or merging
    // anything.
    if (HasConversation(userId)) {
        DebugLog("Already has a conversation data for user: " + userId);
        return;
    }
    // Each addition goes to the front, so a caller adding several has to pass the oldest first to
    // end with the newest on top.
    ConversationsList.insert(ConversationsList.begin(), conversation);
    ConversationsDictionary[userId] = conversation;
}

// The pointer is taken by value because callers may pass the dictionary's own entry, which is
// erased here while the conversation is still needed.
void ChatManager::DeleteConversation(ConversationPtr conversation) {
    if (!conversation)
        return;
    if (conversation->UserData)
        ConversationsDictionary.erase(conversation->UserData->id);
    std::erase(ConversationsList, conversation);
    // Listeners run after both caches have dropped the conversation but before it is disposed, so
    // they can still read it.
    OnConversationRemoved(conversation);
    conversation->Dispose();
}

// The shared path for received and sent messages. The id is the other user's in both cases: the
// sender of a received message, the recipient of a sent one. Returns the conversation that took
// the message.
ChatManager::ConversationPtr ChatManager::ProcessChatMessage(const std::string& userId,
                                                             ChatPtr chat) {
    DebugLog(Format("ProcessChatMessage. userId: {0}, chat data: {1}", {userId, chat->ToString()}));
    ConversationPtr conversation;
    auto cached = ConversationsDictionary.find(userId);
    if (cached != ConversationsDictionary.end()) {
        conversation = cached->second;
        conversation->AddMessage(chat);
        // Moves the conversation to the front: in A, B, C a message for C gives C, A, B, and the
        // event then reports 2 and 0. The list already has its new order when listeners run.
        auto position = std::find(ConversationsList.begin(), ConversationsList.end(), conversation);
        const int oldIndex = static_cast<int>(position - ConversationsList.begin());
        if (position != ConversationsList.end())
            ConversationsList.erase(position);
        ConversationsList.insert(ConversationsList.begin(), conversation);
        DebugLog(Format("OnConversationsOrderChange from: {0}", {std::to_string(oldIndex)}));
        OnConversationsOrderChange(oldIndex, 0);
    } else {
        // An open chat that isn't cached yet is reused, so the screen and the caches share one
        // object instead of two for the same user.
        if (_selectedConversation && _selectedConversation->UserData &&
            _selectedConversation->UserData->id == userId) {
            conversation = _selectedConversation;
            DebugLog(Format("Selected conversation: {0}, user id: {1}, conv user id: {2}",
                            {conversation->ToString(), userId, conversation->UserData->id}));
        } else {
            conversation = std::make_shared<ChatConversationData>();
            conversation->id = MANUAL_CONVERSATION_ID;
            conversation->unread_count = 0;
        }
        // Sender and recipient have to be set before AddConversation, which works out the other
        // user from them when the conversation has no user data.
        conversation->from = chat->from;
        conversation->to = chat->to;
        conversation->message = chat->message;
        conversation->timestamp = chat->timestamp;
        conversation->AddMessage(chat);
        AddConversation(conversation);
        OnNewConversationAdded(conversation);
    }
    // Filed before the event below, so a listener that reads the chat cache finds the new message
    // in it.
    FileInChat(userId, chat);
    OnNewMessageAdded(userId, chat);
    // The chat screen listens to both while it is shown; then nothing is unread.
    if (OnNewMessageAdded.HasSubscribers() && OnNewConversationAdded.HasSubscribers())
        return conversation;
    UnreadMessages.push_back(chat);
    // Counts up from the stored value, not from the list's size: 4 left from an earlier run become
    // 5 with the first new message.
    const int count = UnreadMessagesCount() + 1;
    set_UnreadMessagesCount(count);
    OnCachedMessagesCountChange(count);
    return conversation;
}

// In time order: after every message that is not later than this one.
void ChatManager::FileInChat(const std::string& userId, const ChatPtr& chat) {
    // Creates an empty list for a user's first message.
    ChatList& messages = ChatDictionary[userId];
    // Needs the list to be sorted already. With times 10, 20, 20, 30 a new 20 goes in before the
    // 30, so messages with equal times keep their order of arrival.
    auto after = std::upper_bound(messages.begin(), messages.end(), chat,
                                  [](const ChatPtr& value, const ChatPtr& cached) {
                                      return value->timestamp < cached->timestamp;
                                  });
    messages.insert(after, chat);
}

// ---- Push messages ----

namespace {

const engine::Delegate<std::shared_ptr<MessageData>>& PushHandler() {
    // A lambda has no object and method to match on, so one static delegate is kept and used for
    // each subscription, removal and direct call.
    static const engine::Delegate<std::shared_ptr<MessageData>> handler(
        [](std::shared_ptr<MessageData> message) {
            // Messages of another kind are ignored here, before anything is parsed.
            if (message && message->Type == kChatKind)
                ChatManager::ReceiveMessage(std::move(message));
        });
    return handler;
}

}  // namespace

void ChatManager::MessageReceived(std::shared_ptr<MessageData> message) {
    // Pooled messages pass through the same delegate and so through the same null and kind checks.
    PushHandler()(std::move(message));
}

void ChatManager::ReceiveMessage(std::shared_ptr<MessageData> message) {
    if (!message)
        return;
    // Payload errors are thrown and caught inside this method, so a broken message is logged and
    // doesn't stop the loop over the pooled ones.
    try {
        const JsonNode payload = message->Data();
        if (!payload.contains("chat_item"))
            throw JsonReadError("The payload holds no chat_item");
        ChatPtr chat = JsonRecord::Read<ChatData>(payload.Find("chat_item"));
        // Without a sender there is no conversation to file it in.
        if (chat->from.empty())
            throw JsonReadError("The chat item names no sender");
        chat->PlayerIsSender = false;
        ProcessChatMessage(chat->from, chat);
    } catch (const std::exception& exception) {
        engine::Debug::LogError(
            std::string("Chat Manager :: Couldn't process chat message! Msg: ") + exception.what());
        return;
    }
    // Reached just after successful processing; a message that failed keeps its earlier status.
    message->ChangeStatus(MessageData::MessageStatus::Used);
}

// ---- Server operations ----

bool ChatManager::GetConversations(bool request, InternalCallback callback) {
    // The return value tells whether the answer came from the cache: true means the callback has
    // already been called, false that a request was sent.
    if (!request) {
        InternalResponse response;
        response.Result = Internal::Completed;
        response.Data = ConversationsList;
        Reply(callback, std::move(response));
        return true;
    }
    ApiManager::RequestGetConversations([callback = std::move(callback)](ServerResponse answer) {
        ConversationsAnswered(callback, answer);
    });
    return false;
}

// The page is read before the caches are emptied, so that a broken answer
// leaves the conversations as they were.
void ChatManager::ConversationsAnswered(const InternalCallback& callback,
                                        const ServerResponse& answer) {
    InternalResponse response = Answer(answer);
    // A failed request leaves both caches as they are and replies without a conversation list.
    if (answer.Result != Result::Completed) {
        response.Result = Internal::NetworkError;
        response.MessageInReadableFormat = "Couldn't get conversations from API";
        Reply(callback, std::move(response));
        return;
    }
    try {
        std::shared_ptr<ChatConversationPage> page =
            JsonRecord::Parse<ChatConversationPage>(answer.Data.value_or(""));
        ConversationsDictionary.clear();
        ConversationsList.clear();
        ConversationList items = page->items;
        // Null entries have to go before the sort, whose comparison reads each timestamp.
        std::erase(items, nullptr);
        // Sorted oldest first because AddConversation inserts at the front: times 10, 20, 30 end
        // up in the list as 30, 20, 10.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a->timestamp < b->timestamp; });
        for (const auto& item : items)
            AddConversation(item);
        response.Result = Internal::Completed;
    } catch (const std::exception& exception) {
        engine::Debug::LogError(std::string("Chat Manager :: ") + exception.what());
        response.Result = Internal::InternalError;
        response.MessageInReadableFormat = exception.what();
    }
    // Set after a parse error too, so the caller gets the cached list along with the error.
    response.Data = ConversationsList;
    Reply(callback, std::move(response));
}

bool ChatManager::GetChatMessages(const std::string& userId, bool request,
                                  InternalCallback callback) {
    if (!request) {
        // A cache miss returns false without calling back, so the caller has to ask again with a
        // request. With a request, false means that the answer comes later.
        if (!HasChatData(userId))
            return false;
        InternalResponse response;
        response.Result = Internal::Completed;
        response.Data = ChatDictionary[userId];
        Reply(callback, std::move(response));
        return true;
    }
    ApiManager::RequestReadChat(userId,
                                [userId, callback = std::move(callback)](ServerResponse answer) {
                                    ChatMessagesAnswered(userId, callback, answer);
                                });
    return false;
}

void ChatManager::ChatMessagesAnswered(const std::string& userId, const InternalCallback& callback,
                                       const ServerResponse& answer) {
    InternalResponse response = Answer(answer);
    if (answer.Result != Result::Completed) {
        response.Result = Internal::NetworkError;
        response.MessageInReadableFormat = "Couldn't get chat messages from API";
        Reply(callback, std::move(response));
        return;
    }
    std::shared_ptr<ChatPage> page;
    try {
        // Parsed before anything is cleared, so an unreadable answer leaves the cached messages in
        // place.
        page = JsonRecord::Parse<ChatPage>(answer.Data.value_or(""));
    } catch (const std::exception& exception) {
        response.Result = Internal::InternalError;
        response.MessageInReadableFormat = exception.what();
        Reply(callback, std::move(response));
        return;
    }
    // The page replaces the cached messages instead of being merged with them; an empty page
    // leaves an empty list, which still counts as chat data.
    ChatList& messages = ChatDictionary[userId];
    messages.clear();
    auto cached = ConversationsDictionary.find(userId);
    // May be null, for example for a chat opened by user with no message yet; then just the chat
    // cache is filled.
    ConversationPtr conversation =
        cached != ConversationsDictionary.end() ? cached->second : nullptr;
    if (conversation)
        conversation->Messages.clear();
    ChatList items = page->items;
    std::erase(items, nullptr);
    if (!items.empty()) {
        // The server sends the newest first; the cache keeps the oldest first.
        std::reverse(items.begin(), items.end());
        const std::string playerId = PlayerId();
        // The side is worked out here by comparing the sender with the player, and before the
        // messages are shared with both lists.
        for (const auto& item : items)
            item->PlayerIsSender = item->from == playerId;
        if (conversation) {
            conversation->Messages.insert(conversation->Messages.end(), items.begin(), items.end());
            conversation->MarkMessagesRead();
        }
        messages.insert(messages.end(), items.begin(), items.end());
    }
    response.Result = Internal::Completed;
    response.Data = messages;
    Reply(callback, std::move(response));
}

void ChatManager::MarkChatRead(const std::string& userId,
                               const std::vector<std::string>& messageIds) {
    // Nothing changes locally until the server confirms; a failed request leaves the unread state
    // alone.
    ApiManager::RequestMarkChatRead(
        userId, messageIds, [userId](ServerResponse answer) { MarkReadAnswered(userId, answer); });
}

void ChatManager::MarkReadAnswered(const std::string& userId, const ServerResponse& answer) {
    if (answer.Result != Result::Completed)
        return;
    DebugLog("Messages set to read");
    // Looked up when the answer arrives, since the conversation may have been removed or replaced
    // in the meantime.
    auto cached = ConversationsDictionary.find(userId);
    if (cached != ConversationsDictionary.end())
        cached->second->MarkMessagesRead();
}

void ChatManager::GetAvailableConnections(InternalCallback callback) {
    UserManager::GetConnections([callback = std::move(callback)](InternalResponse answer) {
        if (answer.Result != Internal::Completed) {
            // Whatever the failure was, the caller sees a network error with this one message.
            answer.Result = Internal::NetworkError;
            answer.MessageInReadableFormat = "Couldn't get connections from API";
            Reply(callback, std::move(answer));
            return;
        }
        // The pointer form gives null for data of another type instead of throwing; such an answer
        // is passed on unfiltered.
        const auto* users = std::any_cast<UserList>(&answer.Data);
        if (users == nullptr) {
            Reply(callback, std::move(answer));
            return;
        }
        UserList available;
        for (const auto& user : *users) {
            // Judged by the cached conversations, so the result depends on what has been loaded so
            // far.
            if (user && !HasConversation(user->id))
                available.push_back(user);
        }
        // The source list lives inside this same field, so it can be replaced just after the loop
        // has finished reading it.
        answer.Data = std::move(available);
        Reply(callback, std::move(answer));
    });
}

void ChatManager::SendMessage(const std::string& userId, const std::string& text,
                              InternalCallback callback) {
    // The message isn't shown or cached ahead of time; it is filed from the server's copy once the
    // answer is in.
    ApiManager::RequestSendChatMessage(
        userId, text, [userId, callback = std::move(callback)](ServerResponse answer) {
            SendAnswered(userId, callback, answer);
        });
}

void ChatManager::SendAnswered(const std::string& userId, const InternalCallback& callback,
                               const ServerResponse& answer) {
    InternalResponse response = Answer(answer);
    if (answer.Result != Result::Completed) {
        response.Result = Internal::NetworkError;
        response.MessageInReadableFormat = "Couldn't connect API to send the message";
        Reply(callback, std::move(response));
        return;
    }
    DebugLog("MessageInReadableFormat was sent");
    ChatPtr chat;
    // An unreadable answer is reported as an internal error, although the server did accept the
    // request; no message is filed then.
    try {
        chat = JsonRecord::Parse<ChatData>(answer.Data.value_or(""));
    } catch (const std::exception& exception) {
        response.Result = Internal::InternalError;
        response.MessageInReadableFormat = exception.what();
        Reply(callback, std::move(response));
        return;
    }
    chat->PlayerIsSender = true;
    // Compared by user id, not by object: after the conversations are reloaded, the cached object
    // for this user can differ from the selected one.
    const bool sentToSelected = _selectedConversation && _selectedConversation->UserData &&
                                _selectedConversation->UserData->id == userId;
    ConversationPtr conversation = ProcessChatMessage(userId, chat);
    // Kept as the open conversation without touching any selection flag, but
    // only while it is still the open one: the player may have moved on to
    // another chat while the message was on its way.
    if (sentToSelected)
        _selectedConversation = conversation;
    response.Result = Internal::Completed;
    response.Data = chat;
    Reply(callback, std::move(response));
}

void ChatManager::DeleteConversations() {
    // No callback is passed, so the outcome isn't reported, and the local caches aren't touched
    // here.
    ApiManager::RequestDeleteConversations(nullptr);
}
