#include "GamesScreenScene.h"

#include <string>
#include <utility>

#include "HistoryScreenScene.h"
#include "SceneLayout.h"
#include "StatisticsLayout.h"
#include "Theme.h"
#include "accounts/NotificationManager.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "game/GamesScreen.h"
#include "game/GamesScrollAdapter.h"
#include "game/HistoryTopicUIItem.h"
#include "game/HistoryUIItem.h"
#include "game/OpponentTurnUIItem.h"
#include "game/TurnBlock.h"
#include "game/TurnPopup.h"
#include "game/UserTurnUIItem.h"
#include "social/FriendsScrollAdapter.h"
#include "toolkit/Image.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/Badge.h"
#include "ui/UserUIItem.h"

namespace {

constexpr float kFade = 0.25f;
constexpr float kRowHeight = 110;
constexpr float kBlockWidth = 700;
constexpr engine::Color kBackground{0.07f, 0.1f, 0.22f, 1};
constexpr engine::Color kBlockColour{0.12f, 0.17f, 0.34f, 1};
constexpr engine::Color kPopupColour{0.1f, 0.13f, 0.28f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.7f, 0.16f, 1};
constexpr engine::Color kFacebookColour{0.23f, 0.35f, 0.6f, 1};
constexpr engine::Color kBadgeColour{0.9f, 0.16f, 0.2f, 1};
constexpr engine::Color kUndecidedFrame{0.3f, 0.4f, 0.65f, 1};
constexpr engine::Vector2 kBadgeSize{56, 56};

// Texts as designed.
constexpr const char* kBack = "Back";
constexpr const char* kSearch = "Search";
constexpr const char* kFacebook = "Connect";
constexpr const char* kInvite = "Invite";
constexpr const char* kInviteFriends = "Invite friends";
constexpr const char* kShowMore = "Show more";
constexpr const char* kClose = "Close";
constexpr const char* kNoGamesTitle = "No games yet";
constexpr const char* kNoGamesText =
    "Tap Random user above to play someone new,\nor invite a friend to a challenge.";

struct BlockDesign {
    GameStatus status;
    const char* name;
    const char* title;
};
// The display order of the blocks.
constexpr BlockDesign kBlocks[] = {
    {GameStatus::UserTurn, "UserTurnBlock", "Your turn"},
    {GameStatus::AwaitingMatch, "AwaitingMatchBlock", "Awaiting match"},
    {GameStatus::PendingMatch, "PendingMatchBlock", "Finding opponent"},
    {GameStatus::OpponentTurn, "OpponentTurnBlock", "Their turn"},
    {GameStatus::History, "HistoryBlock", "Recent fights"},
};

template <typename Target>
void Bind(toolkit::UIButton* button, Target* target, void (Target::*handler)()) {
    button->OnClick += engine::Delegate<>::Bind(target, handler);
}

// namesWidth and namesX place the names inside the item when it spans more
// than them (a row's item also covers the picture beside its names).
UserUIItem* BuildUserItem(engine::GameObject* parent, engine::Vector2 size,
                          engine::Vector2 position, bool profileButton = true,
                          float namesWidth = 0, float namesX = 0) {
    engine::GameObject* go = Centered("User", parent, size, position)->gameObject();
    auto* user = go->AddComponent<UserUIItem>();
    const float width = namesWidth > 0 ? namesWidth : size.x;
    user->nameLabel = Label("Name", go, {width, 40}, {namesX, 14}, "", 26);
    user->usernameLabel = Label("Username", go, {width, 30}, {namesX, -22}, "", 20);
    // Long names stay on their line, ending in an ellipsis.
    for (toolkit::Text* label : {user->nameLabel.get(), user->usernameLabel.get()}) {
        label->set_enableWordWrapping(false);
        label->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    }
    user->CanAnimate = false;
    if (profileButton)
        statistics_layout::AddProfileButton(user);
    return user;
}

// A game row: the opponent and the buttons of the row's kind.
template <typename Kind>
engine::GameObject* BuildGameRow(engine::GameObject* parent) {
    toolkit::RectTransform* rect =
        Centered("GameRow", parent, {kBlockWidth - 20, kRowHeight - 10}, {0, 0});
    // A row is placed by its top edge, the block's and the list's rows alike,
    // so that it starts below the block's title rather than over it.
    rect->set_pivot({0.5f, 1});
    engine::GameObject* row = rect->gameObject();
    row->AddComponent<toolkit::Image>()->set_color(kPopupColour);
    Kind* item = row->AddComponent<Kind>();
    // The game's topic at the row's start, so that two games with one
    // opponent tell apart; a finished game marks its result on it.
    HistoryTopicUIItem* topic = BuildResultTopicTile(row, {-295, 0}, 80);
    // A game still in play frames its topic quietly.
    topic->_neutralColor = kUndecidedFrame;
    topic->_contourImage->set_color(kUndecidedFrame);
    item->_historyTopicUiItem = topic;
    // The opponent's picture beside it, their names after that, ending short
    // of the row's middle, where a finished game shows its result. The item
    // spans the picture and the names, so a tap on either opens the
    // opponent's profile.
    item->_userUiItem = BuildUserItem(row, {242, 90}, {-126, 0}, true, 164, 36);
    AvatarPicture(item->_userUiItem.get(), row, {72, 72}, {-211, 0});
    if constexpr (std::is_same_v<Kind, UserTurnUIItem>) {
        toolkit::UIButton* play =
            CaptionButton("Play", row, {150, 70}, {240, 0}, "Play", kButtonColour);
        Bind(play, static_cast<TurnUIItem*>(item), &TurnUIItem::PlayClicked);
        item->_playButton = play->gameObject();
        toolkit::UIButton* accept =
            CaptionButton("Accept", row, {150, 70}, {240, 0}, "Accept", kButtonColour);
        Bind(accept, static_cast<TurnUIItem*>(item), &TurnUIItem::AcceptClicked);
        item->_acceptButton = accept->gameObject();
        toolkit::UIButton* decline =
            CaptionButton("Decline", row, {150, 70}, {80, 0}, "Decline", kBadgeColour);
        Bind(decline, static_cast<TurnUIItem*>(item), &TurnUIItem::DeclineClicked);
        item->_declineButton = decline->gameObject();
    } else if constexpr (std::is_same_v<Kind, OpponentTurnUIItem>) {
        toolkit::UIButton* nudge =
            CaptionButton("Nudge", row, {150, 70}, {240, 0}, "Nudge", kButtonColour);
        Bind(nudge, static_cast<TurnUIItem*>(item), &TurnUIItem::NudgeClicked);
        item->_nudgeButton = nudge->gameObject();
    } else if constexpr (std::is_same_v<Kind, HistoryUIItem>) {
        // Between the names and the buttons, with room on either side so
        // that the result reads as a word of its own, not a button's caption.
        item->_resultLabel = Label("Result", row, {90, 40}, {37, 0}, "", 22);
        toolkit::UIButton* replay =
            CaptionButton("Replay", row, {100, 70}, {160, 0}, "Replay", kButtonColour, 26);
        Bind(replay, static_cast<TurnUIItem*>(item), &TurnUIItem::ReplayClicked);
        toolkit::UIButton* rematch =
            CaptionButton("Rematch", row, {100, 70}, {280, 0}, "Again", kButtonColour, 26);
        Bind(rematch, static_cast<TurnUIItem*>(item), &TurnUIItem::PlayClicked);
    }
    return row;
}

toolkit::RowTemplate RowFor(GameStatus status) {
    switch (status) {
        case GameStatus::UserTurn:
            return BuildGameRow<UserTurnUIItem>;
        case GameStatus::OpponentTurn:
            return BuildGameRow<OpponentTurnUIItem>;
        case GameStatus::History:
            return BuildGameRow<HistoryUIItem>;
        default:
            return BuildGameRow<TurnUIItem>;
    }
}

Badge* BuildBadge(engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* go = Centered("Badge", parent, kBadgeSize, position)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBadgeColour);
    auto* badge = go->AddComponent<Badge>();
    badge->view = FadingView(go, "GamesScreen", "Badge", true, kFade);
    badge->label = Label("Count", go, kBadgeSize, {0, 0}, "", 26);
    return badge;
}

void BuildBlock(const BlockDesign& design, engine::GameObject* content) {
    toolkit::RectTransform* rect = toolkit::RectTransform::Create(design.name, content);
    rect->set_anchorMin({0.5f, 1});
    rect->set_anchorMax({0.5f, 1});
    rect->set_pivot({0.5f, 1});
    rect->set_sizeDelta({kBlockWidth, 0});
    engine::GameObject* go = rect->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBlockColour);
    // The title heads the block: held at its top edge however tall its rows make it.
    toolkit::Text* title =
        Label("Title", go, {360, 50}, {-150, -30}, design.title, 30, toolkit::TextAnchor::MiddleLeft);
    auto* titleRect = toolkit::RectTransform::Of(title->gameObject());
    titleRect->set_anchorMin({0.5f, 1});
    titleRect->set_anchorMax({0.5f, 1});
    auto* block = go->AddComponent<TurnBlock>();
    block->GamesStatus = design.status;
    block->_layoutElement = go->AddComponent<toolkit::LayoutElement>();
    // Show more sits in the header, so the block ends just below its last row
    // whether or not the button shows.
    block->_padding = {0, 0, 60, 10};
    block->_spacing = 8;
    block->_itemDefaultHeight = kRowHeight;
    block->_rowTemplate =
        engine::Prefab::Create(std::string(design.name) + "Row", RowFor(design.status));
    toolkit::RectTransform* rows = toolkit::RectTransform::Create("Content", go);
    rows->set_anchorMin({0.5f, 1});
    rows->set_anchorMax({0.5f, 1});
    rows->set_pivot({0.5f, 1});
    rows->set_anchoredPosition({0, -60});
    block->_content = rows;
    block->_notificationUiItem = BuildBadge(go, {kBlockWidth / 2 - 40, -30});
    // Beside the title, at the block's top.
    auto* badgeRect = toolkit::RectTransform::Of(block->_notificationUiItem->gameObject());
    badgeRect->set_anchorMin({0.5f, 1});
    badgeRect->set_anchorMax({0.5f, 1});
    // Between the title and the badge.
    toolkit::UIButton* more =
        CaptionButton("ShowMore", go, {190, 48}, {165, -30}, kShowMore, kButtonColour, 24);
    auto* moreRect = more->GetComponent<toolkit::RectTransform>();
    moreRect->set_anchorMin({0.5f, 1});
    moreRect->set_anchorMax({0.5f, 1});
    Bind(more, block, &TurnBlock::ShowMore);
    block->_showMoreButton = more;
}

TurnPopup* BuildTurnPopup(engine::GameObject* screen) {
    engine::GameObject* go = Centered("TurnPopup", screen, {720, 1000}, {0, -60})->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kPopupColour);
    auto* popup = go->AddComponent<TurnPopup>();
    popup->_uiView = FadingView(go, "GamesScreen", "TurnPopup", true, kFade);
    popup->_titleLabel = Label("Title", go, {420, 50}, {-120, 450}, "", 32);
    popup->_counterLabel = Label("Counter", go, {80, 50}, {140, 450}, "", 28);
    BuildBadge(go, {200, 450});
    Bind(CaptionButton("CloseButton", go, {140, 60}, {270, 450}, kClose, kButtonColour), popup,
         &TurnPopup::Hide);
    toolkit::RectTransform* viewport = Centered("Games", go, {kBlockWidth, 860}, {0, -50});
    viewport->gameObject()->AddComponent<toolkit::ScrollRect>();
    auto* list = viewport->gameObject()->AddComponent<GamesScrollAdapter>();
    list->params.defaultItemSize = kRowHeight;
    list->_params._yourTurnTemplate = RowFor(GameStatus::UserTurn);
    list->_params._matchingTemplate = RowFor(GameStatus::PendingMatch);
    list->_params._opponentTurnTemplate = RowFor(GameStatus::OpponentTurn);
    list->_params._historyTemplate = RowFor(GameStatus::History);
    popup->_scrollAdapter = list;
    return popup;
}

engine::GameObject* BuildConnectionRow(engine::GameObject* parent) {
    engine::GameObject* row = Centered("Connection", parent, {160, 140}, {0, 0})->gameObject();
    // A tap on a connection picks them to play with; a profile button on the
    // same spot would share its button and take the tap (or, for the
    // placeholder and bots, switch it off).
    UserUIItem* user = BuildUserItem(row, {150, 136}, {0, 0}, false);
    // A picture over the name, as in every list of players.
    AvatarPicture(user, user->gameObject(), {76, 76}, {0, 26});
    // The strip's cells are narrow: smaller names under the picture.
    user->nameLabel->set_fontSize(22);
    toolkit::RectTransform::Of(user->nameLabel->gameObject())->set_anchoredPosition({0, -30});
    toolkit::RectTransform::Of(user->nameLabel->gameObject())->set_sizeDelta({150, 30});
    user->usernameLabel->set_fontSize(18);
    toolkit::RectTransform::Of(user->usernameLabel->gameObject())->set_anchoredPosition({0, -55});
    toolkit::RectTransform::Of(user->usernameLabel->gameObject())->set_sizeDelta({150, 24});
    user->gameObject()->AddComponent<toolkit::Image>()->set_color({0, 0, 0, 0});
    auto* tap = user->gameObject()->AddComponent<toolkit::UIButton>();
    Bind(tap, user, &UserUIItem::UserSelected);
    return row;
}

}  // namespace

void BuildGamesScreen(engine::GameObject* screens) {
    engine::GameObject* go = Stretched("GamesScreen", screens)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    toolkit::UIView* view = FadingView(go, "Screens", "GamesScreen", false, kFade);
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* screen = go->AddComponent<GamesScreen>();
    screen->IsConcurrentWithScreens = false;
    screen->IsConcurrentWithNavigationMenu = true;
    // The list follows the games: a move, a challenge or a nudge that comes
    // in while it is open is taken up here, which files the game and so
    // refreshes the list and the badge.
    screen->IsConcurrentWithNotificationsPopups = true;
    screen->SuitableMessagesPopup = NotificationManager::GameMessages;

    toolkit::UIButton* back =
        CaptionButton("BackButton", go, {160, 80}, {-260, 580}, kBack, kButtonColour);
    theme::StyleButton(back, theme::ButtonStyle::Quiet);
    Bind(back, screen, &GamesScreen::Back);
    Bind(CaptionButton("SearchButton", go, {160, 80}, {260, 580}, kSearch, kButtonColour), screen,
         &GamesScreen::SearchButtonHandler);
    toolkit::UIButton* facebook = CaptionButton("FacebookConnectButton", go, {220, 70}, {-130, 480},
                                                kFacebook, kFacebookColour);
    Bind(facebook, screen, &GamesScreen::ConnectToFacebook);
    screen->_facebookConnectButton = facebook;
    toolkit::UIButton* invite =
        CaptionButton("InviteFriendButton", go, {220, 70}, {130, 480}, kInvite, kButtonColour);
    Bind(invite, screen, static_cast<void (GamesScreen::*)()>(&GamesScreen::ShowInviteFriendPopup));
    screen->_inviteFriendButton = invite;
    toolkit::UIButton* inviteBig = CaptionButton("InviteFriendBigButton", go, {480, 70}, {0, 480},
                                                 kInviteFriends, kButtonColour);
    Bind(inviteBig, screen,
         static_cast<void (GamesScreen::*)()>(&GamesScreen::ShowInviteFriendPopup));
    screen->_inviteFriendBigButton = inviteBig;

    toolkit::RectTransform* strip = Centered("Connections", go, {720, 150}, {0, 360});
    strip->gameObject()->AddComponent<toolkit::ScrollRect>();
    auto* friends = strip->gameObject()->AddComponent<FriendsScrollAdapter>();
    friends->params.axis = toolkit::Axis::Horizontal;
    friends->params.defaultItemSize = 160;
    friends->_rowTemplate = BuildConnectionRow;
    screen->_friendsScrollAdapter = friends;

    toolkit::RectTransform* viewport = Centered("Games", go, {720, 740}, {0, -150});
    auto* scroll = viewport->gameObject()->AddComponent<toolkit::ScrollRect>();
    scroll->set_horizontal(false);
    toolkit::RectTransform* content =
        toolkit::RectTransform::Create("Content", viewport->gameObject());
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 0});
    scroll->set_viewport(viewport);
    scroll->set_content(content);
    // Holds the designed padding and spacing; the screen places the blocks itself.
    auto* spacing = content->gameObject()->AddComponent<toolkit::VerticalLayoutGroup>();
    spacing->set_padding({0, 0, 10, 40});
    spacing->set_spacing(16);
    spacing->set_enabled(false);
    screen->_contentLayoutGroup = spacing;
    screen->_scrollRect = scroll;
    for (const BlockDesign& design : kBlocks)
        BuildBlock(design, content->gameObject());

    engine::GameObject* note = Centered("NoGamesNote", go, {640, 200}, {0, 80})->gameObject();
    Label("Title", note, {640, 60}, {0, 50}, kNoGamesTitle, 36);
    Label("Text", note, {640, 100}, {0, -30}, kNoGamesText, 26);
    note->SetActive(false);
    screen->_noGamesNote = note;

    screen->_turnPopup = BuildTurnPopup(go);
}
