#include "MissionsScreenScene.h"

#include <memory>
#include <string>

#include "SceneLayout.h"
#include "economy/CompletedMissionUIItem.h"
#include "economy/MissionsScreen.h"
#include "economy/MissionsScrollAdapter.h"
#include "economy/ProgressMissionUIItem.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Sprite.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"
#include "toolkit/TextAnchor.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/FormatLabel.h"

namespace {

constexpr float kScreenFade = 0.25f;
constexpr float kRowHeight = 180;
constexpr float kRowWidth = 660;
const engine::Color kBackground{0.13f, 0.15f, 0.24f, 1};
const engine::Color kRowColour{0.22f, 0.25f, 0.38f, 1};
const engine::Color kBarTrack{0.35f, 0.38f, 0.52f, 1};
const engine::Color kBarFill{0.32f, 0.78f, 0.38f, 1};
const engine::Color kGold{1.0f, 0.8f, 0.2f, 1};

toolkit::Text* Label(const char* name, engine::GameObject* parent, const std::string& text,
                     float fontSize, engine::Vector2 size, engine::Vector2 position) {
    auto* label =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    label->set_alignment(toolkit::TextAnchor::MiddleLeft);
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

toolkit::SpritePtr PlainSprite(const char* name, engine::Color colour) {
    return toolkit::Sprite::Create(std::make_shared<engine::Texture>(8, 8, colour), name);
}

// The reward pictures by amount: coin piles that grow with the bucket.
std::shared_ptr<toolkit::SpriteAtlas> RewardAtlas() {
    static std::shared_ptr<toolkit::SpriteAtlas> atlas = [] {
        auto made = std::make_shared<toolkit::SpriteAtlas>();
        for (const char* name :
             {"Coins300", "Coins1000", "Coins5000", "Coins10000", "Coins50000", "Coins"})
            made->Add(PlainSprite(name, kGold));
        return made;
    }();
    return atlas;
}

toolkit::ViewAnimation Fade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = kScreenFade;
    return fade;
}

// What both row kinds show: background, picture, title, text and reward.
engine::GameObject* RowBase(const char* name, engine::GameObject* parent,
                            BaseMissionUIItem* (*addItem)(engine::GameObject*)) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_sizeDelta({kRowWidth, kRowHeight});
    engine::GameObject* row = rt->gameObject();
    row->AddComponent<toolkit::Image>()->set_color(kRowColour);
    BaseMissionUIItem* item = addItem(row);
    item->mainIconBgImage = Box("IconBackground", row, {130, 130}, {-250, 0}, kBarTrack);
    item->mainIconImage = Centered("Icon", row, {120, 120}, {-250, 0})
                              ->gameObject()
                              ->AddComponent<toolkit::RawImage>();
    item->titleLabel = Label("Title", row, "", 34, {380, 50}, {10, 55});
    item->infoLabel = Label("Info", row, "", 24, {380, 60}, {10, 5});
    item->rewardTypeImage = Box("RewardType", row, {50, 50}, {265, 40}, engine::Color::white());
    toolkit::Text* reward = Label("Reward", row, "x{0}", 30, {100, 40}, {265, -10});
    auto* rewardLabel = reward->gameObject()->AddComponent<FormatLabel>();
    rewardLabel->label = reward;
    item->rewardLabel = rewardLabel;
    item->spriteAtlas = RewardAtlas();
    return row;
}

engine::GameObject* ProgressRow(engine::GameObject* parent) {
    engine::GameObject* row = RowBase("ProgressMission", parent, [](engine::GameObject* go) {
        return static_cast<BaseMissionUIItem*>(go->AddComponent<ProgressMissionUIItem>());
    });
    auto* item = row->GetComponent<ProgressMissionUIItem>();
    toolkit::Image* track = Box("ProgressBar", row, {380, 28}, {10, -55}, kBarTrack);
    toolkit::Image* fill = Box("Fill", track->gameObject(), {380, 28}, {0, 0}, kBarFill);
    fill->set_type(toolkit::Image::Type::Filled);
    toolkit::Text* text = Label("Value", track->gameObject(), "", 22, {380, 28}, {0, 0});
    text->set_alignment(toolkit::TextAnchor::MiddleCenter);
    auto* progressor = track->gameObject()->AddComponent<toolkit::UIProgressor>();
    progressor->AddTarget(fill);
    progressor->AddTarget(toolkit::UIProgressor::TextTarget{text, "", "{0}", ""});
    item->progressor = progressor;
    item->progressUiView = track->gameObject()->AddComponent<toolkit::UIView>();
    item->progressText = text;
    return row;
}

engine::GameObject* CompletedRow(engine::GameObject* parent) {
    engine::GameObject* row = RowBase("CompletedMission", parent, [](engine::GameObject* go) {
        return static_cast<BaseMissionUIItem*>(go->AddComponent<CompletedMissionUIItem>());
    });
    auto* item = row->GetComponent<CompletedMissionUIItem>();
    item->bgImage = row->GetComponent<toolkit::Image>();
    item->redeemedBgSprite = PlainSprite("RedeemedBackground", kRowColour);
    item->redeemableBgSprite = PlainSprite("RedeemableBackground", kBarFill);
    item->redeemedLabelColor = engine::Color{0.7f, 0.7f, 0.7f, 1};
    item->redeemableLabelColor = engine::Color::white();
    toolkit::Image* buttonImage = Box("ClaimButton", row, {240, 60}, {10, -55}, kGold);
    buttonImage->set_raycastTarget(true);
    auto* button = buttonImage->gameObject()->AddComponent<toolkit::UIButton>();
    button->set_buttonName("ClaimButton");
    toolkit::Text* label =
        Label("Label", buttonImage->gameObject(), "Claim Reward", 28, {240, 60}, {0, 0});
    label->set_alignment(toolkit::TextAnchor::MiddleCenter);
    button->set_label(label);
    item->uiButton = button;
    item->buttonUiView = buttonImage->gameObject()->AddComponent<toolkit::UIView>();
    const engine::Ref<CompletedMissionUIItem> target(item);
    button->OnClick += [target] {
        if (target)
            target->Redeem();
    };
    return row;
}

}  // namespace

MissionsScreen* BuildMissionsScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = Stretched("MissionsScreen", screensParent)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName("MissionsScreen");
    view->set_showAnimation(Fade());
    view->set_hideAnimation(Fade());
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* screen = go->AddComponent<MissionsScreen>();
    screen->IsConcurrentWithScreens = false;

    Label("Title", go, "Missions", 48, {640, 100}, {0, 560})
        ->set_alignment(toolkit::TextAnchor::MiddleCenter);
    toolkit::RectTransform* viewport = Centered("List", go, {kRowWidth, 960}, {0, -10});
    auto* list = viewport->gameObject()->AddComponent<MissionsScrollAdapter>();
    list->params.defaultItemSize = kRowHeight;
    list->progressTemplate = ProgressRow;
    list->completedTemplate = CompletedRow;
    list->preFetchedItemsCount = 5;
    screen->scrollAdapter = list;

    toolkit::Image* close = Box("CloseButton", go, {240, 80}, {0, -560}, kBarTrack);
    close->set_raycastTarget(true);
    auto* closeButton = close->gameObject()->AddComponent<toolkit::UIButton>();
    closeButton->set_buttonName("CloseButton");
    Label("Label", close->gameObject(), "Close", 32, {240, 80}, {0, 0})
        ->set_alignment(toolkit::TextAnchor::MiddleCenter);
    const engine::Ref<MissionsScreen> target(screen);
    closeButton->OnClick += [target] {
        if (target)
            target->Close();
    };
    return screen;
}
