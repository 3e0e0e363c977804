/*
 * Keeps the pool of pushed messages, stores it between runs and lets one message at a time reach
 * its popup. A push is parsed, turned into a MessageData, pooled, saved and registered;
 * CheckMessages then picks a message that suits the screen, verifies some game messages with the
 * server and passes it to its handler. MarkMessageUsed closes the circle: the status event removes
 * the message and saves the pool, and the next check may follow. The flag _processingMessage is
 * the gate, shut from verification or handling until that end. New arrivals, screen changes and
 * hidden popups also call CheckMessages.
 */
#include <algorithm>
#include <cctype>
#include <exception>

#include "accounts/NotificationManager.h"
#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "data/CurrencyMap.h"
#include "data/EnumNames.h"
#include "data/GameData.h"
#include "data/JsonRecord.h"
#include "json/JsonText.h"
#include "data/UserFullData.h"
#include "device/PushMessaging.h"
#include "device/SaveGameStore.h"
#include "device/Services.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "game/GameManager.h"
#include "toolkit/PopupQueue.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIScreen.h"

// True while a message is being verified or its popup handled. CheckMessages and
// TryGetMessageByType return at once in that time, so whatever sets it must lead to a place that
// clears it.
bool NotificationManager::_processingMessage = false;
// Runs from oldest to newest, except that a Rewarded message at the end keeps its place when
// another kind arrives. The searches for a popup message go from the back.
std::vector<NotificationManager::MessagePtr> NotificationManager::_messagePool;
// The JSON text last written for each message, with the status it was made from. The key is a bare
// address, so an entry must go when its message leaves the pool: a later message could be
// allocated at the same address and inherit the old text.
std::map<const MessageData*, NotificationManager::StoredMessage> NotificationManager::_storedMessages;
// While true, SavePool writes nothing and only notes the request in _saveWanted.
bool NotificationManager::_savesHeld = false;
bool NotificationManager::_saveWanted = false;
// Raised for each message registered, those loaded from the store included, and also for chat
// messages during a session, which never enter the pool.
engine::Event<NotificationManager::MessagePtr> NotificationManager::OnMessageReceived;

namespace {
using MessageType = MessageData::MessageType;
using MessageStatus = MessageData::MessageStatus;

engine::StaticReset poolReset{[] {
    NotificationManager::OnMessageReceived.Clear();
    NotificationManager::ResetPool();
}};

// One delegate for every pooled message, so that it can be removed again.
const engine::Delegate<MessageData*>& StatusHandler() {
    static const engine::Delegate<MessageData*> handler(&NotificationManager::MessageStatusChanged);
    return handler;
}

std::string KindName(MessageType kind) {
    return std::string(EnumName(kind));
}

// "friend_signup", "FRIEND_SIGNUP" and "friendsignup" all name FriendSignup.
std::optional<MessageType> ParseKind(std::string_view trimmed) {
    // The caller has already removed the underscores, so only letter case is ignored here. The
    // lengths are compared first because std::equal reads as many characters from trimmed as name
    // has.
    for (const auto& [kind, name] : EnumNames<MessageType>::kEntries) {
        if (name.size() == trimmed.size() &&
            std::equal(name.begin(), name.end(), trimmed.begin(), [](char a, char b) {
                // std::tolower is undefined for negative values other than EOF, and a plain char
                // may be negative, hence the cast to unsigned char.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return kind;
    }
    return std::nullopt;
}

bool IsRewardKind(MessageType kind) {
    return kind == MessageType::Rewarded || kind == MessageType::NewConnectionRewarded ||
           kind == MessageType::DailyChallengeCompleted || kind == MessageType::TournamentRewarded;
}

std::string PayloadText(JsonNode payload, const char* key) {
    JsonNode value = payload.Find(key);
    return value.is_string() ? std::string(value.String()) : std::string();
}
}  // namespace

// True only if all bits of kind are set in mask. With mask 6, kind 2 gives 6 & 2 = 2 and is
// contained; kind 3 gives 6 & 3 = 2, not 3, and is not. A kind of 0 would be contained in any
// mask.
bool NotificationManager::MaskContains(MessageType mask, MessageType kind) {
    const auto m = static_cast<std::int32_t>(mask);
    const auto k = static_cast<std::int32_t>(kind);
    return (m & k) == k;
}

void NotificationManager::Start() {
    GlobalUIManager::OnScreenChange +=
        engine::Delegate<UIScreen*>::Bind(this, &NotificationManager::ScreenChanged);
    toolkit::UIPopup::OnPopupAction +=
        engine::Delegate<toolkit::UIPopup*, toolkit::UIPopup::Action>::Bind(
            this, &NotificationManager::QueuedPopupHidden);
    DeleteNotifications();
    LoadPool();
}

// Mirrors the two subscriptions in Start, with the same object and methods, so a handler added
// there needs its removal here. The delegates hold this instance, so they have to be taken off
// before it goes away.
void NotificationManager::UnsubscribeUiChanges() {
    GlobalUIManager::OnScreenChange -=
        engine::Delegate<UIScreen*>::Bind(this, &NotificationManager::ScreenChanged);
    toolkit::UIPopup::OnPopupAction -=
        engine::Delegate<toolkit::UIPopup*, toolkit::UIPopup::Action>::Bind(
            this, &NotificationManager::QueuedPopupHidden);
}

// Gives waiting messages another chance once the queue's current popup is hidden. Other actions, a
// null popup and popups that aren't the queue's current one are ignored.
void NotificationManager::QueuedPopupHidden(toolkit::UIPopup* popup,
                                            toolkit::UIPopup::Action action) {
    if (action != toolkit::UIPopup::Action::Hidden || popup == nullptr ||
        toolkit::PopupQueue::Instance().current() != popup)
        return;
    // The same gate as a message's arrival; a popup next in the queue still
    // shows first, and the message's popup queues behind it.
    if (AppManager::UserSessionIsRunning && GlobalUIManager::CanShowNotificationPopup())
        CheckMessages();
}

void NotificationManager::LoadPool() {
    _messagePool.clear();
    _storedMessages.clear();
    auto& store = device::Services::Get<device::SaveGameStore>();
    std::optional<std::string> stored = store.Load(MESSAGES_POOL_SAVE_PATH);
    if (stored) {
        try {
            // If parsing throws, the assignment doesn't happen and the pool stays empty, as
            // cleared above.
            _messagePool = JsonRecord::ParseArray<MessageData>(*stored);
        } catch (const std::exception& error) {
            // An unreadable list stays on disk until the next write replaces it.
            engine::Debug::LogError(std::string("Notification Manager :: Stored messages "
                                                "couldn't be read: ") +
                                    error.what());
        }
        DebugLog("Messages pool count on Start: " + std::to_string(_messagePool.size()));
    }
    // A copy is walked because RegisterMessage may show a message and mark it used at once, which
    // erases it from _messagePool and would invalidate the loop's iterators.
    const std::vector<MessagePtr> loaded = _messagePool;
    try {
        for (const MessagePtr& message : loaded) {
            DebugLog("Stored message: " + KindName(message->Type) + ", " + message->JsonStringData);
            // The messages are in the pool already, so only the status handler and the arrival
            // event are needed, not another insertion and save.
            RegisterMessage(message);
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("Exception. Target: LoadPool, Msg: ") + error.what());
    }
}

// Writes the whole pool but serializes only messages that are new or whose status changed; the
// others reuse their cached text. A change to any other field doesn't refresh that text, so the
// fields have to be filled in before a message is first saved.
void NotificationManager::SavePool() {
    if (_savesHeld) {
        _saveWanted = true;
        return;
    }
    // Entries are forgotten as their messages leave the pool; more entries
    // than messages would mean one was missed, and a stale text must never
    // be written.
    if (_storedMessages.size() > _messagePool.size())
        _storedMessages.clear();
    // The same text as the whole list written as one array: entries joined by
    // commas, no spaces, so files of either way read the same.
    std::string list = "[";
    for (const MessagePtr& message : _messagePool) {
        // For a message not seen before, operator[] creates an entry with empty text, which the
        // next test takes as a sign to serialize.
        StoredMessage& entry = _storedMessages[message.get()];
        if (entry.text.empty() || entry.status != message->Status())
            entry = {message->Status(), JsonRecord::ToJson(*message).dump()};
        // The list starts as "[" with size 1, so the first entry gets no comma. Entries a and b
        // give "[a,b]", and an empty pool gives "[]".
        if (list.size() > 1)
            list += ',';
        list += entry.text;
    }
    list += ']';
    auto& store = device::Services::Get<device::SaveGameStore>();
    // A failed write is only logged. The pool in memory is unchanged, and the next save writes the
    // full list again.
    if (!store.Save(MESSAGES_POOL_SAVE_PATH, list))
        engine::Debug::LogError("Notification Manager :: Couldn't store the messages: " +
                                store.lastError());
}

// Turns the "extra" text of a push into a message. Data without "extra" and repeated texts are
// passed over with a log line, and the exceptions thrown on malformed data are caught at the end,
// so they don't reach the caller.
void NotificationManager::OnRemoteNotificationOpened(device::PushNotification notification) {
    DebugLog(std::string("OnRemoteNotificationOpened. Is app in foreground: ") +
             (notification.appInForeground ? "True" : "False"));
    try {
        auto extra = notification.data.find("extra");
        if (extra == notification.data.end()) {
            DebugLog("The notification carries no \"extra\"; it is not ours");
            return;
        }
        const std::string& text = extra->second;
        if (std::find(cachedReceivedNotification.begin(), cachedReceivedNotification.end(), text) !=
            cachedReceivedNotification.end()) {
            DebugLog("Notification with the same <extra> already been received! Returning...");
            return;
        }
        // Remembered before parsing, so a text that turns out to be unreadable isn't tried a
        // second time either.
        cachedReceivedNotification.push_back(text);
        for (const auto& [key, value] : notification.data)
            DebugLog("Key: " + key + ", value: " + value);
        const JsonDocument document = JsonText::Parse(text);
        const JsonNode payload = document.Root();
        if (!payload.is_object())
            throw std::runtime_error("The notification data is not a JSON object");
        const JsonNode type = payload.Find("type");
        if (!type.is_string())
            throw std::runtime_error("The notification data has no \"type\"");
        std::string read(type.String());
        std::string trimmed = read;
        // The original spelling stays in read for the log. For example, "friend_signup" becomes
        // "friendsignup", which ParseKind matches to FriendSignup regardless of case.
        std::erase(trimmed, '_');
        if (std::optional<MessageType> kind = ParseKind(trimmed))
            ProcessPushMessage(*kind, text, payload);
        else
            DebugLog("Message type value couldn't be parsed! Original value: " + read +
                     ", trimmed value: " + trimmed);
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Notification Manager :: ") + error.what());
    }
}

// Decides by kind whether a message is pooled, acted on at once or dropped. A kind that has no
// branch of its own and isn't in PopupMessages is dropped without a log line.
void NotificationManager::ProcessPushMessage(MessageType kind, const std::string& text,
                                             JsonNode payload) {
    auto message = std::make_shared<MessageData>();
    message->Type = kind;
    message->JsonStringData = text;
    // A pooled message may outlive the session it arrived in.
    if (const auto& player = UserManager::PlayerData(); player && player->user)
        message->PlayerId = player->user->id;
    if (kind == MessageType::ProfileChanged) {
        // Outside a session the change is kept as a pooled message; during one the user is
        // requested directly and nothing is stored.
        if (!AppManager::UserSessionIsRunning) {
            AddAndTryProcessMessage(message);
            return;
        }
        const std::string userId = PayloadText(payload, "user_id");
        DebugLog("User data by ID: " + userId + " has changed.");
        UserManager::GetUser(userId, true);
    } else if (IsRewardKind(kind)) {
        JsonReadContext context;
        CurrencyMap map = CurrencyMap::ReadDifferenceList(payload.Find("rewards"), context);
        // A reward without a valid currency difference is refused before it reaches the pool, so
        // neither a popup nor a currency change follows from it.
        if (!VirtualGoodsManager::IsCurrencyDiffValid(map)) {
            engine::Debug::LogError("Notification Manager :: " + KindName(kind) +
                                    " message without any rewarded currency above zero: dropped");
            return;
        }
        AddAndTryProcessMessage(message);
        // Runs on arrival only. A stored reward loaded at the next start comes in through
        // RegisterMessage, so it doesn't repeat this call.
        VirtualGoodsManager::AddOrRemoveCurrency(std::move(map));
    } else if (kind == MessageType::ChatMessageReceived) {
        // During a session the listeners get the chat message and nothing is saved; otherwise it
        // is pooled until it is marked used, for example by RemoveChatMessages.
        if (AppManager::UserSessionIsRunning)
            OnMessageReceived(message);
        else
            AddAndTryProcessMessage(message);
    } else if (MaskContains(PopupMessages, kind)) {
        AddAndTryProcessMessage(message);
    }
}

// Keeps a Rewarded message at the end, where the search from the back meets it first. A pool of
// [A, Rewarded] that receives C becomes [A, C, Rewarded], while a second Rewarded goes behind the
// first.
void NotificationManager::AddAndTryProcessMessage(MessagePtr message) {
    const bool lastIsRewarded =
        !_messagePool.empty() && _messagePool.back()->Type == MessageType::Rewarded;
    if (message->Type != MessageType::Rewarded && lastIsRewarded)
        _messagePool.insert(_messagePool.end() - 1, message);
    else
        _messagePool.push_back(message);
    // Saved before registering, because registering can show the message straight away, and it
    // should already be on disk then.
    SavePool();
    RegisterMessage(std::move(message));
}

void NotificationManager::RegisterMessage(MessagePtr message) {
    // Attached before the event is raised, so that a listener who marks the message used at once
    // still gets it removed from the pool.
    message->OnStatusChange += StatusHandler();
    OnMessageReceived(message);
    DebugLog("Registering new message by type: " + KindName(message->Type));
    if (AppManager::UserSessionIsRunning && GlobalUIManager::CanShowNotificationPopup())
        CheckMessages();
}

// Takes a used message out of the pool and saves the rest. Other changes, such as to Pending,
// write nothing by themselves; the next SavePool notices the new status and renews the text.
void NotificationManager::MessageStatusChanged(MessageData* message) {
    if (message->Status() != MessageStatus::Used)
        return;
    DebugLog("Pool count before removal: " + std::to_string(_messagePool.size()));
    message->OnStatusChange -= StatusHandler();
    std::erase_if(_messagePool,
                  [message](const MessagePtr& pooled) { return pooled.get() == message; });
    // Erasing from the pool may have dropped a reference to the message, but here the pointer
    // serves only as a key and isn't dereferenced.
    _storedMessages.erase(message);
    SavePool();
}

void NotificationManager::ScreenChanged(UIScreen* screen) {
    if (screen && screen->IsConcurrentWithNotificationsPopups)
        CheckMessages();
}

// Goes from newest to oldest and takes the first message whose kind suits the present screen.
// Unsuitable ones are skipped but stay in the pool for a later check.
NotificationManager::MessagePtr NotificationManager::TryGetSuitablePopupMessage() {
    for (auto it = _messagePool.rbegin(); it != _messagePool.rend(); ++it) {
        if (GlobalUIManager::IsNotificationPopupSuitable((*it)->Type))
            return *it;
    }
    return nullptr;
}

// Starts at most one message and returns true if this call sent one to verification or to its
// handler. After dropping a message it returns false, although the check made inside
// MarkMessageUsed may already have started another.
bool NotificationManager::CheckMessages() {
    if (_processingMessage)
        return false;
    MessagePtr message = TryGetSuitablePopupMessage();
    if (!message)
        return false;
    if (message->Status() == MessageStatus::Used) {
        // Set Used without its event: take it out the ordinary way.
        message->ChangeStatus(MessageStatus::Received);
        // Going back to Received first makes Used a fresh change, so MessageStatusChanged removes
        // the message. If it stayed in the pool, the check that follows would find the same one
        // again.
        MarkMessageUsed(message, true);
        return false;
    }
    if (!MaskContains(GameMessagesToVerify, message->Type)) {
        PreProcessMessage(message);
        return true;
    }
    // Starts as false so that a message whose game can't be read counts as outdated and is dropped
    // below, instead of blocking the pool.
    bool actual = false;
    try {
        actual = GameManager::IsPushMessageGameDataActual(message->Data());
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Notification Manager :: Game message unreadable: ") +
                                error.what());
    }
    if (!actual) {
        MarkMessageUsed(message, true);
        return false;
    }
    VerifyGameMessage(message);
    return true;
}

// Asks the server for the game named in the message and lets GameVerified compare the two. The
// gate is shut before the request goes out, so no other message starts while the answer is
// awaited.
void NotificationManager::VerifyGameMessage(MessagePtr message) {
    _processingMessage = true;
    std::shared_ptr<GameData> payloadGame = GameData::ParseFromGameJson(message->Data().at("game"));
    GameManager::GetGame(payloadGame->id, true, [message, payloadGame](InternalResponse answer) {
        GameVerified(message, payloadGame, answer);
    });
}

void NotificationManager::GameVerified(MessagePtr message,
                                       const std::shared_ptr<GameData>& payloadGame,
                                       const InternalResponse& answer) {
    DebugLog("Game verification result: " + std::string(ToString(answer.Result)) +
             ", has network connection issue? " + (answer.HasConnectionError() ? "True" : "False"));
    // The gate opens before the answer is looked at, because the retry below works through
    // CheckMessages, which refuses while the flag is set. PreProcessMessage shuts it again if the
    // message goes on.
    _processingMessage = false;
    if (answer.Result == InternalResponse::InternalResult::Completed) {
        auto serverGame = std::any_cast<std::shared_ptr<GameData>>(answer.Data);
        DebugLog("API game data: " + serverGame->ToString());
        // The popup is shown only if the game's status in the message still agrees with the
        // server's; otherwise the game has moved on and the message is used up.
        if (GameManager::CompareGamesStatus(*payloadGame, *serverGame)) {
            PreProcessMessage(message);
        } else {
            DebugLog(
                "<color=orange>Notification game data status differ from actual. Skip this "
                "message!</color>");
            MarkMessageUsed(message, true);
        }
        return;
    }
    // The message keeps its status and its place in the pool, so trying again is simply a new
    // check, which may pick a newer message if one has arrived meanwhile.
    if (answer.HasConnectionError()) {
        if (GlobalUIManager* ui = GlobalUIManager::Instance()) {
            ui->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); }, [] { CheckMessages(); });
        }
        return;
    }
    // Any other failure gives the message up, so that it can't hold back those behind it.
    MarkMessageUsed(message, true);
}

void NotificationManager::PreProcessMessage(MessagePtr message) {
    DebugLog("PreProcessMessage. Message type: " + KindName(message->Type));
    message->ChangeStatus(MessageStatus::Pending);
    // Set before the handler runs, since a handler may end the message at once and clear the flag.
    // Setting it afterwards would leave the gate shut with nothing in progress.
    _processingMessage = true;
    try {
        switch (message->Type) {
            case MessageType::Challenged:
                ProcessChallengedMessage(message);
                break;
            case MessageType::Fighting:
                ProcessFightingMessage(message);
                break;
            case MessageType::Forfeited:
                ProcessOpponentForfeitedMessage(message);
                break;
            case MessageType::Declined:
                ProcessOpponentDeclinedMessage(message);
                break;
            case MessageType::Nudged:
                ProcessNudgedMessage(message);
                break;
            case MessageType::FriendSignup:
                ProcessFriendSignupMessage(message);
                break;
            case MessageType::Rewarded:
                ProcessRewardedMessage(message);
                break;
            case MessageType::NewConnectionRewarded:
                ProcessNewConnectionRewardedMessage(message);
                break;
            case MessageType::DailyChallengeCompleted:
                ProcessDailyChallengeCompletedMessage(message);
                break;
            case MessageType::TournamentRewarded:
                ProcessTournamentCompletedMessage(message);
                break;
            default:
                // A kind without a handler is used up here; left in the pool, it could be picked
                // again by later checks.
                MarkMessageUsed(message, true);
                DebugLog("This message can't be processed. Type " + KindName(message->Type) +
                         " is not supported");
        }
    } catch (const std::exception& error) {
        // The handler may have failed before it set up any way to end the message, so it is ended
        // here, which clears the flag and moves on to the next one.
        MarkMessageUsed(message, true);
        engine::Debug::LogError(
            "Notification Manager :: Couldn't process message: " + message->ToString() +
            ". Error: " + error.what() + ", source: " + KindName(message->Type) + " handler");
    }
}

// The order matters: the status change removes the message from the pool and saves, then the gate
// opens, and only then can CheckMessages find the next one. Taking the pointer by value keeps the
// message alive when the pool drops its own. Callers pass false when they have just opened a
// screen that a popup shouldn't cover.
void NotificationManager::MarkMessageUsed(MessagePtr message, bool checkNext) {
    DebugLog("MarkMessageUsed. Data: " + message->ToString() + ", check next message? " +
             (checkNext ? "True" : "False"));
    message->ChangeStatus(MessageStatus::Used);
    _processingMessage = false;
    if (checkNext)
        CheckMessages();
}

// Returns matches in pool order, first to last, and leaves them in the pool. Unlike
// TryGetMessageByType, it also answers while a message is being processed.
std::vector<NotificationManager::MessagePtr> NotificationManager::TryGetAllMessageByType(
    MessageType mask) {
    std::vector<MessagePtr> found;
    for (const MessagePtr& message : _messagePool) {
        if (MaskContains(mask, message->Type))
            found.push_back(message);
    }
    return found;
}

// Null can mean that a message is being processed, not just that none matches, so callers can't
// take it as proof that the pool holds no such kind.
NotificationManager::MessagePtr NotificationManager::TryGetMessageByType(MessageType mask) {
    DebugLog("TryGetMessageByType: " + std::to_string(static_cast<int>(mask)) +
             ". _processingMessage: " + (_processingMessage ? "True" : "False") +
             ", pool count: " + std::to_string(_messagePool.size()));
    if (_processingMessage)
        return nullptr;
    for (auto it = _messagePool.rbegin(); it != _messagePool.rend(); ++it) {
        if (MaskContains(mask, (*it)->Type))
            return *it;
    }
    return nullptr;
}

// Marks the first message found for the game, searching from the front, and stops there; further
// messages about the same game stay. True means that one was removed.
bool NotificationManager::TryRemoveGameNotification(const std::shared_ptr<GameData>& game) {
    if (!game)
        return false;
    const std::vector<MessagePtr> pool = _messagePool;
    for (const MessagePtr& message : pool) {
        if (!MaskContains(GameMessages, message->Type))
            continue;
        std::shared_ptr<GameData> pushed;
        try {
            pushed = GameData::ParseFromPushJson(message->Data());
        } catch (const std::exception&) {
            continue;  // an unreadable game is no game of ours
        }
        if (pushed && pushed->id == game->id) {
            DebugLog("TryRemoveGameNotification > Found notification for current game id: " +
                     game->id + ". Set used!");
            // Changed directly and not through MarkMessageUsed, so the gate stays as it is and no
            // next popup is started.
            message->ChangeStatus(MessageStatus::Used);
            return true;
        }
    }
    return false;
}

void NotificationManager::RemoveChatMessages() {
    const std::vector<MessagePtr> pool = _messagePool;
    {
        // Every chat message taken out, then the pool stored once.
        struct HeldSaves {
            // With three chat messages, three removals each ask for a save, but they only set
            // _saveWanted and a single write follows. With none, nothing is written. The
            // destructor lifts the hold at the end of the block even on an exception, and before
            // the save below, which would otherwise be held too.
            HeldSaves() { _savesHeld = true, _saveWanted = false; }
            ~HeldSaves() { _savesHeld = false; }
        } held;
        // Walks the copy, because each change to Used erases the message from _messagePool.
        for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
            if ((*it)->Type == MessageType::ChatMessageReceived)
                (*it)->ChangeStatus(MessageStatus::Used);
        }
    }
    if (_saveWanted)
        SavePool();
}

void NotificationManager::RemoveMessagesPool() {
    for (const MessagePtr& message : _messagePool) {
        // The handler comes off first. Otherwise the change to Used would erase from the pool in
        // the middle of this loop and save the list once per message.
        message->OnStatusChange -= StatusHandler();
        message->ChangeStatus(MessageStatus::Used);
    }
    _messagePool.clear();
    _storedMessages.clear();
    device::Services::Get<device::SaveGameStore>().Delete(MESSAGES_POOL_SAVE_PATH);
}

// Takes the last message of whatever kind, without removing it and without regard to
// _processingMessage or the current screen.
NotificationManager::MessagePtr NotificationManager::TryGetLastMessage() {
    if (_messagePool.empty())
        return nullptr;
    const MessagePtr& last = _messagePool.back();
    DebugLog("Returning message. Pool count: " + std::to_string(_messagePool.size()) +
             ", Message Type: " + KindName(last->Type) + ", Data: " + last->JsonStringData);
    return last;
}

// The last message of a kind in PopupMessages, passing over others such as chat messages pooled
// outside a session, unless the mask includes them. It stays in the pool.
NotificationManager::MessagePtr NotificationManager::TryGetLastPopupMessage() {
    for (auto it = _messagePool.rbegin(); it != _messagePool.rend(); ++it) {
        if (!MaskContains(PopupMessages, (*it)->Type))
            continue;
        DebugLog("Returning message. Pool count: " + std::to_string(_messagePool.size()) +
                 ", Message Type: " + KindName((*it)->Type) + ", Data: " + (*it)->JsonStringData);
        return *it;
    }
    return nullptr;
}

// Clears the state in memory only. Unlike RemoveMessagesPool, it changes no status and leaves the
// stored list in place for the next LoadPool.
void NotificationManager::ResetPool() {
    _messagePool.clear();
    _storedMessages.clear();
    _savesHeld = false;
    _saveWanted = false;
    _processingMessage = false;
}
