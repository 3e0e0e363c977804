/*
 * Lays out the small composite widgets that statistics, leaderboard and share-card scenes are put
 * together from. Each function creates a centred object, adds the script that will drive it,
 * builds the children and stores them in the script's fields, then returns the script. The texts
 * set here are empty or still hold their placeholders, and pictures start as defaults; real values
 * arrive later through those fields. Sizes of the children are derived from the size passed in, so
 * the layouts scale with it.
 */
#include "StatisticsLayout.h"

#include <algorithm>

#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "game/TopicUIItem.h"
#include "social/RankingViewItem.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "ui/MeasurementDeviceController.h"
#include "ui/UserUIItem.h"

namespace statistics_layout {

// The radius is at most a quarter of the shorter side, which keeps thin boxes from being all
// corner: the gauge's needle, 6 units thick, gets no more than 1.5.
toolkit::Image* Box(const char* name, engine::GameObject* parent, engine::Vector2 size,
                    engine::Vector2 position, engine::Color colour) {
    auto* image =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(colour);
    image->set_raycastTarget(false);
    theme::Round(image, std::min(theme::corner::kMedium, std::min(size.x, size.y) / 4));
    return image;
}

// Works on the labels the item holds at this moment and skips missing ones, so it must come after
// they are assigned.
void EndInEllipsis(UserUIItem* item) {
    for (toolkit::Text* label : {item->nameLabel.get(), item->usernameLabel.get()})
        if (label != nullptr)
            OneLine(label);
}

// Reads avatarImage to choose the tap target, so the avatar must be assigned first. Each call adds
// another button; use it once per item.
void AddProfileButton(UserUIItem* item) {
    engine::GameObject* target = item->gameObject();
    if (item->avatarImage) {
        // The item builders switch the avatar's raycasts off. They are turned on again here, since
        // the button needs a graphic that receives taps.
        target = item->avatarImage->gameObject();
        item->avatarImage->set_raycastTarget(true);
    } else if (target->GetComponent<toolkit::Image>() == nullptr) {
        // An item without an avatar is tapped anywhere on it.
        target->AddComponent<toolkit::Image>()->set_color({0, 0, 0, 0});
    }
    auto* button = target->AddComponent<toolkit::UIButton>();
    button->set_buttonName("Profile");
    button->OnClick += engine::Delegate<>::Bind(item, &UserUIItem::SelectProfile);
    // Kept on the item so that its script can reach the button later.
    item->profileButton = button;
}

// With an avatar of 100 the item is 160 by 170. The avatar is raised by 30 to make room for the
// text, the name is centred at -48 and the handle at -76. The name's box starts 11 units below the
// avatar whatever its size. The labels may be 40 units wider than the item.
UserUIItem* UserItem(const char* name, engine::GameObject* parent, engine::Vector2 position,
                     float avatarSize, bool profileButton) {
    const engine::Vector2 size{avatarSize + 60, avatarSize + 70};
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    item->avatarImage = Centered("Avatar", go, {avatarSize, avatarSize}, {0, 30})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    // Off by default so that an item without a profile button lets taps through its avatar;
    // AddProfileButton reverses it.
    item->avatarImage->set_raycastTarget(false);
    item->avatarImage->set_texture(DefaultAvatar());
    item->defaultAvatar = DefaultAvatar();
    item->nameLabel = Label("Name", go, {size.x + 40, 34}, {0, -avatarSize / 2 + 2}, "", 24);
    item->usernameLabel =
        Label("Username", go, {size.x + 40, 28}, {0, -avatarSize / 2 - 26}, "", 18);
    EndInEllipsis(item);
    item->CanAnimate = false;
    if (profileButton)
        AddProfileButton(item);
    return item;
}

UserUIItem* UserRowItem(const char* name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position, bool profileButton) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    auto* item = go->AddComponent<UserUIItem>();
    // The avatar is a square 20 units less than the row's height, which leaves 10 above and below.
    const float avatar = size.y - 20;
    item->avatarImage = Centered("Avatar", go, {avatar, avatar}, {-size.x / 2 + avatar / 2 + 6, 0})
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    item->avatarImage->set_raycastTarget(false);
    item->avatarImage->set_texture(DefaultAvatar());
    item->defaultAvatar = DefaultAvatar();
    // For a row of 400 by 80 the avatar is 60 wide and spans -194 to -134. The text is then 320
    // wide, centred at 36, and spans -124 to 196: 10 units after the avatar and 4 before the row's
    // end. The row must be wider than its height for any text width to remain.
    const float textWidth = size.x - avatar - 20;
    const float textX = -size.x / 2 + avatar + 16 + textWidth / 2;
    item->nameLabel =
        Label("Name", go, {textWidth, 34}, {textX, 14}, "", 24, toolkit::TextAnchor::MiddleLeft);
    item->usernameLabel = Label("Username", go, {textWidth, 28}, {textX, -18}, "", 18,
                                toolkit::TextAnchor::MiddleLeft);
    // Long names end in an ellipsis inside the row rather than running into its points.
    EndInEllipsis(item);
    item->CanAnimate = false;
    if (profileButton)
        AddProfileButton(item);
    return item;
}

RankingViewItem* Ranks(const char* name, engine::GameObject* parent, engine::Vector2 size,
                       engine::Vector2 position, bool buttons, float fontSize) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    auto* ranks = go->AddComponent<RankingViewItem>();
    // Three cells with two gaps of 10. A width of 320 gives cells of 100 centred at -110, 0 and
    // 110, which fill it exactly.
    const float width = (size.x - 20) / 3;
    struct Place {
        const char* name;
        const char* format;
        void (RankingViewItem::*action)();
    };
    // The order is both the order on screen, left to right, and the order in which the labels are
    // handed to the script after the loop. Moving an entry means changing those assignments too.
    const Place places[] = {
        {"World", "World\n{0}{1}", &RankingViewItem::ShowGlobalLeaderboard},
        {"Local", "Local\n{0}{1}", &RankingViewItem::ShowLocalLeaderboard},
        {"Friends", "Friends\n{0}{1}", &RankingViewItem::ShowNetworkLeaderboard}};
    toolkit::Text* labels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const engine::Vector2 at{(static_cast<float>(i) - 1) * (width + 10), 0};
        engine::GameObject* cell = Centered(places[i].name, go, {width, size.y}, at)->gameObject();
        // Without buttons a cell is just its label: no background is added, and the entry's action
        // goes unused.
        if (buttons) {
            theme::Round(cell->AddComponent<toolkit::Image>(), theme::corner::kMedium);
            cell->GetComponent<toolkit::Image>()->set_color(theme::colour::kQuiet);
            auto* button = cell->AddComponent<toolkit::UIButton>();
            button->set_buttonName(places[i].name);
            button->OnClick += engine::Delegate<>::Bind(ranks, places[i].action);
        }
        // The format becomes the label's designed text with its placeholders intact; nothing fills
        // them in here.
        labels[i] = Label("Rank", cell, {width, size.y}, {0, 0}, places[i].format, fontSize);
    }
    ranks->_worldRankLabel = labels[0];
    ranks->_localRankLabel = labels[1];
    ranks->_networkRankLabel = labels[2];
    return ranks;
}

// A title adds 60 to the height and lifts the picture by 30. A picture of 150 then gives a tile of
// 190 by 210, with the picture from -45 to 105, flush with the top, and the title's box from -101
// to -45 right beneath it. Without a title the picture is centred and _titleLabel stays unset.
TopicUIItem* Tile(const char* name, engine::GameObject* parent, engine::Vector2 position,
                  float pictureSize, bool title) {
    const engine::Vector2 size{pictureSize + 40, pictureSize + (title ? 60.0f : 0.0f)};
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    auto* item = go->AddComponent<TopicUIItem>();
    item->_rawImage = Centered("Picture", go, {pictureSize, pictureSize}, {0, title ? 30.0f : 0.0f})
                          ->gameObject()
                          ->AddComponent<toolkit::RawImage>();
    item->_rawImage->set_raycastTarget(false);
    // The topic's own picture replaces it once it has come.
    item->_placeholderTexture = pictures::TopicPlaceholder("");
    item->_rawImage->set_texture(item->_placeholderTexture);
    if (title)
        item->_titleLabel = Label("Title", go, {size.x + 20, 56}, {0, -pictureSize / 2 + 2}, "",
                                  theme::type::kCaption - 2);
    // A short bounce when the tile is presented.
    auto* bounce = go->AddComponent<toolkit::TweenAnimation>();
    // Two yoyo loops run the scale up to 1.08 and back down, so the tile ends as it began; an odd
    // number of loops would leave it enlarged.
    bounce->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
    bounce->settings.endValue = {1.08f, 1.08f, 1};
    bounce->settings.duration = 0.25f;
    bounce->settings.loops = 2;
    bounce->settings.loopType = toolkit::LoopType::Yoyo;
    // It doesn't start by itself: whoever presents the tile has to play it through _idleAnimation.
    // Ignoring the time scale lets it run while game time is slowed or stopped.
    bounce->settings.autoPlay = false;
    bounce->settings.ignoreTimeScale = true;
    item->_idleAnimation = bounce;
    return item;
}

engine::TexturePtr DefaultAvatar() {
    return pictures::DefaultAvatar();
}

// For a size of 200 the object is 200 by 130. The dial spans -35 to 65, so dialFoot is -35, and
// the value's box is centred at -51 with its top 1 unit under the dial.
MeasurementDeviceController* Gauge(engine::GameObject* parent, engine::Vector2 position,
                                   float size) {
    engine::GameObject* go =
        Centered("Gauge", parent, {size, size / 2 + 30}, position)->gameObject();
    // The dial's foot is the needle's pivot; the value sits below it.
    const float dialFoot = 15 - size / 4;
    Box("Dial", go, {size, size / 2}, {0, 15}, theme::colour::kSurface);
    // A point without size, 3 units above the foot, which is half the needle's thickness. Turning
    // this object swings the needle.
    toolkit::RectTransform* pivot = Centered("NeedlePivot", go, {0, 0}, {0, dialFoot + 3});
    // The needle ends 14 units short of the dial's side. Its centre is shifted left by half its
    // length, so its right end lies on the pivot and it points left while the pivot is unturned.
    const float needleLength = size / 2 - 14;
    Box("Needle", pivot->gameObject(), {needleLength, 6}, {-needleLength / 2, 0},
        theme::colour::kGold);
    auto* gauge = go->AddComponent<MeasurementDeviceController>();
    gauge->needle = pivot;
    // Made before the label that shares its place, so the text is drawn over it.
    gauge->labelBackground =
        Box("ValueBackground", go, {90, 30}, {0, dialFoot - 16}, theme::colour::kSurfaceRaised);
    gauge->valueLabel = Label("Value", go, {90, 30}, {0, dialFoot - 16}, "{0}%", 20);
    // The bands run from the incorrect colour through orange to the correct one; keep that
    // progression when changing them.
    gauge->colorBands = {theme::colour::kIncorrect,
                         {0.95f, 0.60f, 0.20f, 1},
                         theme::colour::kHighlight,
                         theme::colour::kCorrect};
    return gauge;
}

}  // namespace statistics_layout
