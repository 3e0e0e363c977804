/*
 * Builds the chat screen's object tree in code and hands the parts that change at run time to the
 * ChatScreen component. BuildChatScreen makes the root with its view and that component, then runs
 * four builders, which each add one sub-view, bind its buttons to ChatScreen handlers and store
 * its view, list or input in the screen's fields. The lists are given functions that build a row,
 * not finished rows, so the look of a row is set here and its making is left to the adapter.
 * Names, messages and times start as empty labels.
 */
#include "ChatScreenScene.h"

#include <string>

#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "social/ChatConnectionsScrollAdapter.h"
#include "social/ChatConversationUIItem.h"
#include "social/ChatMessageUIItem.h"
#include "social/ChatScreen.h"
#include "social/ChatScrollAdapter.h"
#include "social/ConversationsScrollAdapter.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "toolkit/ViewAnimation.h"
#include "ui/UserUIItem.h"

namespace {

// Used for the screen's own show and hide animations and for its sub-views alike, so one change
// keeps them in step.
constexpr float kFade = 0.25f;
constexpr engine::Color kBackground{0.07f, 0.1f, 0.22f, 1};
constexpr engine::Color kRowColour{0.14f, 0.2f, 0.4f, 1};
constexpr engine::Color kPlayerBubble{0.22f, 0.5f, 0.3f, 1};
constexpr engine::Color kOpponentBubble{0.25f, 0.3f, 0.5f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.7f, 0.16f, 1};
constexpr engine::Color kBlockColour{0.85f, 0.2f, 0.2f, 1};
constexpr engine::Color kBadgeColour{0.9f, 0.16f, 0.2f, 1};
// White at 15 percent opacity, so the screen's background shows through the field.
constexpr engine::Color kInputColour{1, 1, 1, 0.15f};
// Both the height a conversation or connection row is built with and the default item size given
// to those two lists; sharing the constant keeps the two equal.
constexpr float kRowHeight = 120;
// A starting height only: the fitter in MessageRow replaces it with the height the text needs.
constexpr float kMessageRowHeight = 96;
// Children of a row are placed at fixed offsets from its centre, so with 680 the edges lie at -340
// and 340. A change of this width calls for new offsets in the row builders too.
constexpr float kListWidth = 680;

// Texts as designed.
constexpr const char* kNoChatText = "No chats yet.\nStart one with a friend!";
constexpr const char* kNoConnectionsText = "No friend to start a new chat with.";
constexpr const char* kNewChat = "New chat";
constexpr const char* kBack = "Back";
constexpr const char* kSend = "Send";
constexpr const char* kPlay = "Play";
constexpr const char* kBlock = "Block";
constexpr const char* kDeleteAll = "Delete all";
constexpr const char* kPlaceholder = "Write a message...";

// A tappable box with a caption; the caller binds its click.
toolkit::UIButton* Button(const char* name, engine::GameObject* parent, engine::Vector2 size,
                          engine::Vector2 position, const char* caption,
                          engine::Color colour = kButtonColour) {
    return CaptionButton(name, parent, size, position, caption, colour);
}

// Target is deduced from the object and from the handler, and both must give the same class. A
// handler that Target merely inherits does not compile here, nor does one that takes arguments.
template <typename Target>
void Bind(toolkit::UIButton* button, Target* target, void (Target::*handler)()) {
    button->OnClick += engine::Delegate<>::Bind(target, handler);
}

// A view's way back, in the quiet style every screen's back takes.
void BackButton(engine::GameObject* view, ChatScreen* screen, engine::Vector2 size,
                engine::Vector2 position) {
    // The four sub-views share this one handler, so where Back leads is decided in
    // ChatScreen::Back and not by the button.
    toolkit::UIButton* back = Button("BackButton", view, size, position, kBack);
    theme::StyleButton(back, theme::ButtonStyle::Quiet);
    Bind(back, screen, &ChatScreen::Back);
}

// A name on one line, ending in an ellipsis when it does not fit.
toolkit::Text* NameLabel(const char* name, engine::GameObject* parent, engine::Vector2 size,
                         engine::Vector2 position, float fontSize) {
    toolkit::Text* label =
        Label(name, parent, size, position, "", fontSize, toolkit::TextAnchor::MiddleLeft);
    label->set_enableWordWrapping(false);
    label->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    return label;
}

// A row root as wide as its list, with a background that catches taps.
engine::GameObject* RowRoot(const char* name, engine::GameObject* parent, float height,
                            engine::Color colour) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    // A width delta of 0 adds nothing to the span of the anchors, so the row gets the full width
    // of its list when its anchors stretch across it.
    rt->set_sizeDelta({0, height});
    auto* background = rt->gameObject()->AddComponent<toolkit::Image>();
    background->set_color(colour);
    theme::Round(background, theme::corner::kMedium);
    return rt->gameObject();
}

// Given to the list as its row template. It builds an empty row and points the item's fields at
// the labels, so whoever fills the item needs no search by name.
engine::GameObject* ConversationRow(engine::GameObject* parent) {
    engine::GameObject* row = RowRoot("ConversationRow", parent, kRowHeight, kRowColour);
    auto* item = row->AddComponent<ChatConversationUIItem>();
    // Across the row the avatar covers -324 to -236, the name -210 to 170 and the time 190 to 330,
    // all within the row's edge at 340. Widening one of them means moving its neighbour.
    AvatarPicture(item, row, {88, 88}, {-280, 0});
    // Up to the time label at its right.
    item->nameLabel = NameLabel("Name", row, {380, 44}, {-20, 30}, 30);
    item->_lastMessageLabel =
        Label("LastMessage", row, {420, 40}, {0, -20}, "", 24, toolkit::TextAnchor::MiddleLeft);
    item->_lastMessageLabel->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    item->_lastMessageTimeLabel =
        Label("Age", row, {140, 36}, {260, 30}, "", 22, toolkit::TextAnchor::MiddleRight);
    // The count label is a child of the badge, so switching this one object off hides the red
    // circle and the number together.
    engine::GameObject* badge = Centered("Unread", row, {48, 48}, {290, -20})->gameObject();
    auto* badgeImage = badge->AddComponent<toolkit::Image>();
    badgeImage->set_color(kBadgeColour);
    theme::MakeCircle(badgeImage);
    item->_unreadMessages = badge;
    item->_unreadMessagesCounterLabel = Label("Count", badge, {48, 48}, {0, 0}, "", 24);
    item->CanAnimate = false;
    // The click handler keeps an engine::Ref and tests it before the call, so a click that finds
    // the item gone does nothing.
    const engine::Ref<ChatConversationUIItem> target(item);
    row->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->OpenChat();
    };
    return row;
}

// Keeps the frame and avatar place of a conversation row but shows a user, with the username on
// the second line. With no time label beside it, the name may run from -210 to 210.
engine::GameObject* ConnectionRow(engine::GameObject* parent) {
    engine::GameObject* row = RowRoot("ConnectionRow", parent, kRowHeight, kRowColour);
    auto* item = row->AddComponent<UserUIItem>();
    AvatarPicture(item, row, {88, 88}, {-280, 0});
    item->nameLabel = NameLabel("Name", row, {420, 44}, {0, 20}, 30);
    item->usernameLabel = NameLabel("Username", row, {420, 36}, {0, -24}, 24);
    item->CanAnimate = false;
    const engine::Ref<UserUIItem> target(item);
    row->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->UserSelected();
    };
    return row;
}

// A message row grows with its text: a column of the text and the time,
// sized by its fitter.
engine::GameObject* MessageRow(engine::GameObject* parent, bool player) {
    // One builder serves both sides of a chat: the flag picks the object name, the bubble colour
    // and, further down, the side the text is aligned to.
    engine::GameObject* row = RowRoot(player ? "PlayerMessage" : "OpponentMessage", parent,
                                      kMessageRowHeight, player ? kPlayerBubble : kOpponentBubble);
    auto* column = row->AddComponent<toolkit::VerticalLayoutGroup>();
    // The 24 on the left and on the right are the 48 taken off kListWidth for the labels below,
    // which leaves them 632 wide. Change the two together.
    column->set_padding({24, 24, 12, 12});
    column->set_spacing(4);
    column->set_childControlWidth(true);
    column->set_childControlHeight(true);
    column->set_childForceExpandWidth(true);
    // Spare height is not shared out between the text and the time, so the time stays right under
    // the message.
    column->set_childForceExpandHeight(false);
    auto* fitter = row->AddComponent<toolkit::ContentSizeFitter>();
    // Only the height is fitted; the width stays that of the list. A text 68 high and a time 24
    // high give 12 + 68 + 4 + 24 + 12 = 120.
    fitter->set_verticalFit(toolkit::ContentSizeFitter::FitMode::PreferredSize);
    auto* item = row->AddComponent<ChatMessageUIItem>();
    const auto anchor = player ? toolkit::TextAnchor::UpperRight : toolkit::TextAnchor::UpperLeft;
    item->_textLabel = Label("Text", row, {kListWidth - 48, 40}, {0, 0}, "", 28, anchor);
    // Wrapping is what turns a long message into more lines, and so into a taller preferred height
    // for the fitter to follow.
    item->_textLabel->set_enableWordWrapping(true);
    item->_timeLabel = Label("Time", row, {kListWidth - 48, 24}, {0, 0}, "", 20, anchor);
    return row;
}

// FadingView has to leave a UIView on the object, because the builders fetch it with GetComponent
// right after this call and store the result in the screen.
engine::GameObject* SubView(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    FadingView(go, "Chat", name, true, kFade);
    return go;
}

// The view for a player without conversations. Its button leads to the same ShowConnections as the
// one above the conversation list, so both ways into a new chat behave alike.
void BuildNoChatView(engine::GameObject* parent, ChatScreen* screen) {
    engine::GameObject* view = SubView("NoChat", parent);
    screen->_noConversationsContainerUiView = view->GetComponent<toolkit::UIView>();
    Label("Text", view, {640, 200}, {0, 100}, kNoChatText, 34);
    Bind(Button("NewChatButton", view, {280, 90}, {0, -120}, kNewChat), screen,
         &ChatScreen::ShowConnections);
    BackButton(view, screen, {180, 80}, {-240, 560});
}

// Places the buttons around a 900 high list: Back and New chat above it, Delete all below it in
// the same red as Block.
void BuildConversationsView(engine::GameObject* parent, ChatScreen* screen) {
    engine::GameObject* view = SubView("Conversations", parent);
    screen->_conversationsContainerUiView = view->GetComponent<toolkit::UIView>();
    BackButton(view, screen, {180, 80}, {-240, 560});
    Bind(Button("NewChatButton", view, {220, 80}, {220, 560}, kNewChat), screen,
         &ChatScreen::ShowConnections);
    Bind(Button("DeleteAllButton", view, {220, 70}, {0, -470}, kDeleteAll, kBlockColour), screen,
         &ChatScreen::DeleteConversations);
    toolkit::RectTransform* viewport = VerticalScrollView("List", view, {kListWidth, 900}, {0, 40});
    auto* list = viewport->gameObject()->AddComponent<ConversationsScrollAdapter>();
    // With 120 high rows and gaps of 8, seven whole rows fit in the viewport: 7 x 120 + 6 x 8 =
    // 888 of 900.
    list->params.defaultItemSize = kRowHeight;
    list->params.spacing = 8;
    // The function itself is stored; the adapter calls it with the parent to put the new row
    // under.
    list->_rowTemplate = ConversationRow;
    screen->_conversationsScrollAdapter = list;
}

// Lists the friends a new chat can be started with. The list and the text for having none are both
// built, and the screen holds a pointer to each.
void BuildConnectionsView(engine::GameObject* parent, ChatScreen* screen) {
    engine::GameObject* view = SubView("Connections", parent);
    screen->_connectionsContainerUiView = view->GetComponent<toolkit::UIView>();
    BackButton(view, screen, {180, 80}, {-240, 560});
    toolkit::RectTransform* viewport = VerticalScrollView("List", view, {kListWidth, 940}, {0, 10});
    auto* list = viewport->gameObject()->AddComponent<ChatConnectionsScrollAdapter>();
    list->params.defaultItemSize = kRowHeight;
    list->params.spacing = 8;
    list->_rowTemplate = ConnectionRow;
    screen->_connectionsScrollAdapter = list;
    engine::GameObject* none =
        Label("NoConnections", view, {600, 200}, {0, 0}, kNoConnectionsText, 32)->gameObject();
    // The text sits over the middle of the list, so it starts inactive and stays out of sight
    // until it is switched on.
    none->SetActive(false);
    screen->_noConnectionsContainer = none;
}

// The open conversation, from top to bottom: the buttons, the other user, the messages, and the
// input field with Send beside it.
void BuildChatView(engine::GameObject* parent, ChatScreen* screen) {
    engine::GameObject* view = SubView("Chat", parent);
    screen->_chatContainerUiView = view->GetComponent<toolkit::UIView>();
    BackButton(view, screen, {160, 80}, {-260, 560});
    Bind(Button("PlayButton", view, {160, 80}, {100, 560}, kPlay), screen, &ChatScreen::Play);
    Bind(Button("BlockButton", view, {160, 80}, {270, 560}, kBlock, kBlockColour), screen,
         &ChatScreen::TryBlockUser);

    // Uses the same item component and label places as a connection row, but gets no UIButton
    // here, as this user is already chosen.
    engine::GameObject* user = Centered("User", view, {kListWidth, 110}, {0, 440})->gameObject();
    auto* userItem = user->AddComponent<UserUIItem>();
    AvatarPicture(userItem, user, {88, 88}, {-280, 0});
    userItem->nameLabel = NameLabel("Name", user, {420, 44}, {0, 20}, 30);
    userItem->usernameLabel = NameLabel("Username", user, {420, 36}, {0, -24}, 24);
    userItem->CanAnimate = false;
    screen->_activeChatUserUiItem = userItem;

    toolkit::RectTransform* viewport = VerticalScrollView("Messages", view, {kListWidth, 720}, {0, 20});
    auto* list = viewport->gameObject()->AddComponent<ChatScrollAdapter>();
    list->params.defaultItemSize = kMessageRowHeight;
    list->params.spacing = 10;
    // A template takes just the parent, so each lambda fixes the side for MessageRow. The adapter
    // has one for each side because the two differ in colour and alignment.
    list->_params.playerMessageTemplate = [](engine::GameObject* p) { return MessageRow(p, true); };
    list->_params.opponentMessageTemplate = [](engine::GameObject* p) {
        return MessageRow(p, false);
    };
    screen->_chatScrollAdapter = list;

    // The field covers -340 to 160 and the Send button 180 to 340, so together they fill the width
    // of the list with a gap of 20.
    engine::GameObject* field = Centered("Input", view, {500, 110}, {-90, -445})->gameObject();
    auto* fieldBox = field->AddComponent<toolkit::Image>();
    fieldBox->set_color(kInputColour);
    theme::Round(fieldBox, theme::corner::kMedium);
    auto* input = field->AddComponent<toolkit::InputField>();
    // The return key starts a new line in this mode, so a message is sent with the Send button.
    input->set_lineType(toolkit::InputField::LineType::MultiLineNewline);
    toolkit::Text* text =
        Label("Text", field, {470, 100}, {0, 0}, "", 28, toolkit::TextAnchor::MiddleLeft);
    text->set_enableWordWrapping(true);
    // A reply taller than the field keeps to it: its end while it is typed,
    // its start ending in an ellipsis once the field is left.
    text->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    // Text and placeholder have the same size, font size and alignment, so typing begins where the
    // hint stood.
    input->set_textComponent(text);
    input->set_placeholder(Label("Placeholder", field, {470, 100}, {0, 0}, kPlaceholder, 28,
                                 toolkit::TextAnchor::MiddleLeft));
    // Named by ChatScreen's own constant and not by a literal, so the name used here cannot drift
    // from the one the screen knows.
    Centered(ChatScreen::CARET_OBJECT_NAME, field, {4, 40}, {0, 0});
    screen->_messageInput = input;
    Bind(Button("SendButton", view, {160, 110}, {260, -445}, kSend), screen,
         &ChatScreen::SendMessage);
}

}  // namespace

// Builds the whole screen in one call. It starts hidden, and is shown and hidden through its
// UIView, registered as ChatScreen in the Screens category.
void BuildChatScreen(engine::GameObject* screens) {
    engine::GameObject* go = Stretched("ChatScreen", screens)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName("ChatScreen");
    view->set_showAnimation(FadeAnimation(kFade));
    view->set_hideAnimation(FadeAnimation(kFade));
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    // Added before the sub-views because the builders need its pointer for binding the buttons.
    // Its fields are therefore complete only after the last builder has run.
    auto* screen = go->AddComponent<ChatScreen>();
    // A screen of its own with the navigation bar, unless it is made a popup.
    screen->IsConcurrentWithScreens = false;
    screen->IsConcurrentWithNavigationMenu = true;
    screen->_sentMessage = {"UI", "MessageSent"};
    screen->_receivedMessageAudio = {"UI", "MessageReceived"};
    BuildNoChatView(go, screen);
    BuildConversationsView(go, screen);
    BuildConnectionsView(go, screen);
    BuildChatView(go, screen);
}
