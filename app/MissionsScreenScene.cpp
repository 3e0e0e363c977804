/*
 * Builds the object trees of two screens and returns their screen components; what the screens
 * show later is left to those components. Both start from the same full-size background with a
 * fading view, add the screen component, then hang labels, buttons and rows on it and store the
 * parts in its fields. The missions list gets two row-building functions instead of finished rows,
 * while the daily screen gets its three mission views at once. Button handlers hold a Ref to their
 * target and test it before calling.
 */
#include "MissionsScreenScene.h"

#include <memory>
#include <string>

#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "economy/CompletedMissionUIItem.h"
#include "economy/DailyChallengeScreen.h"
#include "economy/DailyMissionUIItem.h"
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
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"
#include "ui/DateTimeTimer.h"
#include "ui/FormatLabel.h"

namespace {

constexpr float kScreenFade = 0.25f;
// Also handed to the list as its default item size, so the rows built here and the adapter's
// layout start from the same height.
constexpr float kRowHeight = 180;
constexpr float kRowWidth = 660;
const engine::Color kBackground{0.13f, 0.15f, 0.24f, 1};
const engine::Color kRowColour{0.22f, 0.25f, 0.38f, 1};
const engine::Color kBarTrack{0.35f, 0.38f, 0.52f, 1};
const engine::Color kBarFill{0.32f, 0.78f, 0.38f, 1};
const engine::Color kGold{1.0f, 0.8f, 0.2f, 1};

// A single-colour sprite looks the same at whatever size it is stretched to, so 8 by 8 pixels are
// enough.
toolkit::SpritePtr PlainSprite(const char* name, engine::Color colour) {
    return toolkit::Sprite::Create(std::make_shared<engine::Texture>(8, 8, colour), name);
}

// The reward pictures: coins by amount (a coin for the smallest bucket, a
// pile above it) and the two power-ups' own pictures.
std::shared_ptr<toolkit::SpriteAtlas> RewardAtlas() {
    // The lambda runs on the first call only; later calls return the same atlas, so the rows share
    // one set of sprites and a change to it would show in them all.
    static std::shared_ptr<toolkit::SpriteAtlas> atlas = [] {
        auto made = std::make_shared<toolkit::SpriteAtlas>();
        made->Add(pictures::Renamed(pictures::Coin(), "Coins300"));
        // These five names carry the same pile picture. The name is what tells the sprites apart,
        // so a new amount needs its own entry here even if it looks the same.
        for (const char* name : {"Coins1000", "Coins5000", "Coins10000", "Coins50000", "Coins"})
            made->Add(pictures::Renamed(pictures::CoinPile(), name));
        made->Add(pictures::Renamed(pictures::FiftyFifty(), "FiftyFifties"));
        made->Add(pictures::Renamed(pictures::TimeExtension(), "TimeExtensions"));
        return made;
    }();
    return atlas;
}

// What both row kinds show: background, picture, title, text and reward.
engine::GameObject* RowBase(const char* name, engine::GameObject* parent,
                            BaseMissionUIItem* (*addItem)(engine::GameObject*)) {
    // The two row kinds differ in their item component, so the caller passes a function that adds
    // the right one and returns it as the base type. The shared fields are filled here through
    // that base pointer; the caller then fetches the concrete component to set the rest.
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_sizeDelta({kRowWidth, kRowHeight});
    engine::GameObject* row = rt->gameObject();
    row->AddComponent<toolkit::Image>()->set_color(kRowColour);
    BaseMissionUIItem* item = addItem(row);
    // Offsets run from the row's centre, with edges at -330 and 330. The icon's box spans -315 to
    // -185, the texts -180 to 200, and the reward column starts at 215, so the three columns stay
    // clear of each other.
    item->mainIconBgImage = ColourBox("IconBackground", row, {130, 130}, {-250, 0}, kBarTrack);
    item->mainIconImage = Centered("Icon", row, {120, 120}, {-250, 0})
                              ->gameObject()
                              ->AddComponent<toolkit::RawImage>();
    item->titleLabel =
        Label("Title", row, {380, 50}, {10, 55}, "", 34, toolkit::TextAnchor::MiddleLeft);
    // The box ends 25 under the row's centre. The strip below is left to the row kind: the claim
    // button begins right there and the progress bar at 41 under the centre.
    item->infoLabel =
        Label("Info", row, {380, 60}, {10, 5}, "", 24, toolkit::TextAnchor::MiddleLeft);
    item->rewardTypeImage =
        ColourBox("RewardType", row, {50, 50}, {265, 40}, engine::Color::white());
    toolkit::Text* reward =
        Label("Reward", row, {100, 40}, {265, -10}, "x{0}", 30, toolkit::TextAnchor::MiddleLeft);
    // The label's text is a pattern with one slot: an amount of 50 in place of {0} reads x50.
    auto* rewardLabel = reward->gameObject()->AddComponent<FormatLabel>();
    rewardLabel->label = reward;
    item->rewardLabel = rewardLabel;
    item->spriteAtlas = RewardAtlas();
    return row;
}

engine::GameObject* ProgressRow(engine::GameObject* parent) {
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // RowBase takes. The cast is an upcast and needs no check.
    engine::GameObject* row = RowBase("ProgressMission", parent, [](engine::GameObject* go) {
        return static_cast<BaseMissionUIItem*>(go->AddComponent<ProgressMissionUIItem>());
    });
    auto* item = row->GetComponent<ProgressMissionUIItem>();
    toolkit::Image* track = ColourBox("ProgressBar", row, {380, 28}, {10, -55}, kBarTrack);
    // The fill is as large as the track and keeps that size. Being of the Filled type, it draws
    // only the part that the progressor asks for.
    toolkit::Image* fill = ColourBox("Fill", track->gameObject(), {380, 28}, {0, 0}, kBarFill);
    fill->set_type(toolkit::Image::Type::Filled);
    // A bar: it grows from the left end, not round the middle.
    fill->set_fillMethod(toolkit::Image::FillMethod::Horizontal);
    toolkit::Text* text = Label("Value", track->gameObject(), {380, 28}, {0, 0}, "", 22);
    auto* progressor = track->gameObject()->AddComponent<toolkit::UIProgressor>();
    progressor->AddTarget(fill);
    // The count stands apart from the "/ max" that the row puts after it.
    progressor->AddTarget(toolkit::UIProgressor::TextTarget{text, "", "{0} ", ""});
    item->progressor = progressor;
    // The view sits on the track, the parent of both the fill and the count, so showing or hiding
    // it takes the whole bar along.
    item->progressUiView = track->gameObject()->AddComponent<toolkit::UIView>();
    // This label has two writers: the progressor's text target puts the count in, and the row adds
    // the maximum. For 3 of 10 the target writes "3 " and the row's "/ 10" completes it.
    item->progressText = text;
    return row;
}

engine::GameObject* CompletedRow(engine::GameObject* parent) {
    engine::GameObject* row = RowBase("CompletedMission", parent, [](engine::GameObject* go) {
        return static_cast<BaseMissionUIItem*>(go->AddComponent<CompletedMissionUIItem>());
    });
    auto* item = row->GetComponent<CompletedMissionUIItem>();
    // This is the image RowBase put on the row itself, reused as the background that has a
    // redeemed and a redeemable look.
    item->bgImage = row->GetComponent<toolkit::Image>();
    item->redeemedBgSprite = PlainSprite("RedeemedBackground", kRowColour);
    item->redeemableBgSprite = PlainSprite("RedeemableBackground", kBarFill);
    item->redeemedLabelColor = engine::Color{0.7f, 0.7f, 0.7f, 1};
    item->redeemableLabelColor = engine::Color::white();
    toolkit::Image* buttonImage = ColourBox("ClaimButton", row, {240, 60}, {10, -55}, kGold);
    // The button gets its taps through this image, so it has to be a raycast target.
    buttonImage->set_raycastTarget(true);
    auto* button = buttonImage->gameObject()->AddComponent<toolkit::UIButton>();
    button->set_buttonName("ClaimButton");
    toolkit::Text* label =
        Label("Label", buttonImage->gameObject(), {240, 60}, {0, 0}, "Claim Reward", 28);
    // The text colour is derived from the button's own, so a change of kGold needs no second edit
    // here.
    label->set_color(theme::TextColourOn(kGold));
    button->set_label(label);
    // Pressed, and dimmed once the reward is claimed and it no longer acts.
    theme::SetButtonStates(button);
    item->uiButton = button;
    item->buttonUiView = buttonImage->gameObject()->AddComponent<toolkit::UIView>();
    // The handler keeps a Ref, not the raw pointer, and tests it on each click; with an empty Ref
    // the click does nothing.
    const engine::Ref<CompletedMissionUIItem> target(item);
    button->OnClick += [target] {
        if (target)
            target->Redeem();
    };
    return row;
}

// The name serves twice, for the object and for the view within the "Screens" category, so
// renaming a screen also changes the name its view goes by.
engine::GameObject* ScreenObject(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    FadingView(go, "Screens", name, true, kScreenFade);
    return go;
}

// Returns the button without a handler; the caller adds its own to OnClick. The name is both the
// object's and the button's.
toolkit::UIButton* TextButton(const char* name, engine::GameObject* parent, const char* text,
                              engine::Vector2 position) {
    toolkit::Image* image = ColourBox(name, parent, {240, 80}, position, kBarTrack);
    image->set_raycastTarget(true);
    auto* button = image->gameObject()->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    Label("Label", image->gameObject(), {240, 80}, {0, 0}, text, 32);
    return button;
}

// The column has room for three. A fourth view would be centred at -210 and reach down to -285,
// into the play button, whose top edge is at -260.
constexpr int kDailyMissionViews = 3;
constexpr float kDailyRowHeight = 150;

// The index counts from 0 at the top, the object names from 1. With a step of 170, a row and its
// gap of 20, the centres stand at 300, 130 and -40.
DailyMissionUIItem* DailyMissionView(engine::GameObject* parent, int index) {
    const std::string name = "DailyMission" + std::to_string(index + 1);
    toolkit::RectTransform* rt =
        Centered(name.c_str(), parent, {kRowWidth, kDailyRowHeight},
                 {0, 300 - static_cast<float>(index) * (kDailyRowHeight + 20)});
    engine::GameObject* row = rt->gameObject();
    auto* item = row->AddComponent<DailyMissionUIItem>();
    // The three backgrounds fill the same rectangle, one per state of the mission, so only one can
    // be seen at a time. They are made before the texts and the reward so that these lie over
    // them.
    item->passedBgImage = ColourBox("PassedBackground", row, {kRowWidth, kDailyRowHeight}, {0, 0},
                                    engine::Color{0.18f, 0.2f, 0.3f, 1});
    item->currentBgImage =
        ColourBox("CurrentBackground", row, {kRowWidth, kDailyRowHeight}, {0, 0}, kBarFill);
    item->upcomingBgImage =
        ColourBox("UpcomingBackground", row, {kRowWidth, kDailyRowHeight}, {0, 0}, kRowColour);
    item->titleLabel =
        Label("Title", row, {420, 50}, {-90, 35}, "", 32, toolkit::TextAnchor::MiddleLeft);
    item->resultLabel =
        Label("Result", row, {420, 50}, {-90, -30}, "", 30, toolkit::TextAnchor::MiddleLeft);
    item->rewardImage = ColourBox("RewardImage", row, {60, 60}, {230, 20}, engine::Color::white());
    item->rewardLabel =
        Label("Reward", row, {100, 40}, {240, -40}, "", 30, toolkit::TextAnchor::MiddleLeft);
    item->fiftyFiftiesSprite = pictures::Renamed(pictures::FiftyFifty(), "FiftyFifties");
    item->timeExtensionsSprite = pictures::Renamed(pictures::TimeExtension(), "TimeExtensions");
    item->coinsSprite = pictures::Renamed(pictures::Coin(), "Coins");
    item->activeColor = engine::Color::white();
    item->completedColor = engine::Color{0.6f, 0.6f, 0.65f, 1};
    // A short pulse of the wins still to go.
    auto* pulse = item->resultLabel->gameObject()->AddComponent<toolkit::TweenAnimation>();
    // Two loops in Yoyo mode are one swell to 1.08 and one return, so the text ends at the size it
    // started from; an odd number of loops would leave it enlarged. With autoPlay off it stays
    // still until it is played through textTween.
    pulse->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    pulse->settings.endValue = {1.08f, 1.08f, 1};
    pulse->settings.duration = 0.4f;
    pulse->settings.loops = 2;
    pulse->settings.loopType = toolkit::LoopType::Yoyo;
    pulse->settings.autoPlay = false;
    item->textTween = pulse;
    return item;
}

}  // namespace

MissionsScreen* BuildMissionsScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = ScreenObject("MissionsScreen", screensParent);
    auto* screen = go->AddComponent<MissionsScreen>();
    screen->IsConcurrentWithScreens = false;

    Label("Title", go, {640, 100}, {0, 560}, "Missions", 48);
    // The list spans 470 down to -490, between the title, which ends at 510, and the close button,
    // which starts at -520. At 180 a row, that is a little over five rows in view.
    toolkit::RectTransform* viewport = VerticalScrollView("List", go, {kRowWidth, 960}, {0, -10});
    auto* list = viewport->gameObject()->AddComponent<MissionsScrollAdapter>();
    list->params.defaultItemSize = kRowHeight;
    // The templates are functions, not objects: the adapter can call them with a parent whenever
    // it needs another row of that kind.
    list->progressTemplate = ProgressRow;
    list->completedTemplate = CompletedRow;
    list->preFetchedItemsCount = 5;
    screen->scrollAdapter = list;

    const engine::Ref<MissionsScreen> target(screen);
    TextButton("CloseButton", go, "Close", {0, -560})->OnClick += [target] {
        if (target)
            target->Close();
    };
    return screen;
}

DailyChallengeScreen* BuildDailyChallengeScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = ScreenObject("DailyChallengeScreen", screensParent);
    auto* screen = go->AddComponent<DailyChallengeScreen>();
    screen->IsConcurrentWithScreens = false;
    Label("Title", go, {640, 100}, {0, 560}, "Daily challenge", 48);
    // Views are appended from the top down, so uiItems[0] is the highest row.
    for (int i = 0; i < kDailyMissionViews; ++i)
        screen->uiItems.emplace_back(DailyMissionView(go, i));

    // The view, the timer and the countdown's label share this object or hang under it, so the
    // timer can fade apart from the rest of the screen.
    engine::GameObject* timerObject = Centered("Timer", go, {400, 60}, {0, 450})->gameObject();
    toolkit::UIView* timerView =
        FadingView(timerObject, "DailyChallenge", "Timer", true, kScreenFade);
    auto* countdown = timerObject->AddComponent<DateTimeTimer>();
    countdown->label = Label("Countdown", timerObject, {400, 60}, {0, 0}, "", 34);
    screen->timerUIView = timerView;
    screen->timer = countdown;

    const engine::Ref<DailyChallengeScreen> target(screen);
    toolkit::UIButton* play = TextButton("PlayButton", go, "Play", {0, -300});
    toolkit::UIView* playView =
        FadingView(play->gameObject(), "DailyChallenge", "PlayButton", true, kScreenFade);
    // The play button has a view of its own, so the screen can hide it while the missions and the
    // close button stay.
    screen->playButtonUIView = playView;
    play->OnClick += [target] {
        if (target)
            target->Play();
    };
    TextButton("CloseButton", go, "Close", {0, -560})->OnClick += [target] {
        if (target)
            target->Close();
    };
    return screen;
}
