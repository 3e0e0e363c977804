/*
 * Assembles the screen where one opponent's games are shown and hands its script the pieces it
 * works on. The root object gets a background, a fading view and the script. The buttons call the
 * script's methods through bound delegates, while the user item and the category list are set up
 * first and then stored in the script's fields. Nothing is filled with data here: the name labels
 * start empty and no row is made.
 */
#include "FriendGamesScreenScene.h"

#include <string>

#include "SceneLayout.h"
#include "StatisticsLayout.h"
#include "Theme.h"
#include "TopicScreensScene.h"
#include "engine/GameObject.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/FriendGamesScreen.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "ui/UserUIItem.h"

namespace {

constexpr float kFade = 0.25f;
constexpr float kCategoryRowHeight = 330;
constexpr engine::Color kBackground{0.07f, 0.1f, 0.22f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.7f, 0.16f, 1};
constexpr engine::Color kBlockColour{0.85f, 0.2f, 0.2f, 1};

// Texts as designed.
constexpr const char* kBack = "Back";
constexpr const char* kHistory = "History";
constexpr const char* kBlock = "Block";

}  // namespace

void BuildFriendGamesScreen(engine::GameObject* screens) {
    engine::GameObject* go = Stretched("FriendGamesScreen", screens)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    toolkit::UIView* view = FadingView(go, "Screens", "FriendGamesScreen", false, kFade);
    // The view starts hidden, so building the screen does not put it in front of the player.
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* screen = go->AddComponent<FriendGamesScreen>();
    screen->IsConcurrentWithScreens = false;
    // A step into a game with one opponent, reached from the games list, a
    // chat, statistics or a message: its own back leads out, and the bar
    // stays away rather than lighting the place it came from.
    screen->IsConcurrentWithNavigationMenu = false;

    toolkit::UIButton* back =
        CaptionButton("BackButton", go, {160, 80}, {-260, 560}, kBack, kButtonColour);
    theme::StyleButton(back, theme::ButtonStyle::Quiet);
    back->OnClick += engine::Delegate<>::Bind(screen, &FriendGamesScreen::Back);
    toolkit::UIButton* history =
        CaptionButton("HistoryButton", go, {180, 80}, {70, 560}, kHistory, kButtonColour);
    history->OnClick += engine::Delegate<>::Bind(screen, &FriendGamesScreen::ShowHistory);
    screen->_historyButton = history->gameObject();
    toolkit::UIButton* block =
        CaptionButton("BlockButton", go, {160, 80}, {270, 560}, kBlock, kBlockColour);
    block->OnClick += engine::Delegate<>::Bind(screen, &FriendGamesScreen::TryBlockUser);
    // The block button sits in a fading view of its own, so the script can show or hide it apart
    // from the rest of the screen.
    screen->_blockUserButton = FadingView(block->gameObject(), "FriendGames", "Block", true, kFade);

    engine::GameObject* user = Centered("User", go, {680, 110}, {0, 440})->gameObject();
    auto* userItem = user->AddComponent<UserUIItem>();
    // Offsets count from the middle of the 680-wide row: the 88-wide avatar at -280 spans -324 to
    // -236, just inside the left edge at -340.
    userItem->avatarImage = Centered("Avatar", user, {88, 88}, {-280, 0})
                                ->gameObject()
                                ->AddComponent<toolkit::RawImage>();
    userItem->nameLabel =
        Label("Name", user, {420, 44}, {0, 20}, "", 30, toolkit::TextAnchor::MiddleLeft);
    userItem->usernameLabel =
        Label("Username", user, {420, 36}, {0, -24}, "", 24, toolkit::TextAnchor::MiddleLeft);
    userItem->defaultAvatar = statistics_layout::DefaultAvatar();
    for (toolkit::Text* label : {userItem->nameLabel.get(), userItem->usernameLabel.get()})
        label->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    userItem->CanAnimate = false;
    screen->_userUiItem = userItem;

    toolkit::RectTransform* viewport = VerticalScrollView("Categories", go, {720, 860}, {0, -70});
    auto* list = viewport->gameObject()->AddComponent<CategoriesScrollAdapter>();
    // This height and the rows made by BuildCategoryRow belong together; change them as a pair.
    list->params.defaultItemSize = kCategoryRowHeight;
    // The function itself is stored, not a row: the list can call it whenever it needs another
    // one.
    list->_rowTemplate = BuildCategoryRow;
    screen->_categoriesScrollAdapter = list;
}
