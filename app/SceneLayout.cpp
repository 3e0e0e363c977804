/*
 * Small building blocks that the scene builders compose screens from. Most of them start from a
 * rectangle fixed to its parent's centre, add one toolkit component to it and return that
 * component, so the caller can adjust it further. Pictures, colour boxes and labels let touches
 * through, so they can lie on a button without taking its taps. The functions keep no state of
 * their own; what they create belongs to the parent object passed in.
 */
#include "SceneLayout.h"

#include <algorithm>
#include <memory>

#include "GamePictures.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/BaseUserUIItem.h"

// The anchors sit on the parent's opposite corners and the offsets from them are zero, so the
// rectangle follows the parent when that changes size.
toolkit::RectTransform* Stretched(const char* name, engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0, 0}, {1, 1});
    rt->set_offsetMin({0, 0});
    rt->set_offsetMax({0, 0});
    return rt;
}

// With both anchors on one point the size delta is the size itself, not a difference from the
// parent's. Positions count from the centre, x to the right and y up: in a row 640 wide, x = 230
// lies 320 + 230 = 550 from the left edge.
toolkit::RectTransform* Centered(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                 engine::Vector2 position) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return rt;
}

namespace {

// Returns a view that still scrolls both ways; the two callers below each switch one direction
// off.
toolkit::ScrollRect* ScrollView(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                engine::Vector2 position) {
    toolkit::RectTransform* viewport = Centered(name, parent, size, position);
    // Clear, yet it takes the touches that fall between the rows.
    viewport->gameObject()->AddComponent<toolkit::Image>()->set_color({0, 0, 0, 0});
    return viewport->gameObject()->AddComponent<toolkit::ScrollRect>();
}

}  // namespace

// The result is the rectangle of the box itself, which stays still while its content moves. No
// content is assigned here.
toolkit::RectTransform* VerticalScrollView(const char* name, engine::GameObject* parent,
                                           engine::Vector2 size, engine::Vector2 position) {
    toolkit::ScrollRect* scroll = ScrollView(name, parent, size, position);
    scroll->set_horizontal(false);
    return toolkit::RectTransform::Of(scroll->gameObject());
}

toolkit::RectTransform* SidewaysScrollView(const char* name, engine::GameObject* parent,
                                           engine::Vector2 size, engine::Vector2 position) {
    toolkit::ScrollRect* scroll = ScrollView(name, parent, size, position);
    scroll->set_vertical(false);
    return toolkit::RectTransform::Of(scroll->gameObject());
}

// The layout neither sizes nor stretches the children, it only places them. With a spacing of 10,
// a child 100 high puts the next one's top 110 below its own.
toolkit::VerticalLayoutGroup* StackedColumn(engine::GameObject* go, float spacing) {
    auto* layout = go->AddComponent<toolkit::VerticalLayoutGroup>();
    layout->set_spacing(spacing);
    layout->set_childAlignment(toolkit::TextAnchor::UpperCenter);
    layout->set_childControlWidth(false);
    layout->set_childControlHeight(false);
    layout->set_childForceExpandWidth(false);
    layout->set_childForceExpandHeight(false);
    return layout;
}

toolkit::Image* ColourBox(const char* name, engine::GameObject* parent, engine::Vector2 size,
                          engine::Vector2 position, engine::Color colour) {
    auto* image =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Image>();
    image->set_color(colour);
    // An image takes touches unless told otherwise, and would keep them from a button beneath it.
    image->set_raycastTarget(false);
    return image;
}

toolkit::RawImage* AvatarPicture(BaseUserUIItem* item, engine::GameObject* parent,
                                 engine::Vector2 size, engine::Vector2 position) {
    auto* avatar =
        Centered("Avatar", parent, size, position)->gameObject()->AddComponent<toolkit::RawImage>();
    avatar->set_raycastTarget(false);
    avatar->set_texture(pictures::DefaultAvatar());
    // The item gets both the image to draw into and the picture to fall back on, so the two must
    // be set together. The item has to exist already, as it is written to without a check.
    item->avatarImage = avatar;
    item->defaultAvatar = pictures::DefaultAvatar();
    return avatar;
}

// Each call makes a new 8 by 8 texture and sprite, so keep the result when several boxes share a
// colour.
toolkit::SpritePtr SolidSprite(engine::Color colour, const char* name) {
    return toolkit::Sprite::Create(std::make_shared<engine::Texture>(8, 8, colour), name);
}

toolkit::ViewAnimation FadeAnimation(float seconds) {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = seconds;
    return fade;
}

toolkit::UIView* FadingView(engine::GameObject* go, const std::string& category,
                            const std::string& name, bool hidden, float fadeSeconds) {
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory(category);
    view->set_viewName(name);
    view->set_showAnimation(FadeAnimation(fadeSeconds));
    view->set_hideAnimation(FadeAnimation(fadeSeconds));
    // Hiding comes last, when the view already has its category, name and both animations.
    if (hidden)
        view->SetHiddenWithoutNotify();
    return view;
}

toolkit::Text* Label(const char* name, engine::GameObject* parent, engine::Vector2 size,
                     engine::Vector2 position, const std::string& designed, float fontSize,
                     toolkit::TextAnchor anchor) {
    auto* text =
        Centered(name, parent, size, position)->gameObject()->AddComponent<toolkit::Text>();
    text->set_text(designed);
    text->set_fontSize(fontSize);
    text->set_alignment(anchor);
    text->set_raycastTarget(false);
    return text;
}

// Wrapping has to be off for the ellipsis to come at the end of the first line; otherwise a long
// text would break into more lines. The same label is returned, so the call can be wrapped around
// Label.
toolkit::Text* OneLine(toolkit::Text* label) {
    label->set_enableWordWrapping(false);
    label->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    return label;
}

toolkit::UIButton* CaptionButton(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                 engine::Vector2 position, const char* caption,
                                 engine::Color colour, float fontSize) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_color(colour);
    // The radius is capped at half the shorter side, where the ends become half circles. For a box
    // of 300 by 64 the cap is 32; beyond it the corners would run into each other.
    theme::Round(background, std::min(theme::corner::kMedium, std::min(size.x, size.y) / 2));
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    // The caption is as large as the button but lets touches through, so a tap on the words still
    // reaches the background and the button.
    toolkit::Text* label = Label("Caption", go, size, {0, 0}, caption, fontSize);
    label->set_color(theme::TextColourOn(colour));
    button->set_label(label);
    theme::SetButtonStates(button);
    return button;
}
