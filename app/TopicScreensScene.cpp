#include "TopicScreensScene.h"

#include <string>

#include "SceneLayout.h"
#include "engine/GameObject.h"
#include "game/CategoryUIView.h"
#include "game/TopicToggleUIItem.h"
#include "game/TopicUIItem.h"
#include "game/TopicsScrollAdapter.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Slider.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"

namespace {

constexpr engine::Color kPictureBackground{0.16f, 0.24f, 0.48f, 1};
constexpr engine::Color kBarTrack{1, 1, 1, 0.2f};
constexpr engine::Color kBarFill{0.32f, 0.78f, 0.38f, 1};
constexpr engine::Color kSelection{1, 0.84f, 0.25f, 1};
constexpr engine::Vector2 kTileSize{200, 250};
constexpr engine::Vector2 kPictureSize{180, 180};
constexpr float kCategoryRowHeight = 330;
constexpr float kFlagFade = 0.2f;

toolkit::Text* Label(const char* name, engine::GameObject* parent, engine::Vector2 size,
                     engine::Vector2 position, const std::string& text, float fontSize) {
    auto* label = Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    label->set_alignment(toolkit::TextAnchor::MiddleCenter);
    label->set_raycastTarget(false);
    return label;
}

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
