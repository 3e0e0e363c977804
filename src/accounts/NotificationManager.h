#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/MessageData.h"
#include "device/ConsentStatus.h"
#include "engine/Event.h"
#include "toolkit/UIPopup.h"

class ChallengePopup;
class BaseUserData;
class GameData;
class UIScreen;
class UserFullData;
struct InternalResponse;
namespace device {
struct PushNotification;
}

// The phone's push channel: brings the push module up once the back-end is
// ready and consent is granted, registers the push token with the server once
// per signed-in period, publishes whether the phone allows notifications, and
// keeps the pool of pushed messages, taking up one at a time when the
// current screen accepts it.
class NotificationManager : public Singleton<NotificationManager> {
public:
    using MessageType = MessageData::MessageType;
    using MessagePtr = std::shared_ptr<MessageData>;

    enum class DevicePushServiceStatus { None = 0, Denied = 1, Granted = 2 };

    static constexpr const char* PUSH_STATUS_KEY = "push_status";
    static constexpr const char* CACHED_TOKEN_SAVE_PATH = "FCM_push_token.key";
    static constexpr const char* MESSAGES_POOL_SAVE_PATH = "messages/data";
    // Attempts to register one token per trigger (sign-in or token event).
    static constexpr int kRegistrationAttempts = 3;

    static constexpr MessageType GameMessages = static_cast<MessageType>(542);
    static constexpr MessageType GameMessagesToVerify = static_cast<MessageType>(518);
    static constexpr MessageType PopupMessages = static_cast<MessageType>(734);
    static bool MaskContains(MessageType mask, MessageType kind);

    // ---- Registration and device status ----
    static std::string LastCachedPushToken();
    static void set_LastCachedPushToken(const std::string& token);
    static std::string PushToken() { return LastCachedPushToken(); }
    static bool IsDevicePushEnabled();
    static bool PushWasRequested() { return true; }
    static DevicePushServiceStatus GetPushStatus() { return DevicePushServiceStatus::Granted; }
    static void RequestPushNotificationServiceAccess();
    static void SetPushStatus(DevicePushServiceStatus serviceStatus);
    static void TryRegisterPushToken();
    static void DeleteNotifications();
    static bool PushTokenIsRegistered() { return _pushTokenIsRegistered; }
    // Back to the state of a fresh run (every new world).
    static void ResetRegistration();
    void Init();
    void UserAuthChanged(std::shared_ptr<UserFullData> data, bool logged);
    void OnPushTokenReceived(std::string token);

    static engine::Event<bool> OnPushNotificationStateChange;

    // ---- Message pool ----
    void OnRemoteNotificationOpened(device::PushNotification notification);
    static void ProcessPushMessage(MessageType kind, const std::string& text, JsonNode payload);
    static void AddAndTryProcessMessage(MessagePtr message);
    static void RegisterMessage(MessagePtr message);
    static void MessageStatusChanged(MessageData* message);
    void ScreenChanged(UIScreen* screen);
    static bool CheckMessages();
    static MessagePtr TryGetSuitablePopupMessage();
    static void PreProcessMessage(MessagePtr message);
    static void MarkMessageUsed(MessagePtr message, bool checkNext);
    // Empty while the pool is empty.
    static std::vector<MessagePtr> TryGetAllMessageByType(MessageType mask);
    static MessagePtr TryGetMessageByType(MessageType mask);
    static bool TryRemoveGameNotification(const std::shared_ptr<GameData>& game);
    static void RemoveChatMessages();
    static bool IsProcessingMessage() { return _processingMessage; }
    static void RemoveMessagesPool();
    static MessagePtr TryGetLastMessage();
    static MessagePtr TryGetLastPopupMessage();
    // The pool, oldest first.
    static const std::vector<MessagePtr>& MessagePool() { return _messagePool; }
    // Back to the state of a fresh run (every new world).
    static void ResetPool();

    static engine::Event<MessagePtr> OnMessageReceived;

    // Handlers of the message kinds; each ends with MarkMessageUsed once its
    // popup is done.
    static void ProcessChallengedMessage(MessagePtr message);
    static void ProcessFightingMessage(MessagePtr message);
    static void ProcessOpponentForfeitedMessage(MessagePtr message);
    static void ProcessOpponentDeclinedMessage(MessagePtr message);
    static void ProcessNudgedMessage(MessagePtr message);
    static void ProcessFriendSignupMessage(MessagePtr message);
    static void ProcessRewardedMessage(MessagePtr message);
    static void ProcessNewConnectionRewardedMessage(MessagePtr message);
    static void ProcessDailyChallengeCompletedMessage(MessagePtr message);
    static void ProcessTournamentCompletedMessage(MessagePtr message);

    // The player's choices in the game message popups; the popup may be null.
    static void AcceptAndPlayChallenge(ChallengePopup* popup, MessagePtr message,
                                       std::shared_ptr<GameData> game);
    static void DeclineChallenge(ChallengePopup* popup, MessagePtr message,
                                 std::shared_ptr<GameData> game);
    static void FightNow(ChallengePopup* popup, MessagePtr message, std::shared_ptr<GameData> game);
    static void PlayChallenge(ChallengePopup* popup, MessagePtr message,
                              std::shared_ptr<GameData> game);

    static void DebugLog(std::string_view text);

    // Scene value.
    bool _debug = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    void ConsentChanged(device::ConsentStatus status);
    void LocalNotificationOpened(std::string actionId, bool appInForeground);
    void UnsubscribeUiChanges();
    // A queued popup kept the pool waiting: once it has hidden, what came
    // meanwhile is taken up, as on a screen change.
    void QueuedPopupHidden(toolkit::UIPopup* popup, toolkit::UIPopup::Action action);
    static void TryRegisterPushToken(int attemptsLeft);
    static void LoadPool();
    static void SavePool();
    static void VerifyGameMessage(MessagePtr message);
    static void GameVerified(MessagePtr message, const std::shared_ptr<GameData>& payloadGame,
                             const InternalResponse& answer);
    // The game a game message carries, filed; none (and the message finished)
    // when the payload has no game or the game is not initialised.
    static std::shared_ptr<GameData> FileMessageGame(const MessagePtr& message);
    // The play action of the friend popups: the friend becomes the opponent and
    // the friend screen opens; the next message waits for that screen.
    static void PlayWithFriend(const MessagePtr& message, std::shared_ptr<BaseUserData> friendUser);

    static bool _pushTokenIsRegistered;
    static bool _pushWasActive;
    static bool _registrationInFlight;
    // Counts sign-outs, so that an answer can tell whether its account is
    // still the one signed in.
    static int _signedInPeriod;
    static bool _processingMessage;
    static std::vector<MessagePtr> _messagePool;
    // What each pooled message was last stored as, and with which status: a
    // save writes the others as they were and serialises only what changed.
    struct StoredMessage {
        MessageData::MessageStatus status;
        std::string text;
    };
    static std::map<const MessageData*, StoredMessage> _storedMessages;
    // While several messages are taken out together, one save follows them.
    static bool _savesHeld;
    static bool _saveWanted;
    std::vector<std::string> cachedReceivedNotification;
};
