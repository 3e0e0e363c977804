#include "TopicScreensScene.h"

#include <string>
#include <vector>

#include "SceneLayout.h"
#include "engine/GameObject.h"
#include "game/CategoryUIView.h"
#include "game/ChallengePopup.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/GameModeScreen.h"
#include "game/TopicsScreen.h"
#include "game/TopicToggleUIItem.h"
#include "game/TopicUIItem.h"
#include "game/TopicsScrollAdapter.h"
#include "toolkit/Image.h"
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
#include "ui/GlowAnimator.h"
#include "ui/UserUIItem.h"

namespace {

constexpr engine::Color kPictureBackground{0.16f, 0.24f, 0.48f, 1};
constexpr engine::Color kBarTrack{1, 1, 1, 0.2f};
constexpr engine::Color kBarFill{0.32f, 0.78f, 0.38f, 1};
constexpr engine::Color kSelection{1, 0.84f, 0.25f, 1};
constexpr engine::Vector2 kTileSize{200, 250};
constexpr engine::Vector2 kPictureSize{180, 180};
constexpr float kCategoryRowHeight = 330;
constexpr float kFlagFade = 0.2f;

toolkit::Image* Box(const char* name, engine::GameObject* parent, engine::Vector2 size,
                    engine::Vector2 position, engine::Color colour) {
    auto* image =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(colour);
    image->set_raycastTarget(false);
    return image;
}

// Lays the tile's views out on an inactive row and wires them into the item.
void LayOutTile(engine::GameObject* row, TopicUIItem* item) {
    toolkit::RawImage* picture =
        Centered("Picture", row, kPictureSize, {0, 25})->gameObject()->AddComponent<toolkit::RawImage>();
    item->_rawImage = picture;
    item->_button = picture->gameObject()->AddComponent<toolkit::UIButton>();
    item->_button->set_buttonName("Topic");
    item->_titleLabel = Label("Title", row, {kTileSize.x, 40}, {0, -90}, "", 24);

    toolkit::Image* track = Box("ProgressBar", row, {kPictureSize.x - 20, 12}, {0, 50 - kPictureSize.y / 2}, kBarTrack);
    toolkit::Image* fill = Box("Fill", track->gameObject(), {kPictureSize.x - 20, 12}, {0, 0}, kBarFill);
    auto* bar = track->gameObject()->AddComponent<toolkit::Slider>();
    bar->set_interactable(false);
    bar->set_maxValue(100);
    bar->set_fillRect(fill->gameObject()->GetComponent<toolkit::RectTransform>());
    item->_progressBar = bar;
    track->gameObject()->SetActive(false);

    auto* pulse = row->AddComponent<toolkit::TweenAnimation>();
    pulse->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    pulse->settings.endValue = {1.04f, 1.04f, 1};
    pulse->settings.duration = 0.8f;
    pulse->settings.loops = -1;
    pulse->settings.loopType = toolkit::LoopType::Yoyo;
    pulse->settings.autoPlay = false;
    pulse->settings.ignoreTimeScale = true;
    item->_idleAnimation = pulse;
}

template <typename Item>
engine::GameObject* TileRow(const char* name, engine::GameObject* parent, Item** made) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_sizeDelta(kTileSize);
    engine::GameObject* row = rt->gameObject();
    row->SetActive(false);
    auto* item = row->AddComponent<Item>();
    LayOutTile(row, item);
    *made = item;
    return row;
}

toolkit::ViewAnimation FlagFade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kFlagFade;
    return fade;
}

}  // namespace

engine::GameObject* BuildTopicTile(engine::GameObject* parent) {
    TopicUIItem* item = nullptr;
    engine::GameObject* row = TileRow("TopicTile", parent, &item);
    row->SetActive(true);
    return row;
}

engine::GameObject* BuildTopicToggleTile(engine::GameObject* parent) {
    TopicToggleUIItem* item = nullptr;
    engine::GameObject* row = TileRow("TopicToggleTile", parent, &item);
    toolkit::Image* border = Box("SelectionBorder", row, {kPictureSize.x + 12, kPictureSize.y + 12},
                                 {0, 25}, kSelection);
    // Behind the picture.
    border->gameObject()->SetSiblingIndex(0);
    border->set_enabled(false);
    item->_selectionBorderImage = border;
    toolkit::Image* flag = Box("SelectionFlag", row, {48, 48}, {70, 95}, kSelection);
    auto* flagView = flag->gameObject()->AddComponent<toolkit::UIView>();
    flagView->set_showAnimation(FlagFade());
    flagView->set_hideAnimation(FlagFade());
    flagView->SetHiddenWithoutNotify();
    item->_selectionFlagView = flagView;
    row->SetActive(true);
    return row;
}

engine::GameObject* BuildCategoryRow(engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("CategoryRow", parent);
    rt->set_sizeDelta({0, kCategoryRowHeight});
    engine::GameObject* row = rt->gameObject();
    row->SetActive(false);
    auto* view = row->AddComponent<CategoryUIView>();
    view->_titleLabel = Label("Title", row, {640, 50}, {0, kCategoryRowHeight / 2 - 30}, "", 34);
    view->_titleLabel->set_alignment(toolkit::TextAnchor::MiddleLeft);

    toolkit::RectTransform* strip = Centered("Topics", row, {680, kTileSize.y}, {0, -25});
    strip->gameObject()->AddComponent<toolkit::ScrollRect>();
    auto* topics = strip->gameObject()->AddComponent<TopicsScrollAdapter>();
    topics->params.axis = toolkit::Axis::Horizontal;
    topics->params.defaultItemSize = kTileSize.x;
    topics->params.spacing = 16;
    topics->_rowTemplate = BuildTopicTile;
    view->_topicsScrollAdapter = topics;

    // Stays over the strip until the topics are shown; a tap on it tries again.
    toolkit::Image* reload = Box("Reload", row, {680, kTileSize.y}, {0, -25}, {0, 0, 0, 0});
    reload->set_raycastTarget(true);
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

toolkit::ViewAnimation ScreenFade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kScreenFade;
    return fade;
}

engine::GameObject* ScreenObject(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kScreenBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName(name);
    view->set_showAnimation(ScreenFade());
    view->set_hideAnimation(ScreenFade());
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    return go;
}

struct ModeButton {
    toolkit::UIButton* button;
    GlowAnimator* glow;
    std::vector<toolkit::Text*> labels;
};

ModeButton BuildModeButton(const char* name, engine::GameObject* parent, engine::Vector2 position,
                           const std::string& title, const std::string& description) {
    toolkit::Image* glowImage = Box("Glow", parent, {540, 300}, position, kGlow);
    auto* glow = glowImage->gameObject()->AddComponent<GlowAnimator>();
    glow->image = glowImage;
    toolkit::Image* face = Box(name, parent, {500, 260}, position, kModeButton);
    face->set_raycastTarget(true);
    auto* button = face->gameObject()->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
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
    ModeButton fight = BuildModeButton("FightMode", go, {0, 150}, "Fight",
                                       "Watch your characters\nfight it out");
    ModeButton classic = BuildModeButton("ClassicMode", go, {0, -220}, "Classic",
                                         "Go through the answers\nquestion by question");
    screen->_glowAnimations = {fight.glow, classic.glow};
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
    screen->IsConcurrentWithNavigationMenu = true;
    Label("Title", go, {520, 100}, {0, 560}, "Topics", 48);
    const engine::Ref<TopicsScreen> target(screen);

    toolkit::Image* info = Box("InfoButton", go, {80, 80}, {290, 560}, kModeButton);
    info->set_raycastTarget(true);
    Label("Label", info->gameObject(), {80, 80}, {0, 0}, "?", 40);
    info->gameObject()->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->ShowInfoPopup();
    };

    toolkit::RectTransform* viewport = Centered("Categories", go, {720, 940}, {0, 20});
    viewport->gameObject()->AddComponent<toolkit::ScrollRect>();
    auto* list = viewport->gameObject()->AddComponent<CategoriesScrollAdapter>();
    list->params.defaultItemSize = kCategoryRowHeight;
    list->_rowTemplate = BuildCategoryRow;
    screen->_categoriesScrollAdapter = list;

    toolkit::Image* suggestion = Box("Suggestion", go, {520, 90}, {0, -510}, kModeButton);
    suggestion->set_raycastTarget(true);
    Label("Label", suggestion->gameObject(), {520, 90}, {0, 0}, "Suggest a topic", 34);
    auto* suggestionView = suggestion->gameObject()->AddComponent<toolkit::UIView>();
    suggestionView->set_showAnimation(FlagFade());
    suggestionView->set_hideAnimation(FlagFade());
    suggestionView->SetHiddenWithoutNotify();
    screen->_suggestionView = suggestionView;
    suggestion->gameObject()->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->OpenSuggestion();
    };
    go->SetActive(true);
    return screen;
}

void BuildTopicScreens(engine::GameObject* screensParent) {
    BuildTopicsScreen(screensParent);
    BuildGameModeScreen(screensParent);
}

namespace {

constexpr engine::Vector2 kUserItemSize{180, 220};

UserUIItem* BuildUserItem(const char* name, engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* go = Centered(name, parent, kUserItemSize, position)->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    item->avatarImage = Centered("Avatar", go, {140, 140}, {0, 30})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    item->avatarImage->set_raycastTarget(false);
    item->nameLabel = Label("Name", go, {kUserItemSize.x, 40}, {0, -70}, "", 26);
    return item;
}

// The player left, the topic in the middle, the opponent right, between the
// popup's message and its buttons.
void AddChallengeContent(engine::GameObject* popupRoot) {
    auto* popup = popupRoot->GetComponent<toolkit::UIPopup>();
    if (popup == nullptr || popup->container() == nullptr)
        return;
    engine::GameObject* content =
        Centered("Challenge", popup->container()->gameObject(), {600, 240}, {0, 20})->gameObject();
    content->SetActive(false);
    auto* script = content->AddComponent<ChallengePopup>();
    script->_uiPopup = popup;
    if (popup->labelCount() > 1)
        script->_messageTMP = popup->GetLabelText(1);
    script->_playerUiItem = BuildUserItem("Player", content, {-200, 0});
    script->_opponentUiItem = BuildUserItem("Opponent", content, {200, 0});
    engine::GameObject* tile = BuildTopicTile(content);
    tile->GetComponent<toolkit::RectTransform>()->set_anchoredPosition({0, 0});
    script->_topicUiItem = tile->GetComponent<TopicUIItem>();
    content->SetActive(true);
}

}  // namespace

void DecorateChallengePopups() {
    for (const char* name :
         {"ChallengedPopup", "FightingPopup", "OpponentForfeitedPopup", "OpponentDeclinedPopup",
          "FriendSignedUpPopup", "NudgedPopup", "UserFoundNotificationPopup"}) {
        toolkit::PopupTemplates::Factory designed = toolkit::PopupTemplates::Get(name);
        if (!designed)
            continue;
        toolkit::PopupTemplates::Register(name, [designed](engine::GameObject* parent) {
            engine::GameObject* root = designed(parent);
            if (root != nullptr)
                AddChallengeContent(root);
            return root;
        });
    }
}
