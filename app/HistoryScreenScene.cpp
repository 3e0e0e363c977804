/*
 * Builds the screen of finished games between the player and one opponent as a tree of objects,
 * and wires the buttons to their handlers. BuildHistoryScreen creates the tree inactive, fills in
 * the references of each component and switches it on last. BuildGameRow makes the rows for two
 * places: the category blocks get it wrapped in a prefab, the view-all panel calls for it
 * directly. Names, titles and scores start as empty or "0" labels, because the components that
 * hold those labels supply the content. BuildResultTopicTile is shared with the rows of the games
 * screen, so a change to the tile shows there too.
 */
#include "HistoryScreenScene.h"

#include <memory>
#include <utility>

#include "CharactersScene.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "game/HistoryTopicUIItem.h"
#include "match/CharacterController.h"
#include "match/GameHistoryBlock.h"
#include "match/GameHistoryUIItem.h"
#include "match/HistoryGamesScrollAdapter.h"
#include "match/HistoryPopup.h"
#include "match/HistoryScreen.h"
#include "toolkit/Image.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/UserUIItem.h"

namespace {

constexpr float kFade = 0.25f;
constexpr float kBlockWidth = 700;
// Twenty less than the block's width, which leaves a margin of 10 on either side of a row centred
// in its block.
constexpr float kRowWidth = 680;
constexpr float kRowHeight = 110;
// Serves both as the height of the header and as the block's top padding, so the first row starts
// where the header ends. With two rows a block needs 76 + 2 * 110 + 14 = 310, before any spacing
// between the rows.
constexpr float kBlockHeader = 76;
constexpr float kBlockFooter = 14;
constexpr int kRowsPerBlock = 2;
constexpr engine::Color kBackground{0.07f, 0.1f, 0.22f, 1};
constexpr engine::Color kHeaderColour{0.1f, 0.14f, 0.3f, 1};
constexpr engine::Color kBlockColour{0.12f, 0.17f, 0.34f, 1};
constexpr engine::Color kPopupColour{0.09f, 0.12f, 0.26f, 1};
constexpr engine::Color kButtonColour{0.98f, 0.7f, 0.16f, 1};
constexpr engine::Color kPictureBackground{0.16f, 0.24f, 0.48f, 1};
// The three result colours go to the rows, the topic tiles and the tiles' badges, so one result
// looks the same in each. kLost also fills the counter box of the view-all panel.
constexpr engine::Color kWon{0.32f, 0.78f, 0.38f, 1};
constexpr engine::Color kLost{0.9f, 0.3f, 0.3f, 1};
constexpr engine::Color kTie{0.95f, 0.75f, 0.2f, 1};
constexpr engine::Color kEvenRow{0.17f, 0.23f, 0.43f, 1};
constexpr engine::Color kOddRow{0.11f, 0.15f, 0.3f, 1};
constexpr engine::Color kPlainText{1, 1, 1, 1};

// Texts as designed.
constexpr const char* kTitle = "History";
constexpr const char* kBack = "Back";
constexpr const char* kVersus = "VS";
constexpr const char* kTotal = "Total";
constexpr const char* kReplay = "Replay";
constexpr const char* kViewAll = "View all";
constexpr const char* kClose = "Close";
constexpr const char* kNoGamesTitle = "No games together yet";
constexpr const char* kNoGamesText = "Your finished games with this player\nwill show up here.";

// Target is deduced from both arguments and the two must agree, so the handler has to be declared
// in the target's own class. For a handler inherited from a base, cast the target to that base
// first. Binding adds to OnClick rather than replacing what is there, so a second call for the
// same button would run the handler twice per click.
template <typename Target>
void Bind(toolkit::UIButton* button, Target* target, void (Target::*handler)()) {
    button->OnClick += engine::Delegate<>::Bind(target, handler);
}

toolkit::Image* Box(const char* name, engine::GameObject* parent, engine::Vector2 size,
                    engine::Vector2 position, engine::Color colour) {
    auto* image =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(colour);
    // These boxes are decoration: they take no part in hit testing, so taps and drags reach
    // whatever lies around or beneath them.
    image->set_raycastTarget(false);
    return image;
}

// A rectangle hanging from the top centre of its parent.
toolkit::RectTransform* TopCentred(const char* name, engine::GameObject* parent,
                                   engine::Vector2 size) {
    // Anchor and pivot both sit at the top centre, so a later change of height grows the rectangle
    // downwards and leaves its top edge in place.
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0.5f, 1}, {0.5f, 1});
    rt->set_pivot({0.5f, 1});
    rt->set_sizeDelta(size);
    return rt;
}

// One finished game: topic tile, topic title, score and the replay button.
engine::GameObject* BuildGameRow(engine::GameObject* parent) {
    toolkit::RectTransform* rt = TopCentred("GameRow", parent, {kRowWidth, kRowHeight});
    engine::GameObject* row = rt->gameObject();
    // Kept inactive while it is put together, so the item does not wake before its labels, colours
    // and button are set. The row does this for itself because it is also built on demand, under a
    // parent that may already be active.
    row->SetActive(false);
    auto* item = row->AddComponent<GameHistoryUIItem>();
    // Ten lower than the row and centred in it, which leaves 5 free above and below: rows stacked
    // edge to edge show a gap of 10.
    item->_bgImage = Box("Background", row, {kRowWidth, kRowHeight - 10}, {0, 0}, kEvenRow);
    item->_evenColor = kEvenRow;
    item->_oddColor = kOddRow;
    item->_wonColor = kWon;
    item->_lostColor = kLost;
    item->_tieColor = kTie;
    // Positions count from the row's middle, whose edges are at -340 and 340. The tile is centred
    // at -340 + 60 = -280 and spans -326 to -234; the replay button is centred at 340 - 80 = 260
    // and spans 195 to 325.
    item->_topicUiItem = BuildResultTopicTile(row, {-kRowWidth / 2 + 60, 0}, 92);
    item->_topicLabel =
        Label("TopicTitle", row, {270, 44}, {-60, 0}, "", 24, toolkit::TextAnchor::MiddleLeft);
    item->_topicLabel->set_color(kPlainText);
    item->_scoreLabel = Label("Score", row, {130, 44}, {125, 0}, "", 28);
    item->_scoreLabel->set_color(kPlainText);
    toolkit::UIButton* replay =
        CaptionButton("Replay", row, {130, 64}, {kRowWidth / 2 - 80, 0}, kReplay, kButtonColour, 24);
    Bind(replay, item, &GameHistoryUIItem::ReplayButtonHandler);
    item->_replayButton = replay;
    row->SetActive(true);
    return row;
}

// One category: a header with its title, the view-all button and both
// scores, then its rows.
engine::GameObject* BuildBlock(engine::GameObject* parent,
                               const std::shared_ptr<engine::Prefab>& rowTemplate) {
    // The height is 0 only to begin with: it depends on the rows, so the block is given its layout
    // element, paddings and row height to work with.
    toolkit::RectTransform* rt = TopCentred("CategoryBlock", parent, {kBlockWidth, 0});
    engine::GameObject* go = rt->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBlockColour);
    auto* block = go->AddComponent<GameHistoryBlock>();
    block->_rowTemplate = rowTemplate;
    block->_layoutElement = go->AddComponent<toolkit::LayoutElement>();
    block->_padding = {0, 0, kBlockHeader, kBlockFooter};
    block->_itemDefaultHeight = kRowHeight;
    // The cap on rows inside a block; the view-all button in the header is bound to the block's
    // ShowMore.
    block->_maxItems = kRowsPerBlock;

    // Across the header, from -350 to 350, the title spans -330 to -30, the button -25 to 145, and
    // the two scores with their dash 165 to 335. Widening one of them means moving its neighbours.
    toolkit::RectTransform* header = TopCentred("Header", go, {kBlockWidth, kBlockHeader});
    block->_titleText = Label("Title", header->gameObject(), {300, 50}, {-180, 0}, "", 32,
                              toolkit::TextAnchor::MiddleLeft);
    toolkit::UIButton* viewAll = CaptionButton("ViewAll", header->gameObject(), {170, 52}, {60, 0},
                                               kViewAll, kButtonColour, 24);
    Bind(viewAll, block, &GameHistoryBlock::ShowMore);
    block->_viewAllButton = viewAll->gameObject();
    block->_playerScoreText = Label("PlayerScore", header->gameObject(), {70, 50}, {200, 0}, "", 34);
    Label("Dash", header->gameObject(), {30, 50}, {250, 0}, "-", 34);
    block->_opponentScoreText =
        Label("OpponentScore", header->gameObject(), {70, 50}, {300, 0}, "", 34);

    go->SetActive(true);
    return go;
}

// Does not switch its object off while building, unlike the rows and blocks: it relies on the
// screen above it still being inactive. At x = -190 and 190 the width of 320 gives -350 to -30 and
// 30 to 350, so the two players never meet in the middle.
UserUIItem* BuildPlayer(const char* name, engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* go = Centered(name, parent, {320, 90}, position)->gameObject();
    auto* user = go->AddComponent<UserUIItem>();
    user->nameLabel = Label("Name", go, {320, 44}, {0, 18}, "", 30);
    user->usernameLabel = Label("Username", go, {320, 34}, {0, -24}, "", 22);
    // Each name keeps to its half of the header, ending in an ellipsis.
    for (toolkit::Text* label : {user->nameLabel.get(), user->usernameLabel.get()}) {
        label->set_enableWordWrapping(false);
        label->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    }
    user->CanAnimate = false;
    return user;
}

toolkit::ScrollRect* BuildBlocksList(engine::GameObject* screen, HistoryScreen* history) {
    // Its top edge is at -260 + 380 = 120, exactly where the players' header ends (320 - 200), so
    // the two must be moved or resized together.
    toolkit::RectTransform* viewport = Centered("Categories", screen, {720, 760}, {0, -260});
    viewport->gameObject()->AddComponent<toolkit::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<toolkit::ScrollRect>();
    scroll->set_horizontal(false);
    toolkit::RectTransform* content =
        toolkit::RectTransform::Create("Content", viewport->gameObject());
    // Stretched to the viewport's width and pinned to its top, so the content gets longer
    // downwards as blocks are added. Its height starts at 0.
    content->set_anchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 0});
    scroll->set_viewport(viewport);
    scroll->set_content(content);
    auto* spacing = content->gameObject()->AddComponent<toolkit::VerticalLayoutGroup>();
    spacing->set_padding({0, 0, 4, 40});
    spacing->set_spacing(16);
    // Disabled, so it arranges nothing itself; it only carries the designed padding and spacing to
    // the screen through _contentLayoutGroup.
    spacing->set_enabled(false);
    history->_contentLayoutGroup = spacing;
    return scroll;
}

HistoryPopup* BuildViewAllPanel(engine::GameObject* screen) {
    engine::GameObject* go = Centered("HistoryPopup", screen, {720, 1160}, {0, -60})->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kPopupColour);
    auto* popup = go->AddComponent<HistoryPopup>();
    popup->_uiView = FadingView(go, "HistoryScreen", "HistoryPopup", true, kFade);
    popup->_titleLabel =
        Label("Title", go, {400, 56}, {-120, 520}, "", 34, toolkit::TextAnchor::MiddleLeft);
    toolkit::Image* counter = Box("Counter", go, {64, 56}, {130, 520}, kLost);
    popup->_counterLabel = Label("Count", counter->gameObject(), {64, 56}, {0, 0}, "", 28);
    Bind(CaptionButton("CloseButton", go, {150, 64}, {265, 520}, kClose, kButtonColour), popup,
         &HistoryPopup::Hide);
    // The list reaches up to -40 + 520 = 480, while the close button ends at 520 - 32 = 488, so
    // scrolling rows stay 8 below the panel's heading.
    toolkit::RectTransform* viewport = Centered("Games", go, {kRowWidth, 1040}, {0, -40});
    viewport->gameObject()->AddComponent<toolkit::RectMask2D>();
    viewport->gameObject()->AddComponent<toolkit::ScrollRect>()->set_horizontal(false);
    auto* list = viewport->gameObject()->AddComponent<HistoryGamesScrollAdapter>();
    list->params.defaultItemSize = kRowHeight;
    // The same builder as in the blocks, so a change to the row shows in both lists. Here the
    // function is passed as it is, without a prefab.
    list->_rowTemplate = BuildGameRow;
    popup->_scrollAdapter = list;
    return popup;
}

// A badge of one result in the tile's corner, hidden until the result is set.
engine::GameObject* ResultBadge(const char* name, engine::GameObject* tile, float side,
                                engine::Color colour, const char* letter) {
    // Both measures scale with the tile. The badge reaches 0.39 + 0.185 = 0.575 of the side from
    // the centre, a little past the tile's edge at 0.5: for a side of 92 that is about 53 against
    // 46.
    const float badgeSide = side * 0.37f;
    const float corner = side * 0.39f;
    toolkit::Image* badge = Box(name, tile, {badgeSide, badgeSide}, {corner, corner}, colour);
    Label("Letter", badge->gameObject(), {badgeSide, badgeSide}, {0, 0}, letter, side * 0.22f)
        ->set_color(theme::TextColourOn(colour));
    badge->gameObject()->SetActive(false);
    return badge->gameObject();
}

}  // namespace

HistoryTopicUIItem* BuildResultTopicTile(engine::GameObject* parent, engine::Vector2 position,
                                         float side) {
    engine::GameObject* tile = Centered("Topic", parent, {side, side}, position)->gameObject();
    auto* item = tile->AddComponent<HistoryTopicUIItem>();
    // The parts are made from back to front: contour, background, picture, badges. The contour
    // stays white until a result or the caller colours it.
    item->_contourImage = Box("Contour", tile, {side, side}, {0, 0}, engine::Color::white());
    // Six less on each side, which is the width of contour left visible as a frame: a tile of 92
    // holds a picture of 80.
    const float pictureSide = side - 12;
    Box("PictureBackground", tile, {pictureSide, pictureSide}, {0, 0}, kPictureBackground);
    auto* picture = Centered("Picture", tile, {pictureSide, pictureSide}, {0, 0})
                        ->gameObject()
                        ->AddComponent<toolkit::RawImage>();
    picture->set_raycastTarget(false);
    item->_rawImage = picture;
    item->_wonColor = kWon;
    item->_lostColor = kLost;
    item->_tieColor = kTie;
    item->_wonBadge = ResultBadge("WonBadge", tile, side, kWon, "W");
    item->_lostBadge = ResultBadge("LostBadge", tile, side, kLost, "L");
    item->_tieBadge = ResultBadge("TieBadge", tile, side, kTie, "T");
    return item;
}

HistoryScreen* BuildHistoryScreen(engine::GameObject* screensParent,
                                  const std::string& assetsFolder) {
    engine::GameObject* go = Stretched("HistoryScreen", screensParent)->gameObject();
    // References are set before anything wakes, as the editor would.
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    toolkit::UIView* view = FadingView(go, "Screens", "HistoryScreen", false, kFade);
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* screen = go->AddComponent<HistoryScreen>();
    screen->IsConcurrentWithScreens = false;
    // Reached from an opponent's games or statistics: its own back leads
    // out, and the bar stays away as it does on the screen before.
    screen->IsConcurrentWithNavigationMenu = false;

    toolkit::UIButton* back =
        CaptionButton("BackButton", go, {160, 80}, {-260, 580}, kBack, kButtonColour);
    theme::StyleButton(back, theme::ButtonStyle::Quiet);
    Bind(back, screen, &HistoryScreen::Back);
    Label("Title", go, {300, 70}, {40, 580}, kTitle, 44);

    Box("Players", go, {720, 400}, {0, 320}, kHeaderColour);
    screen->_playerUiItem = BuildPlayer("Player", go, {-190, 470});
    screen->_opponentUiItem = BuildPlayer("Opponent", go, {190, 470});
    // Fetched once and handed to both character views, which therefore work from the same skeleton
    // data.
    const toolkit::SkeletonDataPtr skeleton = CharacterSkeleton(assetsFolder);
    // Pairs the address of each character field with its x, so both stands are built by the same
    // lines. The sign of x also picks the stand's name, so the player has to stay on the negative
    // side.
    for (auto [field, x] : {std::pair{&screen->_playerCharacter, -190.f},
                            std::pair{&screen->_opponentCharacter, 190.f}}) {
        engine::GameObject* stand =
            Centered(x < 0 ? "PlayerStand" : "OpponentStand", go, {240, 240}, {x, 240})
                ->gameObject();
        *field = BuildCharacterView(stand, skeleton);
    }
    toolkit::Image* versus = Box("Versus", go, {96, 96}, {0, 300}, kButtonColour);
    Label("Label", versus->gameObject(), {96, 96}, {0, 0}, kVersus, 40)
        ->set_color(theme::TextColourOn(kButtonColour));
    Label("TotalTitle", go, {160, 40}, {0, 165}, kTotal, 26);
    screen->_playerTotalScoreText = Label("PlayerTotal", go, {200, 76}, {-190, 165}, "0", 60);
    screen->_opponentTotalScoreText = Label("OpponentTotal", go, {200, 76}, {190, 165}, "0", 60);

    screen->_scrollRect = BuildBlocksList(go, screen);
    // Over the empty list, outside its content, so the list stays as high as
    // its blocks.
    engine::GameObject* note = Centered("NoGamesNote", go, {640, 180}, {0, -20})->gameObject();
    Label("Title", note, {640, 56}, {0, 44}, kNoGamesTitle, 34);
    Label("Text", note, {640, 90}, {0, -30}, kNoGamesText, 26);
    note->SetActive(false);
    screen->_noGamesNote = note;
    const std::shared_ptr<engine::Prefab> rowTemplate =
        engine::Prefab::Create("HistoryGameRow", &BuildGameRow);
    // The lambda holds its own share of the row prefab, so the prefab lives as long as the block
    // template does, well after this function returns. A capture by reference would dangle.
    screen->_blockTemplate = engine::Prefab::Create(
        "HistoryCategoryBlock",
        [rowTemplate](engine::GameObject* parent) { return BuildBlock(parent, rowTemplate); });

    // Made after the list and the header so that the panel lies over them when it is shown.
    screen->_historyPopup = BuildViewAllPanel(go);
    go->SetActive(true);
    return screen;
}
