/*
 * Builds the object trees of the topic list and the game mode screen, the tiles and rows their
 * lists are made of, and the pickers added to two popups made from templates. Screens, rows and
 * pickers follow one order: the root is made inactive, its component added, the views built and
 * stored in the component's fields, the clicks bound, and only then is the root activated, so
 * nothing wakes with empty fields. Row builders are handed to the scroll adapters as functions,
 * which is why they share one signature. Click handlers hold a Ref to their target and test it
 * before each call.
 */
#include "TopicScreensScene.h"

#include <string>
#include <vector>

#include "GamePictures.h"
#include "PopupListFit.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "game/CategoryUIView.h"
#include "game/BotSelectionPopup.h"
#include "game/BotUIItem.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/GameModeScreen.h"
#include "game/OpponentSelectionPopup.h"
#include "game/TopicsScreen.h"
#include "game/TopicToggleUIItem.h"
#include "game/TopicUIItem.h"
#include "game/TopicsScrollAdapter.h"
#include "toolkit/Button.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Slider.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "social/FriendsScrollAdapter.h"
#include "ui/GlowAnimator.h"
#include "ui/SearchController.h"
#include "ui/UIAnimationController.h"
#include "ui/UserUIItem.h"

namespace {

constexpr engine::Color kPictureBackground{0.16f, 0.24f, 0.48f, 1};
constexpr engine::Color kBarTrack{1, 1, 1, 0.2f};
constexpr engine::Color kBarFill{0.32f, 0.78f, 0.38f, 1};
constexpr engine::Color kSelection{1, 0.84f, 0.25f, 1};
// The tile's parts are placed from its centre, y upwards. The picture, 180 square and raised by
// 25, spans -65 to 115; the title below it spans -125 to -69, ending exactly at the tile's foot.
// Changing one size means moving the other parts too.
constexpr engine::Vector2 kTileSize{200, 250};
constexpr engine::Vector2 kPictureSize{180, 180};
// The title, centred at 330 / 2 - 30 = 135 and 50 high, spans 110 to 160. The strip of tiles, 250
// high and centred at -25, spans -150 to 100, so the two stay 10 apart.
constexpr float kCategoryRowHeight = 330;
constexpr float kFlagFade = 0.2f;

// An endless scale pulse that waits to be played.
toolkit::TweenAnimation* Pulse(engine::GameObject* go, float scale, float seconds) {
    // Nothing plays yet, so callers may still change the settings on the returned animation, as
    // LayOutTile does.
    auto* pulse = go->AddComponent<toolkit::TweenAnimation>();
    pulse->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    pulse->settings.endValue = {scale, scale, 1};
    pulse->settings.duration = seconds;
    pulse->settings.loops = -1;
    pulse->settings.loopType = toolkit::LoopType::Yoyo;
    pulse->settings.autoPlay = false;
    return pulse;
}

// Lays the tile's views out on an inactive row and wires them into the item.
void LayOutTile(engine::GameObject* row, TopicUIItem* item) {
    // The tap area is the picture's object, not the whole row, because the button is added there.
    toolkit::RawImage* picture =
        Centered("Picture", row, kPictureSize, {0, 25})->gameObject()->AddComponent<toolkit::RawImage>();
    // Until the topic's own picture has come.
    item->_placeholderTexture = pictures::TopicPlaceholder("");
    // The item keeps the placeholder as well as showing it, so it can go back to it when the tile
    // is given another topic.
    picture->set_texture(item->_placeholderTexture);
    item->_rawImage = picture;
    item->_button = picture->gameObject()->AddComponent<toolkit::UIButton>();
    item->_button->set_buttonName("Topic");
    item->_titleLabel = Label("Title", row, {kTileSize.x, 56}, {0, -97}, "", 22);
    item->_titleLabel->set_overflowMode(toolkit::Text::Overflow::Ellipsis);

    // Along the foot of the picture.
    toolkit::Image* track = ColourBox("ProgressBar", row, {kPictureSize.x - 20, 12},
                                      {0, 25 - kPictureSize.y / 2 + 16}, kBarTrack);
    // Radius 6 is half the track's height of 12, which makes its ends half circles. The track's
    // centre is 25 - 90 + 16 = -49, so it spans -55 to -43 and leaves 10 units of picture below
    // it, as it does on either side.
    theme::Round(track, 6);
    // The slider sizes the fill by its anchors alone, so it has no size of its own.
    auto* fill = Stretched("Fill", track->gameObject())->gameObject()->AddComponent<toolkit::Image>();
    fill->set_color(kBarFill);
    fill->set_raycastTarget(false);
    theme::Round(fill, 6);
    auto* bar = track->gameObject()->AddComponent<toolkit::Slider>();
    // The bar only reports progress; a player can't drag it.
    bar->set_interactable(false);
    // The scale ends at 100, so progress is given as a percentage and not as a fraction of 1.
    bar->set_maxValue(100);
    bar->set_fillRect(fill->gameObject()->GetComponent<toolkit::RectTransform>());
    item->_progressBar = bar;
    // A tile starts without a bar. The track's object has to be activated before a value can be
    // seen.
    track->gameObject()->SetActive(false);

    // The pulse is on the row itself, so picture, title and bar swell together. At 1.04 a tile 200
    // wide becomes 208, 4 more on each side, which stays inside the gap of 16 that the category
    // strip leaves between tiles.
    item->_idleAnimation = Pulse(row, 1.04f, 0.8f);
    // Keeps the pulse running while the game's time is slowed or stopped.
    item->_idleAnimation->settings.ignoreTimeScale = true;
}

// The shared start of both tile kinds. Item must be TopicUIItem or derive from it, since
// LayOutTile fills that type's fields. The new item comes back through the out parameter, so that
// a caller can wire the fields which only its own kind has.
template <typename Item>
engine::GameObject* TileRow(const char* name, engine::GameObject* parent, Item** made) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_sizeDelta(kTileSize);
    engine::GameObject* row = rt->gameObject();
    row->SetActive(false);
    auto* item = row->AddComponent<Item>();
    LayOutTile(row, item);
    *made = item;
    // Still inactive: the caller finishes the wiring and activates the row.
    return row;
}


}  // namespace

// The plain tile needs no more than the shared layout, so it is activated at once.
// BuildCategoryRow gives this function to its strip as the row template.
engine::GameObject* BuildTopicTile(engine::GameObject* parent) {
    TopicUIItem* item = nullptr;
    engine::GameObject* row = TileRow("TopicTile", parent, &item);
    row->SetActive(true);
    return row;
}

// Adds the two marks of a selected topic to the shared tile. The border is 192 square around the
// same centre as the picture of 180, so a rim of 6 shows on every side once it lies behind.
engine::GameObject* BuildTopicToggleTile(engine::GameObject* parent) {
    TopicToggleUIItem* item = nullptr;
    engine::GameObject* row = TileRow("TopicToggleTile", parent, &item);
    toolkit::Image* border = ColourBox(
        "SelectionBorder", row, {kPictureSize.x + 12, kPictureSize.y + 12}, {0, 25}, kSelection);
    // Behind the picture.
    border->gameObject()->SetSiblingIndex(0);
    // Only the image is switched off, not its object, so selection is shown by enabling the image
    // again.
    border->set_enabled(false);
    item->_selectionBorderImage = border;
    // Centred at {76, 101} and 48 square, the flag reaches x = 100 and y = 125, exactly the tile's
    // top right corner.
    toolkit::Image* flag = ColourBox("SelectionFlag", row, {48, 48}, {76, 101}, kSelection);
    pictures::Show(flag, pictures::CheckMark());
    auto* flagView = flag->gameObject()->AddComponent<toolkit::UIView>();
    flagView->set_showAnimation(FadeAnimation(kFlagFade));
    flagView->set_hideAnimation(FadeAnimation(kFlagFade));
    // A new tile counts as unselected, so the flag starts hidden just as the border starts
    // disabled.
    flagView->SetHiddenWithoutNotify();
    item->_selectionFlagView = flagView;
    row->SetActive(true);
    return row;
}

engine::GameObject* BuildCategoryRow(engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("CategoryRow", parent);
    // Only the height is designed here. It has to equal the default item size that
    // BuildTopicsScreen gives the list, so both use the same constant.
    rt->set_sizeDelta({0, kCategoryRowHeight});
    engine::GameObject* row = rt->gameObject();
    row->SetActive(false);
    auto* view = row->AddComponent<CategoryUIView>();
    view->_titleLabel = Label("Title", row, {640, 50}, {0, kCategoryRowHeight / 2 - 30}, "", 34);
    view->_titleLabel->set_alignment(toolkit::TextAnchor::MiddleLeft);

    toolkit::RectTransform* strip = Centered("Topics", row, {680, kTileSize.y}, {0, -25});
    strip->gameObject()->AddComponent<toolkit::ScrollRect>();
    auto* topics = strip->gameObject()->AddComponent<TopicsScrollAdapter>();
    // Tiles follow each other every 200 + 16 = 216 units. Measured from the first tile's left
    // edge, the fourth begins at 648 of the strip's 680, so 32 units of it show and hint that the
    // strip scrolls.
    topics->params.axis = toolkit::Axis::Horizontal;
    topics->params.defaultItemSize = kTileSize.x;
    topics->params.spacing = 16;
    topics->_rowTemplate = BuildTopicTile;
    view->_topicsScrollAdapter = topics;

    // Stays over the strip until the topics are shown; a tap on it tries again.
    toolkit::Image* reload = ColourBox("Reload", row, {680, kTileSize.y}, {0, -25}, {0, 0, 0, 0});
    // The cover is fully transparent but must still catch taps. It has the strip's size and place
    // and is made after it, so it lies on top.
    reload->set_raycastTarget(true);
    // The view gets the cover's object rather than its button. The loading label is a child of
    // that object, so hiding it removes the label and uncovers the strip in one step.
    view->_reloadButton = reload->gameObject();
    view->_loadingLabel =
        Label("Loading", reload->gameObject(), {680, 60}, {0, 0}, CategoryUIView::LOADING_TEXT, 28);
    const engine::Ref<CategoryUIView> target(view);
    reload->gameObject()->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->TryLoadTopics();
    };
    row->SetActive(true);
    return row;
}

namespace {

constexpr engine::Color kScreenBackground{0.09f, 0.12f, 0.27f, 1};
constexpr engine::Color kModeButton{0.16f, 0.24f, 0.48f, 1};
constexpr engine::Color kGlow{1, 0.84f, 0.25f, 0.8f};
constexpr float kScreenFade = 0.25f;


// The common base of a full screen, returned inactive. The caller adds its own screen component,
// wires it and activates the object last. The view takes the object's name, so renaming a screen
// here also changes the name it is known by among the "Screens" views.
engine::GameObject* ScreenObject(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kScreenBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName(name);
    view->set_showAnimation(FadeAnimation(kScreenFade));
    view->set_hideAnimation(FadeAnimation(kScreenFade));
    // Activating the object at the end of a builder therefore doesn't put the screen in front of
    // the player; it waits to be shown through its view.
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    return go;
}

// The parts that the screen has to wire after a mode button is built. The pointers don't own
// anything; the components belong to their objects.
struct ModeButton {
    toolkit::UIButton* button;
    GlowAnimator* glow;
    std::vector<toolkit::Text*> labels;
};

ModeButton BuildModeButton(const char* name, engine::GameObject* parent, engine::Vector2 position,
                           const std::string& title, const std::string& description) {
    // Made before the face, so it is drawn behind it. It is 540 x 300 against 500 x 260, which
    // leaves a rim of 20 on every side.
    toolkit::Image* glowImage = ColourBox("Glow", parent, {540, 300}, position, kGlow);
    // The radius grows by the same 20 as the rim, 28 + 20 = 48, so both curves share a centre and
    // the rim keeps its width around the corners.
    theme::Round(glowImage, theme::corner::kLarge + 20);
    auto* glow = glowImage->gameObject()->AddComponent<GlowAnimator>();
    glow->image = glowImage;
    toolkit::Image* face = ColourBox(name, parent, {500, 260}, position, kModeButton);
    face->set_raycastTarget(true);
    theme::Round(face, theme::corner::kLarge);
    auto* button = face->gameObject()->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    theme::SetButtonStates(button);
    std::vector<toolkit::Text*> labels{
        Label("Title", face->gameObject(), {460, 80}, {0, 60}, title, 48),
        Label("Description", face->gameObject(), {460, 120}, {0, -50}, description, 28)};
    return {button, glow, labels};
}

}  // namespace

GameModeScreen* BuildGameModeScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = ScreenObject("GameModeScreen", screensParent);
    auto* screen = go->AddComponent<GameModeScreen>();
    screen->IsConcurrentWithScreens = false;
    Label("Title", go, {640, 100}, {0, 480}, "How do you want to watch?", 44);
    // With its glow this button spans y from 0 to 300 and the classic one from -370 to -70, so the
    // glows stay 70 apart.
    ModeButton fight = BuildModeButton("FightMode", go, {0, 150}, "Fight",
                                       "Watch your characters\nfight it out");
    ModeButton classic = BuildModeButton("ClassicMode", go, {0, -220}, "Classic",
                                         "Go through the answers\nquestion by question");
    screen->_glowAnimations = {fight.glow, classic.glow};
    // Only the classic mode's button and labels are handed to the screen; of the fight mode it
    // gets the glow alone. Whatever the screen does to these fields leaves the fight button as it
    // is.
    screen->_classicModeButton = classic.button;
    for (toolkit::Text* label : classic.labels)
        screen->_labels.emplace_back(label);
    const engine::Ref<GameModeScreen> target(screen);
    fight.button->OnClick += [target] {
        if (target)
            target->FightMode();
    };
    classic.button->OnClick += [target] {
        if (target)
            target->ClassicMode();
    };
    go->SetActive(true);
    return screen;
}

TopicsScreen* BuildTopicsScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = ScreenObject("TopicsScreen", screensParent);
    auto* screen = go->AddComponent<TopicsScreen>();
    screen->IsConcurrentWithScreens = false;
    // Unlike the game mode screen, this one may be shown together with the navigation menu.
    screen->IsConcurrentWithNavigationMenu = true;
    Label("Title", go, {520, 100}, {0, 560}, "Topics", 48);
    const engine::Ref<TopicsScreen> target(screen);

    toolkit::Image* info = ColourBox("InfoButton", go, {76, 76}, {290, 560}, kModeButton);
    info->set_raycastTarget(true);
    // The box has to stay square, here 76 x 76, for the disc to be round.
    theme::MakeCircle(info);
    Label("Label", info->gameObject(), {80, 80}, {0, 0}, "?", 40);
    info->gameObject()->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->ShowInfoPopup();
    };

    // The list spans y from -370 to 490: 20 below the title's box and 35 above the suggestion
    // button. At 330 a row, a little over two and a half categories show at once.
    toolkit::RectTransform* viewport = VerticalScrollView("Categories", go, {720, 860}, {0, 60});
    auto* list = viewport->gameObject()->AddComponent<CategoriesScrollAdapter>();
    list->params.defaultItemSize = kCategoryRowHeight;
    list->_rowTemplate = BuildCategoryRow;
    screen->_categoriesScrollAdapter = list;

    toolkit::Image* suggestion = ColourBox("Suggestion", go, {520, 90}, {0, -450}, kModeButton);
    suggestion->set_raycastTarget(true);
    theme::Round(suggestion, theme::corner::kMedium);
    Label("Label", suggestion->gameObject(), {520, 90}, {0, 0}, "Suggest a topic", 34);
    // The button is also a view, so that the screen can fade it in and out; it starts hidden and
    // the screen reaches it through _suggestionView.
    auto* suggestionView = suggestion->gameObject()->AddComponent<toolkit::UIView>();
    suggestionView->set_showAnimation(FadeAnimation(kFlagFade));
    suggestionView->set_hideAnimation(FadeAnimation(kFlagFade));
    suggestionView->SetHiddenWithoutNotify();
    screen->_suggestionView = suggestionView;
    suggestion->gameObject()->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->OpenSuggestion();
    };
    go->SetActive(true);
    return screen;
}

// The returned screens aren't kept here: the objects live on under their parent.
void BuildTopicScreens(engine::GameObject* screensParent) {
    BuildTopicsScreen(screensParent);
    BuildGameModeScreen(screensParent);
}

namespace {

constexpr int kBotEntries = 3;
constexpr engine::Vector2 kBotEntrySize{190, 200};

BotUIItem* BuildBotEntry(engine::GameObject* parent, int index, float y) {
    // Puts the middle entry at the centre: indices 0, 1 and 2 give x = -206, 0 and 206, a row 602
    // wide in a picker of 680. The fixed 1 is the middle index of three entries, so another
    // kBotEntries needs another offset.
    const float x = (static_cast<float>(index) - 1) * (kBotEntrySize.x + 16);
    const std::string name = "Bot" + std::to_string(index + 1);
    toolkit::Image* face = ColourBox(name.c_str(), parent, kBotEntrySize, {x, y}, kModeButton);
    face->set_raycastTarget(true);
    engine::GameObject* go = face->gameObject();
    auto* entry = go->AddComponent<BotUIItem>();
    entry->_difficultyLabel = Label("Difficulty", go, {kBotEntrySize.x, 50}, {0, 40}, "", 30);
    // The text is a pattern with a slot for the amount; a new wording has to keep the {0}.
    entry->_rewardLabel = Label("Reward", go, {kBotEntrySize.x, 40}, {0, -40}, "Up to {0} coins", 24);
    const engine::Ref<BotUIItem> target(entry);
    go->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->UserSelected();
    };
    return entry;
}

// Binds the template's button of that name to an action of the picker.
template <typename Popup>
void BindButton(toolkit::UIPopup* popup, const char* name, Popup* picker, void (Popup::*action)()) {
    toolkit::UIButton* button = popup->GetButton(name);
    // A template may lack the button, and then nothing is bound and nothing is reported. The name
    // must match the template's exactly.
    if (button == nullptr)
        return;
    const engine::Ref<Popup> target(picker);
    button->OnClick += [target, action] {
        if (target)
            (target.get()->*action)();
    };
}

constexpr float kPickerHeight = 900;

// Builds what both pickers share: the content box in the popup's container, the bot entries at the
// given height and the close button. The root must hold a UIPopup, which both callers test first.
// The content is returned inactive, so the caller can add its own parts before activating it.
template <typename Picker>
Picker* AddPicker(engine::GameObject* root, float botsY) {
    auto* popup = root->GetComponent<toolkit::UIPopup>();
    engine::GameObject* content =
        Centered("Picker", popup->container()->gameObject(), {680, kPickerHeight}, {0, 0})->gameObject();
    content->SetActive(false);
    auto* picker = content->AddComponent<Picker>();
    picker->_popup = popup;
    for (int i = 0; i < kBotEntries; ++i)
        picker->_botsUiItems.emplace_back(BuildBotEntry(content, i, botsY));
    // The type is named because Close belongs to BotSelectionPopup while picker may point to a
    // derived type; left to deduction, the two arguments would disagree.
    BindButton<BotSelectionPopup>(popup, "close", picker, &BotSelectionPopup::Close);
    return picker;
}

// The pulse is handed to the controller without being played; the picker that stores the loop
// decides when it runs.
UIAnimationController* AttentionLoop(engine::GameObject* go) {
    auto* loop = go->AddComponent<UIAnimationController>();
    loop->animation = Pulse(go, 1.06f, 0.6f);
    return loop;
}

constexpr float kFriendRowHeight = 110;

// One connection to challenge: avatar, name and handle, tapped as a whole.
engine::GameObject* FriendRow(engine::GameObject* parent) {
    // Measured from the row's centre, the avatar spans x from -295 to -205 and both texts from
    // -190 to 230, leaving 15 between them. The name lies above the middle and the handle below,
    // with 4 units between their boxes.
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("FriendRow", parent);
    rt->set_sizeDelta({0, kFriendRowHeight});
    engine::GameObject* row = rt->gameObject();
    row->SetActive(false);
    row->AddComponent<toolkit::Image>()->set_color(kModeButton);
    auto* item = row->AddComponent<UserUIItem>();
    item->avatarImage = Centered("Avatar", row, {90, 90}, {-250, 0})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    // Lets taps on the avatar through to the row, whose button covers the whole width.
    item->avatarImage->set_raycastTarget(false);
    // A friend without a picture shows the drawn avatar, not a blank square.
    item->defaultAvatar = pictures::DefaultAvatar();
    item->avatarImage->set_texture(item->defaultAvatar);
    item->nameLabel = Label("Name", row, {420, 44}, {20, 20}, "", 30);
    item->nameLabel->set_alignment(toolkit::TextAnchor::MiddleLeft);
    item->usernameLabel = Label("Username", row, {420, 36}, {20, -24}, "", 24);
    item->usernameLabel->set_alignment(toolkit::TextAnchor::MiddleLeft);
    item->CanAnimate = false;
    const engine::Ref<UserUIItem> target(item);
    row->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->UserSelected();
    };
    row->SetActive(true);
    return row;
}

constexpr engine::Color kSearchWell{0.88f, 0.9f, 0.95f, 1};
constexpr engine::Color kSearchInk{0.1f, 0.1f, 0.15f, 1};
constexpr engine::Color kSearchHint{0.45f, 0.47f, 0.55f, 1};

// The field spans x from -290 to 170 and the button from 180 to 300, within a bar 600 wide. The
// bar isn't made inactive here: it relies on being built under the picker's content, which is
// still inactive.
SearchController* BuildSearchBar(engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* bar = Centered("Search", parent, {600, 80}, position)->gameObject();
    // The bar sits on the popup's white card: a grey well and dark ink.
    toolkit::Image* field = ColourBox("Field", bar, {460, 70}, {-60, 0}, kSearchWell);
    field->set_raycastTarget(true);
    theme::Round(field, theme::corner::kMedium);
    auto* input = field->gameObject()->AddComponent<toolkit::InputField>();
    toolkit::Text* text = Label("Text", field->gameObject(), {400, 60}, {20, 0}, "", 30);
    text->set_alignment(toolkit::TextAnchor::MiddleLeft);
    text->set_color(kSearchInk);
    input->set_textComponent(text);
    // The hint has the same box as the typed text, so the first letter appears where the hint
    // began.
    toolkit::Text* hint = Label("Placeholder", field->gameObject(), {400, 60}, {20, 0},
                                "Find a player by username", 26);
    hint->set_alignment(toolkit::TextAnchor::MiddleLeft);
    hint->set_color(kSearchHint);
    input->set_placeholder(hint);
    toolkit::Image* button = ColourBox("SearchButton", bar, {120, 70}, {240, 0}, kModeButton);
    button->set_raycastTarget(true);
    Label("Label", button->gameObject(), {120, 70}, {0, 0}, "Search", 26);
    auto* buttonView = button->gameObject()->AddComponent<toolkit::UIView>();
    // The search button starts hidden; the controller gets its view to show it and its button to
    // react to it.
    buttonView->SetHiddenWithoutNotify();
    auto* search = bar->AddComponent<SearchController>();
    search->inputField = input;
    search->searchButtonView = buttonView;
    search->searchButton = button->gameObject()->AddComponent<toolkit::Button>();
    // The sign is a label of its own, left of the text's box, so it never becomes part of what the
    // player typed.
    toolkit::Text* at = Label("At", field->gameObject(), {30, 60}, {-205, 0}, "@", 30);
    at->set_color(kSearchInk);
    search->prefix = at->gameObject();
    return search;
}

void AddBotPicker(engine::GameObject* root) {
    if (root->GetComponent<toolkit::UIPopup>() != nullptr)
        AddPicker<BotSelectionPopup>(root, 0)->gameObject()->SetActive(true);
}

constexpr float kFriendsListHeight = 500;
// The picker stacks from its centre: bots from 400 down to 200, search bar from 180 to 100, then
// the list from 100 down to -400. The list's top is thus the bar's lower edge, and moving one
// means moving the other.
constexpr float kFriendsTop = 100;  // in the picker, under the search bar
constexpr float kPickerRaise = 60;
constexpr float kHintGap = 12;
constexpr float kSlackOverButtons = 60;

// A player with few connections: the card ends under the ones there are,
// the picker held by the card's top and the button band by its bottom.
void FitCardToConnections(toolkit::UIPopup* popup, engine::GameObject* picker,
                          FriendsScrollAdapter* list) {
    // Each part is pinned with the height of the box it sits in: the picker with the card's
    // height, the list and the hint with the picker's. Held by their tops, they stay in place when
    // the card gets shorter.
    toolkit::RectTransform* card = popup->containerRect();
    toolkit::RectTransform* pickerRect = toolkit::RectTransform::Of(picker);
    PinToTop(pickerRect, card->sizeDelta().y);
    // The bots follow the title closely.
    pickerRect->set_anchoredPosition(pickerRect->anchoredPosition() + engine::Vector2{0, kPickerRaise});
    for (const char* name : {"Friends", "NoConnections"})
        if (engine::GameObject* part = picker->Find(name))
            PinToTop(toolkit::RectTransform::Of(part), kPickerHeight);
    auto* fit = card->gameObject()->AddComponent<PopupListFit>();
    fit->list = list;
    // Row height and spacing must be those of the list itself. Four rows take 4 x 110 + 3 x 8 =
    // 464 of the 500 units, so up to four connections fit without filling the list.
    fit->rowHeight = kFriendRowHeight;
    fit->spacing = list->params.spacing;
    // The two designed heights belong together: the box height is the one that goes with a full
    // list of 500. A card 1000 high would give 1000 - 60 - 60 = 880, as the raised picker frees 60
    // at the bottom and the slack takes another 60.
    fit->designedListHeight = kFriendsListHeight;
    // The full list ends a little above the buttons.
    fit->designedBoxHeight = card->sizeDelta().y - kPickerRaise - kSlackOverButtons;
    if (engine::GameObject* hint = picker->Find("NoConnections")) {
        fit->trailer = toolkit::RectTransform::Of(hint);
        fit->trailerGap = kHintGap;
    }
}

void AddOpponentPicker(engine::GameObject* root) {
    if (root->GetComponent<toolkit::UIPopup>() == nullptr)
        return;
    // At 300 the bots fill the top of the picker, leaving the rest to the search bar and the
    // connections.
    auto* picker = AddPicker<OpponentSelectionPopup>(root, 300);
    engine::GameObject* content = picker->gameObject();
    auto* popup = root->GetComponent<toolkit::UIPopup>();
    // Below the search bar, down to the buttons.
    engine::GameObject* friends =
        Centered("Friends", content, {640, kFriendsListHeight}, {0, kFriendsTop - kFriendsListHeight / 2})
            ->gameObject();
    auto* list = friends->AddComponent<FriendsScrollAdapter>();
    list->params.defaultItemSize = kFriendRowHeight;
    list->params.spacing = 8;
    list->_rowTemplate = FriendRow;
    picker->_friendsScrollAdapter = list;
    // Without connections the hint takes the first row's place.
    picker->_noConnectionsLabel =
        Label("NoConnections", content, {600, 80}, {0, kFriendsTop - kFriendRowHeight / 2},
              "Invite your friends\nto challenge them!", 30);
    // Dark ink, because the hint lies on the white card. Its centre is 100 - 55 = 45, the middle
    // of the first row's place.
    picker->_noConnectionsLabel->set_color(kSearchInk);
    // Has to come after the list's spacing is set and after both the list and the hint exist,
    // since it reads the one and finds the others by name.
    FitCardToConnections(popup, content, list);
    picker->_searchController = BuildSearchBar(content, {0, 140});
    picker->_searchBarLoopAnimation = AttentionLoop(picker->_searchController->gameObject());
    // Without an invite button in the template the picker simply gets no loop for it.
    if (toolkit::UIButton* invite = popup->GetButton("invite_friend"))
        picker->_inviteButtonLoopAnimation = AttentionLoop(invite->gameObject());
    BindButton<OpponentSelectionPopup>(popup, "bot_info", picker,
                                       &OpponentSelectionPopup::ShowBotPopup);
    // The cast picks the overload without arguments, the only form BindButton can call.
    BindButton<OpponentSelectionPopup>(
        popup, "invite_friend", picker,
        static_cast<void (OpponentSelectionPopup::*)()>(&OpponentSelectionPopup::ShowInviteFriendPopup));
    content->SetActive(true);
}

}  // namespace

// The names are the only link between a template and its picker. Each function gets the popup's
// root and leaves it unchanged if it holds no UIPopup.
void RegisterOpponentPopups() {
    toolkit::PopupTemplates::Decorate("BotSelectionPopup", AddBotPicker);
    toolkit::PopupTemplates::Decorate("OpponentSelectionPopup", AddOpponentPicker);
}
