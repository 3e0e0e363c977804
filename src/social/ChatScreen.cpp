/*
 * Drives the chat UI as a small state machine whose sub-views are swapped by ChangeState. A
 * showing starts by asking ChatManager for the conversations; picking a row or a connection
 * selects a conversation there and moves to the Chat state. That selection, shared through
 * ChatManager, decides whom a message goes to and which answers and pushes belong to the open
 * chat. Server answers come back through callbacks that check whether the screen is still showing
 * before they touch its lists. Between the end of the show and the start of the hide, manager
 * events keep the rows current without a reload.
 */
#include "social/ChatScreen.h"

#include <algorithm>
#include <any>
#include <vector>

#include "accounts/BusyOverlay.h"
#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "core/AnalyticsManager.h"
#include "core/WeakCallback.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "social/BlockUserPopup.h"
#include "social/ChatConnectionsScrollAdapter.h"
#include "social/ChatManager.h"
#include "social/ChatScrollAdapter.h"
#include "social/ConversationsScrollAdapter.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ResponseErrorPopup.h"
#include "ui/UserUIItem.h"

// Set by Awake and released by OnDestroy; set_ShowAsPopup uses it to reach the live screen.
engine::Ref<ChatScreen> ChatScreen::_instance;
bool ChatScreen::_showAsPopup = false;

namespace {

using Internal = InternalResponse::InternalResult;
using ConversationPtr = ChatScreen::ConversationPtr;
using ChatPtr = std::shared_ptr<ChatData>;
using TextHandler = engine::Delegate<const std::string&>;

// The reset goes through the setter, not the field, so a live screen's two concurrency flags are
// put back along with the static value.
engine::StaticReset reset{[] { ChatScreen::set_ShowAsPopup(false); }};

constexpr const char* kGettingConversations = "Getting conversations...";
constexpr const char* kGettingConnections = "Getting connections...";
constexpr const char* kLoadingMessages = "Loading messages...";
constexpr const char* kProcessing = "Processing...";

const char* StateName(ChatScreen::ScreenState state) {
    switch (state) {
        case ChatScreen::ScreenState::Undefined:
            return "Undefined";
        case ChatScreen::ScreenState::NoChat:
            return "NoChat";
        case ChatScreen::ScreenState::Conversations:
            return "Conversations";
        case ChatScreen::ScreenState::Connections:
            return "Connections";
        case ChatScreen::ScreenState::Chat:
            return "Chat";
    }
    return "Undefined";
}

std::string Format(std::string_view format, std::vector<engine::FormatArg> args) {
    return engine::CompositeFormat(format, args);
}

void SendDesignEvent(std::string_view name) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(std::string(name));
}

// Carriage returns and line feeds at both ends go; other white space stays.
std::string TrimLineBreaks(const std::string& text) {
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    // For "\nhi\n" first stands at index 1 and last at index 3, which gives "hi". For "\n\n" the
    // forward search ends at 2 and the backward one at 0, so the two cross and the comparison
    // below turns that into an empty string instead of an invalid range.
    auto first = std::find_if_not(text.begin(), text.end(), isBreak);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isBreak).base();
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

// The two flags are opposites: a popup may stand beside other screens but not beside the
// navigation menu, and a full screen the reverse. With no live screen only the static value
// changes.
void ChatScreen::set_ShowAsPopup(bool value) {
    _showAsPopup = value;
    if (_instance) {
        _instance->IsConcurrentWithScreens = value;
        _instance->IsConcurrentWithNavigationMenu = !value;
    }
}

// ---- Screen hooks ----

void ChatScreen::Awake() {
    UIScreen::Awake();
    _instance = this;
}

// Wires the handlers that last as long as the screen. The ChatManager events are not among them:
// they follow each show and hide through AddChatListeners and RemoveChatListeners.
void ChatScreen::Start() {
    UIScreen::Start();
    // ShowChat is overloaded for a user and for a conversation, so the cast is needed to name
    // which one each adapter's event calls.
    if (_connectionsScrollAdapter)
        _connectionsScrollAdapter->UserItemSelectDelegate += engine::Delegate<UserPtr>::Bind(
            this, static_cast<void (ChatScreen::*)(UserPtr)>(&ChatScreen::ShowChat));
    if (_conversationsScrollAdapter)
        _conversationsScrollAdapter->ConversationItemSelected +=
            engine::Delegate<ConversationPtr>::Bind(
                this, static_cast<void (ChatScreen::*)(ConversationPtr)>(&ChatScreen::ShowChat));
    // Undefined has no entry on purpose of the lookup: ViewOf gives null for it, and a change to
    // it hides the old view and shows nothing.
    _screens = {{ScreenState::NoChat, _noConversationsContainerUiView},
                {ScreenState::Connections, _connectionsContainerUiView},
                {ScreenState::Conversations, _conversationsContainerUiView},
                {ScreenState::Chat, _chatContainerUiView}};
    if (_messageInput) {
        if (engine::GameObject* caret = _messageInput->gameObject()->Find(CARET_OBJECT_NAME))
            _inputCaret = caret->GetComponent<toolkit::RectTransform>();
        UpdateInputCaret();
        _messageInput->onValueChanged += TextHandler::Bind(this, &ChatScreen::InputChanged);
        _messageInput->onEndEdit += TextHandler::Bind(this, &ChatScreen::InputEditEnded);
        _messageInput->onSelect += TextHandler::Bind(this, &ChatScreen::InputSelected);
        _messageInput->onDeselect += TextHandler::Bind(this, &ChatScreen::InputDeselected);
    }
}

// The ChatManager events are static and outlive the screen, so a screen destroyed without a hide
// must still unsubscribe here, or they would go on calling a dead object. After a normal hide the
// call does nothing.
void ChatScreen::OnDestroy() {
    RemoveChatListeners();
    // If another screen has registered itself since, its reference stays.
    if (_instance.get() == this)
        _instance.reset();
    UIScreen::OnDestroy();
}

// The flags must be set before ShowConversations: _hiding would make its answer count as stale,
// and _forceUpdateConversations decides whether the list comes from the server or from the cache.
void ChatScreen::ShowStarted() {
    UIScreen::ShowStarted();
    _hiding = false;
    ChatManager::ClearCachedUnreadMessages();
    _forceUpdateConversations = true;
    NotificationManager::RemoveChatMessages();
    ShowConversations();
    if (_noConnectionsContainer)
        _noConnectionsContainer->SetActive(false);
}

void ChatScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
    // Events raised while the show is still running are not handled here; the list requested in
    // ShowStarted is loaded separately.
    AddChatListeners();
}

// From here on answers are dropped and manager events no longer reach the lists, while the rows
// themselves stay until HideCompleted.
void ChatScreen::HideStarted() {
    UIScreen::HideStarted();
    _hiding = true;
    RemoveChatListeners();
    if (toolkit::UIView* view = ViewOf(_state))
        view->Hide();
}

void ChatScreen::HideCompleted() {
    UIScreen::HideCompleted();
    if (_connectionsScrollAdapter)
        _connectionsScrollAdapter->Dispose();
    if (_conversationsScrollAdapter)
        _conversationsScrollAdapter->Dispose();
    if (_chatScrollAdapter)
        _chatScrollAdapter->Dispose();
    if (_activeChatUserUiItem)
        _activeChatUserUiItem->Dispose();
    // Without a selection no later answer or push can match a user's id as the open chat.
    ChatManager::SetConversation(nullptr);
    // Going back to Undefined lets the next showing bring up its first view at once, without the
    // delay between two views.
    ChangeState(ScreenState::Undefined);
}

// ---- Sub-views ----

// An answer that arrives after the hide began is not for this showing.
bool ChatScreen::AnswerIsStale() const {
    // _hiding holds from HideStarted until the next ShowStarted, so it also covers the part of the
    // hide in which the screen may still be active.
    return _hiding || !IsActive();
}

// Null means either a state without an entry or a view not assigned in the scene, so callers test
// the result.
toolkit::UIView* ChatScreen::ViewOf(ScreenState state) const {
    auto found = _screens.find(state);
    return found != _screens.end() ? found->second.get() : nullptr;
}

void ChatScreen::ChangeState(ScreenState newState) {
    DebugLog(Format("Change state from: {0} to: {1}", {StateName(_state), StateName(newState)}));
    // Asking for the current state again must not hide and show the view that is already up.
    // ShowConversations relies on this when it is called again after a failed load.
    if (newState == _state)
        return;
    StartRoutine(ChangeStateRoutine(newState));
}

// Two changes within the wait both end on the state current after it.
engine::Routine ChatScreen::ChangeStateRoutine(ScreenState newState) {
    // There is no old view to hide, so the first view appears without a wait.
    if (_state == ScreenState::Undefined) {
        _state = newState;
        if (toolkit::UIView* view = ViewOf(_state))
            view->Show();
        co_return;
    }
    if (toolkit::UIView* view = ViewOf(_state))
        view->Hide();
    // The state changes before the wait, so code that runs during it, such as IsOpenChat or Back,
    // already sees the new one.
    _state = newState;
    co_await engine::WaitForSeconds(kStateChangeDelay);
    // The view is looked up from _state, not newState. If Conversations changes to Chat and back
    // within the delay, the routine for Chat wakes to find Conversations and shows that, so the
    // Chat view doesn't appear on top of it.
    if (toolkit::UIView* view = ViewOf(_state))
        view->Show();
}

// Also serves as the retry after a failed load.
void ChatScreen::ShowConversations() {
    DebugLog(Format("ShowConversations. _forceUpdateConversations: {0}",
                    {std::string(_forceUpdateConversations ? "True" : "False")}));
    ChatManager::SetConversation(nullptr);
    // The overlay and the state change must come before the request: a cached answer arrives
    // inside GetConversations, and its handler hides the overlay and may move on to NoChat. In the
    // other order the overlay would stay up and Conversations would replace NoChat.
    BusyOverlay::Show(kGettingConversations);
    ChangeState(ScreenState::Conversations);
    ChatManager::GetConversations(_forceUpdateConversations,
                                  WeakCallback(this, &ChatScreen::ConversationsLoaded));
}

void ChatScreen::ConversationsLoaded(InternalResponse response) {
    // The overlay goes before the stale check, because an answer that is otherwise ignored must
    // still take it down.
    BusyOverlay::Hide();
    if (AnswerIsStale())
        return;
    const auto again = WeakCallback(this, &ChatScreen::ShowConversations);
    if (response.Result != Internal::Completed) {
        // All three choices of the popup load again. _forceUpdateConversations is still true after
        // a failed first load, so the retry asks the server too.
        ResponseErrorPopup::Show(response, again, again, again);
        return;
    }
    // The pointer form of any_cast gives null for data of another type instead of throwing, so
    // missing data and an empty list both lead to NoChat.
    const auto* conversations = std::any_cast<ChatManager::ConversationList>(&response.Data);
    if (conversations != nullptr && !conversations->empty()) {
        if (_conversationsScrollAdapter)
            _conversationsScrollAdapter->SetItems(*conversations);
    } else {
        DebugLog("No conversation data...");
        ChangeState(ScreenState::NoChat);
    }
    // Once a load has succeeded, another ShowConversations in this showing may use the cache; the
    // next ShowStarted asks the server again.
    _forceUpdateConversations = false;
}

void ChatScreen::ShowConnections() {
    BusyOverlay::Show(kGettingConnections);
    ChangeState(ScreenState::Connections);
    ChatManager::GetAvailableConnections(WeakCallback(this, &ChatScreen::ConnectionsLoaded));
}

void ChatScreen::ConnectionsLoaded(InternalResponse response) {
    DebugLog("Connections loaded!");
    BusyOverlay::Hide();
    if (AnswerIsStale())
        return;
    if (response.Result != Internal::Completed) {
        // This handler captures nothing of the screen, so it works even if the screen is gone when
        // the player chooses it.
        auto home = [] {
            if (GlobalUIManager* screens = GlobalUIManager::Instance())
                screens->TryShowObject<HomeScreen>(true);
        };
        ResponseErrorPopup::Show(response, WeakCallback(this, &ChatScreen::ShowConnections), home,
                                 home);
        return;
    }
    // Rows of an earlier visit go: a connection with a chat by now is not offered.
    const auto* users = std::any_cast<ChatManager::UserList>(&response.Data);
    // No list and an empty list are treated alike: the rows are cleared and the container for
    // having no connections is shown.
    const bool any = users != nullptr && !users->empty();
    if (_connectionsScrollAdapter)
        _connectionsScrollAdapter->SetItems(any ? *users : ChatManager::UserList{});
    if (_noConnectionsContainer)
        _noConnectionsContainer->SetActive(!any);
}

// Opens an existing conversation and asks the server for its messages. The selection is made first
// because ChatMessagesLoaded compares the answer's user with it.
void ChatScreen::ShowChat(ConversationPtr conversation) {
    if (!conversation)
        return;
    ChatManager::SetConversation(conversation);
    BusyOverlay::Show(kLoadingMessages);
    ChangeState(ScreenState::Chat);
    // The field is shared by every chat, so text typed for the previous one must not carry over.
    if (_messageInput)
        _messageInput->set_text("");
    // A conversation without user data gives an empty id here, the same value SelectedUserId
    // returns for it, so the two still compare equal.
    const std::string userId = conversation->UserData ? conversation->UserData->id : "";
    const engine::Ref<ChatScreen> self(this);
    // The user's id travels with the callback because the selection may have changed by the time
    // the answer arrives. The reference is tested first, since the screen may be gone by then.
    ChatManager::GetChatMessages(userId, true, [self, userId](InternalResponse response) {
        if (self)
            self->ChatMessagesLoaded(userId, std::move(response));
    });
}

// The state alone is not enough: if the player leaves the chat with "a" and opens the one with
// "b", the late answer for "a" finds the Chat state but the wrong user.
bool ChatScreen::IsOpenChat(const std::string& userId) const {
    return _state == ScreenState::Chat && SelectedUserId() == userId;
}

void ChatScreen::ChatMessagesLoaded(const std::string& userId, InternalResponse response) {
    BusyOverlay::Hide();
    if (AnswerIsStale())
        return;
    if (!IsOpenChat(userId)) {
        DebugLog("Messages of a chat that is no longer open: " + userId);
        return;
    }
    if (response.Result != Internal::Completed) {
        const engine::Ref<ChatScreen> self(this);
        // The retry reads the selection when it is chosen. If nothing is selected by then,
        // ShowChat returns without doing anything.
        auto again = [self] {
            if (self)
                self->ShowChat(ChatManager::SelectedConversation());
        };
        ResponseErrorPopup::Show(response, again, WeakCallback(this, &ChatScreen::Back),
                                 WeakCallback(this, &ChatScreen::Back));
        return;
    }
    const auto* messages = std::any_cast<ChatManager::ChatList>(&response.Data);
    // Only data of another type ends here. An empty list is a valid answer and opens a chat with
    // no rows.
    if (messages == nullptr) {
        DebugLog("No chat messages. Returning...");
        Back();
        return;
    }
    const ConversationPtr& selected = ChatManager::SelectedConversation();
    // The header item must be filled before the unread ids are reported, because its user's id is
    // the one passed to MarkChatRead.
    if (_activeChatUserUiItem && selected && selected->UserData)
        _activeChatUserUiItem->SetData(selected->UserData);
    std::vector<std::string> unread;
    for (const ChatPtr& chat : *messages)
        if (!chat->read)
            unread.push_back(chat->id);
    // With nothing unread no request is made.
    if (!unread.empty() && _activeChatUserUiItem && _activeChatUserUiItem->Data)
        ChatManager::MarkChatRead(_activeChatUserUiItem->Data->id, unread);
    if (_chatScrollAdapter)
        _chatScrollAdapter->SetItems(*messages);
}

// Opens a chat with a connection that has no cached conversation yet. There are no messages to
// request, so no overlay is shown and the header is filled at once; the conversation enters the
// caches with its first message.
void ChatScreen::ShowChat(UserPtr user) {
    if (!user)
        return;
    ChatManager::SetConversationByUser(user);
    ChangeState(ScreenState::Chat);
    if (_messageInput)
        _messageInput->set_text("");
    if (_activeChatUserUiItem)
        _activeChatUserUiItem->SetData(user);
}

// ---- Actions ----

std::string ChatScreen::SelectedUserId() const {
    // An empty result stands both for no selection and for a selection without user data.
    const ConversationPtr& selected = ChatManager::SelectedConversation();
    return selected && selected->UserData ? selected->UserData->id : std::string();
}

// Also the retry after a failed send. It reads the field and the selection afresh each time, so an
// edited text goes out as edited.
void ChatScreen::SendMessage() {
    // One message at a time: a second press before the answer would send the same text again, as
    // the field is cleared only on success.
    if (_sendingMessage || !_messageInput)
        return;
    const std::string text = TrimLineBreaks(_messageInput->text());
    // A field holding only line breaks sends nothing, while one holding only spaces passes,
    // because the trim leaves spaces alone.
    if (text.empty())
        return;
    // Set before the call, so that an answer given inside it could still clear the flag; set
    // afterwards, it would stay on and block all later sends.
    _sendingMessage = true;
    const std::string userId = SelectedUserId();
    const engine::Ref<ChatScreen> self(this);
    ChatManager::SendMessage(userId, text, [self, userId](InternalResponse response) {
        if (self)
            self->MessageSent(userId, std::move(response));
    });
}

void ChatScreen::MessageSent(const std::string& userId, InternalResponse response) {
    // Cleared on success and failure alike, and before the popup, whose retry would otherwise stop
    // at the guard in SendMessage.
    _sendingMessage = false;
    // The field holds the draft of whichever chat is open now.
    const bool forOpenChat = IsOpenChat(userId);
    if (response.Result == Internal::Completed) {
        // If the player has moved from chat "a" to chat "b", the success of the message to "a"
        // leaves the draft for "b" alone. The sound and the analytics event follow in either case.
        if (_messageInput && forOpenChat)
            _messageInput->set_text("");
        PlaySound(_sentMessage);
        SendDesignEvent(AnalyticsManager::CHAT_MESSAGE_SENT);
        return;
    }
    // No retry is offered here: SendMessage would take the open chat's draft and user, not the
    // message that failed.
    if (!forOpenChat) {
        engine::Debug::LogWarning("Chat Screen :: A message to " + userId +
                                  " couldn't be sent after its chat was closed");
        return;
    }
    // The text stays in the field for another try.
    ResponseErrorPopup::Show(response, WeakCallback(this, &ChatScreen::SendMessage), nullptr,
                             nullptr);
}

void ChatScreen::Play() {
    const ConversationPtr& selected = ChatManager::SelectedConversation();
    if (!selected || !selected->UserData)
        return;
    // The opponent is set before the games screen is asked to show, so it is already in place when
    // that screen opens.
    GameManager::set_Opponent(selected->UserData);
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<FriendGamesScreen>(false);
}

// Nothing is blocked yet; the popup is handed BlockUser as its callback.
void ChatScreen::TryBlockUser() {
    BlockUserPopup::Show(GetAnalyticsName(), WeakCallback(this, &ChatScreen::BlockUser));
}

void ChatScreen::BlockUser() {
    // A copy, not a reference, keeps the conversation alive through the calls below even if the
    // manager's selection changes meanwhile.
    const ConversationPtr selected = ChatManager::SelectedConversation();
    if (!selected || !selected->UserData)
        return;
    BusyOverlay::Show(kProcessing);
    UserManager::BlockUser(selected->UserData, WeakCallback(this, &ChatScreen::BlockAnswered));
}

void ChatScreen::BlockAnswered(InternalResponse response) {
    BusyOverlay::Hide();
    if (response.Result == Internal::Completed) {
        // Back also drops the selection and the message rows. If the screen has finished hiding,
        // the state is Undefined and Back does nothing.
        Back();
        return;
    }
    ResponseErrorPopup::Show(response, WeakCallback(this, &ChatScreen::BlockUser),
                             WeakCallback(this, &ChatScreen::Back),
                             WeakCallback(this, &ChatScreen::Back));
}

void ChatScreen::DeleteConversations() {
    ChatManager::DeleteConversations();
}

// One step back: Chat and Connections return to the list, or to NoChat when it is empty, and those
// two close the screen.
void ChatScreen::Back() {
    DebugLog(Format("Back. Current state: {0}", {StateName(_state)}));
    switch (_state) {
        case ScreenState::Chat:
            // The selection goes first, so a message arriving during the change of view is not
            // taken for one of the open chat.
            ChatManager::SetConversation(nullptr);
            // Opening a chat from a connection loads no messages, so rows left here would appear
            // under the next user.
            if (_chatScrollAdapter)
                _chatScrollAdapter->Dispose();
            [[fallthrough]];
        case ScreenState::Connections:
            // The choice is made from the cache, which may have changed since the list was loaded:
            // a first message sent from NoChat by way of Connections leads back to Conversations.
            // The rows are not reloaded; the event handlers below keep them current.
            ChangeState(ChatManager::HasConversations() ? ScreenState::Conversations
                                                        : ScreenState::NoChat);
            break;
        case ScreenState::NoChat:
        case ScreenState::Conversations:
            HideSelf(false);
            break;
        // Before the first view and after a hide there is nowhere to go back to.
        case ScreenState::Undefined:
            break;
    }
}

// ---- Manager events ----

void ChatScreen::AddChatListeners() {
    // A second subscription would run each handler twice and add every incoming message to the
    // open chat as two rows.
    if (_listening)
        return;
    _listening = true;
    ChatManager::OnConversationsOrderChange +=
        engine::Delegate<int, int>::Bind(this, &ChatScreen::ConversationOrderChanged);
    ChatManager::OnNewConversationAdded +=
        engine::Delegate<ConversationPtr>::Bind(this, &ChatScreen::NewConversationAdded);
    ChatManager::OnConversationRemoved +=
        engine::Delegate<ConversationPtr>::Bind(this, &ChatScreen::ConversationRemoved);
    ChatManager::OnNewMessageAdded +=
        engine::Delegate<std::string, ChatPtr>::Bind(this, &ChatScreen::NewMessageAdded);
    if (_chatScrollAdapter) {
        _chatScrollAdapter->ItemsRefreshed +=
            engine::Delegate<int, int>::Bind(this, &ChatScreen::ChatScrollContentUpdated);
        _chatScrollAdapter->ViewportSizeChanged +=
            engine::Delegate<>::Bind(this, &ChatScreen::ChatScrollResized);
    }
}

void ChatScreen::RemoveChatListeners() {
    // Both HideStarted and OnDestroy come here, and the flag turns the second call into a no-op.
    if (!_listening)
        return;
    _listening = false;
    // Each removal binds the same object and method as the matching addition. An event added in
    // AddChatListeners needs its counterpart here.
    ChatManager::OnConversationsOrderChange -=
        engine::Delegate<int, int>::Bind(this, &ChatScreen::ConversationOrderChanged);
    ChatManager::OnNewConversationAdded -=
        engine::Delegate<ConversationPtr>::Bind(this, &ChatScreen::NewConversationAdded);
    ChatManager::OnConversationRemoved -=
        engine::Delegate<ConversationPtr>::Bind(this, &ChatScreen::ConversationRemoved);
    ChatManager::OnNewMessageAdded -=
        engine::Delegate<std::string, ChatPtr>::Bind(this, &ChatScreen::NewMessageAdded);
    if (_chatScrollAdapter) {
        _chatScrollAdapter->ItemsRefreshed -=
            engine::Delegate<int, int>::Bind(this, &ChatScreen::ChatScrollContentUpdated);
        _chatScrollAdapter->ViewportSizeChanged -=
            engine::Delegate<>::Bind(this, &ChatScreen::ChatScrollResized);
    }
}

// The target index is ignored because it is always 0. With rows a, b, c and from = 2, c is taken
// out, leaving a, b, and put back on top as c, a, b.
void ChatScreen::ConversationOrderChanged(int from, int /*to*/) {
    if (!_conversationsScrollAdapter)
        return;
    auto& data = _conversationsScrollAdapter->Data;
    // The index counts in the manager's list, while these rows may not be loaded yet, so it can
    // lie past their end.
    if (from < 0 || from >= data.Count())
        return;
    // The row is copied out before the removal, which would otherwise leave nothing to insert.
    ConversationPtr moved = data[from];
    data.RemoveOne(from);
    data.InsertOne(0, std::move(moved));
}

void ChatScreen::NewConversationAdded(ConversationPtr conversation) {
    DebugLog("NewConversationAdded");
    // New conversations go on top, in keeping with the manager's order of most recent activity
    // first. Later index-based moves depend on both lists having the same order.
    if (_conversationsScrollAdapter)
        _conversationsScrollAdapter->Data.InsertOne(0, std::move(conversation));
    SendDesignEvent(AnalyticsManager::CHAT_CONVERSATION_ADDED);
}

void ChatScreen::ConversationRemoved(ConversationPtr conversation) {
    DebugLog("ConversationRemoved");
    if (!_conversationsScrollAdapter)
        return;
    auto& data = _conversationsScrollAdapter->Data;
    const auto& items = data.List();
    // The search compares pointers, so only the very object the manager removed matches, not
    // another one for the same user.
    auto found = std::find(items.begin(), items.end(), conversation);
    if (found == items.end()) {
        engine::Debug::LogWarning(
            "The conversation data wasn't found in conversation scroller data list!");
        return;
    }
    data.RemoveOne(static_cast<int>(found - items.begin()));
}

void ChatScreen::NewMessageAdded(std::string userId, ChatPtr chat) {
    DebugLog(Format("NewMessageAdded. connectionId: {0}, chat data: {1}",
                    {userId, chat ? chat->ToString() : std::string()}));
    // Messages for other chats end here, without a row or a sound; their conversations move in the
    // list through the other events.
    if (_state != ScreenState::Chat || userId != SelectedUserId())
        return;
    // The other player's message is read as it comes into the open chat; the
    // server must hear so, or the conversation comes back counting it unread.
    if (chat && !chat->PlayerIsSender && !chat->read && !chat->id.empty())
        ChatManager::MarkChatRead(userId, {chat->id});
    // The message is moved away, so this has to stay after the last use of chat.
    if (_chatScrollAdapter)
        _chatScrollAdapter->AddItemAtEnd(std::move(chat));
    PlaySound(_receivedMessageAudio);
}

// This handler only logs. Scrolling to the newest message happens in UpdateChatScrollContent.
void ChatScreen::ChatScrollContentUpdated(int before, int after) {
    if (!_chatScrollAdapter)
        return;
    DebugLog(Format("ChatScrollContentUpdated. i1: {0}, i2: {1}, normalized pos: {2}",
                    {static_cast<long long>(before), static_cast<long long>(after),
                     std::to_string(_chatScrollAdapter->GetNormalizedPosition())}));
}

void ChatScreen::ChatScrollResized() {
    DebugLog("ChatScrollResized");
}

// ---- Input field ----

// The caret area fills the input field.
void ChatScreen::UpdateInputCaret() {
    if (!_inputCaret)
        return;
    _inputCaret->set_pivot({0.5f, 0.5f});
    // Anchors at the parent's corners with zero offsets make the area exactly as large as its
    // parent: in a field of 600 by 80 it measures 600 by 80. The offsets are distances from the
    // anchors, so they are zeroed after those are set.
    _inputCaret->set_anchors({0, 0}, {1, 1});
    _inputCaret->set_offsetMin({0, 0});
    _inputCaret->set_offsetMax({0, 0});
}

void ChatScreen::UpdateChatScrollContent() {
    // An empty list has no last row to scroll to.
    if (_chatScrollAdapter && _chatScrollAdapter->Data.Count() > 0)
        _chatScrollAdapter->SmoothScrollToLast(kScrollToLastTime);
}

void ChatScreen::InputChanged(const std::string& /*text*/) {
    UpdateInputCaret();
}

// Ending the edit brings the newest messages back into view.
void ChatScreen::InputEditEnded(const std::string& /*text*/) {
    UpdateChatScrollContent();
}

void ChatScreen::InputSelected(const std::string& /*text*/) {
    DebugLog("Input Selected");
}

void ChatScreen::InputDeselected(const std::string& /*text*/) {
    DebugLog("Input Deselected");
}

void ChatScreen::PlaySound(const Sound& sound) const {
    // A sound without a name counts as not set, and nothing is played.
    if (!sound.name.empty())
        toolkit::SoundManager::Play(sound.database, sound.name);
}
