#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "api/InternalResponse.h"
#include "data/ChatConversationData.h"
#include "data/ChatData.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIScreen.h"

class BaseUserData;
class ChatConnectionsScrollAdapter;
class ChatScrollAdapter;
class ConversationsScrollAdapter;
class UserUIItem;
namespace engine {
class GameObject;
}
namespace toolkit {
class InputField;
class RectTransform;
class UIView;
}  // namespace toolkit

// The player's chat: four sub-views that replace each other (no chat yet,
// the conversations, the connections to start a chat with, one open chat
// with its input and the actions send, play and block). All data comes from
// the chat manager; while shown, the three lists follow its events.
class ChatScreen : public UIScreen {
public:
    enum class ScreenState {
        Undefined = 0,
        NoChat = 1,
        Conversations = 2,
        Connections = 3,
        Chat = 4
    };
    using ConversationPtr = std::shared_ptr<ChatConversationData>;
    using UserPtr = std::shared_ptr<BaseUserData>;

    // A sound of one of the sound databases.
    struct Sound {
        std::string database;
        std::string name;
    };

    static constexpr double kStateChangeDelay = 0.3;
    static constexpr double kScrollToLastTime = 0.3;

    // The chat over the other screens, without the navigation bar.
    static bool ShowAsPopup() { return _showAsPopup; }
    static void set_ShowAsPopup(bool value);
    static ChatScreen* instance() { return _instance.get(); }

    ScreenState state() const { return _state; }

    // Bound to the screen's buttons.
    void Back();
    void ShowConnections();
    void SendMessage();
    void Play();
    void TryBlockUser();
    void DeleteConversations();

    // Row callbacks.
    void ShowChat(ConversationPtr conversation);
    void ShowChat(UserPtr user);

    // Scene values.
    engine::Ref<engine::GameObject> _noConnectionsContainer;
    engine::Ref<UserUIItem> _activeChatUserUiItem;
    engine::Ref<toolkit::InputField> _messageInput;
    engine::Ref<ChatConnectionsScrollAdapter> _connectionsScrollAdapter;
    engine::Ref<ConversationsScrollAdapter> _conversationsScrollAdapter;
    engine::Ref<ChatScrollAdapter> _chatScrollAdapter;
    engine::Ref<toolkit::UIView> _noConversationsContainerUiView;
    engine::Ref<toolkit::UIView> _connectionsContainerUiView;
    engine::Ref<toolkit::UIView> _conversationsContainerUiView;
    engine::Ref<toolkit::UIView> _chatContainerUiView;
    Sound _sentMessage;
    Sound _receivedMessageAudio;

    // The caret area of the input field, named so in the field's children.
    static constexpr const char* CARET_OBJECT_NAME = "Caret";

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    void ChangeState(ScreenState newState);
    engine::Routine ChangeStateRoutine(ScreenState newState);
    toolkit::UIView* ViewOf(ScreenState state) const;
    bool AnswerIsStale() const;
    void ShowConversations();
    void ConversationsLoaded(InternalResponse response);
    void ConnectionsLoaded(InternalResponse response);
    // Each answer names the user whose chat it is for; one for a chat that
    // is no longer open changes nothing on screen.
    void ChatMessagesLoaded(const std::string& userId, InternalResponse response);
    void MessageSent(const std::string& userId, InternalResponse response);
    bool IsOpenChat(const std::string& userId) const;
    void BlockUser();
    void BlockAnswered(InternalResponse response);
    std::string SelectedUserId() const;

    void AddChatListeners();
    void RemoveChatListeners();
    void ConversationOrderChanged(int from, int to);
    void NewConversationAdded(ConversationPtr conversation);
    void ConversationRemoved(ConversationPtr conversation);
    void NewMessageAdded(std::string userId, std::shared_ptr<ChatData> chat);
    void ChatScrollContentUpdated(int before, int after);
    void ChatScrollResized();

    void UpdateInputCaret();
    void UpdateChatScrollContent();
    void InputChanged(const std::string& text);
    void InputEditEnded(const std::string& text);
    void InputSelected(const std::string& text);
    void InputDeselected(const std::string& text);
    void PlaySound(const Sound& sound) const;

    ScreenState _state = ScreenState::Undefined;
    bool _sendingMessage = false;
    bool _forceUpdateConversations = false;
    std::map<ScreenState, engine::Ref<toolkit::UIView>> _screens;
    engine::Ref<toolkit::RectTransform> _inputCaret;
    bool _listening = false;
    bool _hiding = false;

    static engine::Ref<ChatScreen> _instance;
    static bool _showAsPopup;
};
