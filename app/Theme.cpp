/*
 * Holds the look the scenes share: rounded and circular sprites, button colours and states, and
 * the finishing of popups. Sprites are described at once but painted later by a callback, so each
 * callback captures by value all it needs. Shapes without a colour are cached and take their tint
 * from the image that shows them; coloured shapes and bars are made anew on each call. Button
 * styling goes from a style to a fill, and from the fill's luminance to a caption colour that can
 * be read on it.
 */
#include "Theme.h"

#include <cmath>
#include <map>
#include <utility>

#include "SceneLayout.h"
#include "engine/GameObject.h"
#include "toolkit/Button.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/ShapePainter.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"

namespace theme {

namespace {

// The circle's radius is one pixel less than half of this, 63, so its edge doesn't touch the
// texture's border.
constexpr int kCircleSide = 128;

// Sprites are shared by every image that uses them; one per shape is made
// the first time it is asked for and kept for the run. Each is painted when
// first drawn: screens are built at start, and most are never opened.
toolkit::SpritePtr SlicedRoundedSprite(float radius, float outline) {
    // The key is the radius in whole pixels and the outline in quarter pixels. Radii of 11.6 and
    // 12.4 both become 12 and share a sprite; outlines of 1 and 1.1 both become 4, and whichever
    // was asked for first decides the painted width.
    static std::map<std::pair<int, int>, toolkit::SpritePtr> made;
    // At least 1, so a radius of zero or less still gives a sprite with valid borders.
    const int r = std::max(1, static_cast<int>(std::lround(radius)));
    const int w = static_cast<int>(std::lround(outline * 4));
    // A reference into the map: a new key gets an empty entry, and the assignment below fills the
    // cache directly.
    auto& sprite = made[{r, w}];
    if (!sprite) {
        // Corners, and two pixels of plain middle to stretch.
        const int side = 2 * r + 2;
        // A radius of 12 gives a side of 26: two corners of 12 and the 2 pixels between them. The
        // border equals the radius, so slicing never stretches a curve.
        const float border = static_cast<float>(r);
        sprite = toolkit::Sprite::CreatePaintedOnDemand(
            [side, r, outline] {
                return toolkit::RoundedRectTexture(side, side, static_cast<float>(r), outline);
            },
            {0, 0, static_cast<float>(side), static_cast<float>(side)},
            {border, border, border, border}, "rounded");
    }
    return sprite;
}

}  // namespace

// No outline means the plain shape. The sprite is shared, so changing it would change every image
// that shows it.
toolkit::SpritePtr RoundedSprite(float radius) {
    return SlicedRoundedSprite(radius, 0);
}

toolkit::SpritePtr RoundedOutlineSprite(float radius, float width) {
    return SlicedRoundedSprite(radius, width);
}

// The colours are painted into the texture, which allows an outline that differs from the fill,
// something a single tint can't give. Nothing is cached here, so a caller that needs the same
// sprite repeatedly should keep it.
toolkit::SpritePtr ColouredRoundedSprite(engine::Color fill, float radius, engine::Color outline,
                                         float outlineWidth) {
    const int r = std::max(1, static_cast<int>(std::lround(radius)));
    const int side = 2 * r + 2;
    const engine::Rect box{0, 0, static_cast<float>(side), static_cast<float>(side)};
    const float border = static_cast<float>(r);
    return toolkit::Sprite::CreatePaintedOnDemand(
        [fill, r, outline, outlineWidth, side, box] {
            // Starts fully clear so that the area outside the corners stays transparent. The
            // stroke follows the fill, as the outline would otherwise be painted over.
            auto texture = std::make_shared<engine::Texture>(side, side, engine::Color::clear());
            toolkit::ShapePainter painter(*texture);
            painter.FillRoundedRect(box, static_cast<float>(r), fill);
            if (outlineWidth > 0)
                painter.StrokeRoundedRect(box, static_cast<float>(r), outlineWidth, outline);
            return texture;
        },
        box, {border, border, border, border}, "rounded");
}

toolkit::SpritePtr CircleSprite() {
    // A function-local static: one description of the circle, made at the first call and shared
    // from then on.
    static const toolkit::SpritePtr sprite = toolkit::Sprite::CreatePaintedOnDemand(
        [] {
            auto texture = std::make_shared<engine::Texture>(kCircleSide, kCircleSide, engine::Color::clear());
            toolkit::ShapePainter(*texture).FillCircle({kCircleSide / 2.0f, kCircleSide / 2.0f},
                                                      kCircleSide / 2.0f - 1, engine::Color::white());
            return texture;
        },
        {0, 0, kCircleSide, kCircleSide}, {}, "circle");
    return sprite;
}

// Accepts null so that the result of a component search can be passed straight in. The sliced type
// belongs to the sprite: it keeps the corners at their size while the box grows. The image's
// colour is left as it is.
void Round(toolkit::Image* image, float radius) {
    if (image == nullptr)
        return;
    image->set_sprite(RoundedSprite(radius));
    image->set_type(toolkit::Image::Type::Sliced);
}

// The circle has no borders to slice, so it is scaled as a whole and stays round only in a square
// box.
void MakeCircle(toolkit::Image* image) {
    if (image == nullptr)
        return;
    image->set_sprite(CircleSprite());
    image->set_type(toolkit::Image::Type::Simple);
}

// A filled image isn't sliced, so a small sprite would have its ends stretched. The bar is
// therefore painted at its own size, with half the height as radius: 200 by 20 gets ends of radius
// 10. Pass the size it is shown at.
void RoundFilledBar(toolkit::Image* fill, engine::Vector2 size) {
    if (fill == nullptr)
        return;
    const int width = std::max(1, static_cast<int>(std::lround(size.x)));
    const int height = std::max(1, static_cast<int>(std::lround(size.y)));
    fill->set_sprite(toolkit::Sprite::CreatePaintedOnDemand(
        [width, height] { return toolkit::RoundedRectTexture(width, height, height / 2.0f); },
        {0, 0, static_cast<float>(width), static_cast<float>(height)}, {}, "bar"));
    fill->set_type(toolkit::Image::Type::Filled);
}

toolkit::Image* Panel(const char* name, engine::GameObject* parent, engine::Vector2 size,
                      engine::Vector2 position, engine::Color colour, float radius) {
    toolkit::Image* image = ColourBox(name, parent, size, position, colour);
    Round(image, radius);
    return image;
}

// There is no default case, which lets a compiler warn about a style left out; the return after
// the switch covers values outside the enumeration.
engine::Color ButtonColour(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return colour::kAccent;
        case ButtonStyle::Secondary:
            return colour::kSecondary;
        case ButtonStyle::Quiet:
            return colour::kQuiet;
        case ButtonStyle::Positive:
            return colour::kCorrect;
        case ButtonStyle::Negative:
            return colour::kIncorrect;
    }
    return colour::kAccent;
}

// Derived from the fill rather than listed per style, so a palette change carries the captions
// with it.
engine::Color CaptionColour(ButtonStyle style) {
    return TextColourOn(ButtonColour(style));
}

namespace {
// Relative luminance (linear light, weighted as the eye sees it), 0 to 1.
float Luminance(engine::Color colour) {
    // Undoes the sRGB curve before weighting. The weights add up to 1, so white gives 1 and black
    // 0, while a mid grey of 0.5 gives only about 0.21 and so counts as a dark fill.
    auto linear = [](float channel) {
        return channel <= 0.03928f ? channel / 12.92f
                                   : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
}
// Gold is near 0.53 and silver near 0.6; the palette's green, the lightest
// of the saturated fills, is near 0.39.
constexpr float kLightFill = 0.45f;
}  // namespace

engine::Color TextColourOn(engine::Color fill) {
    return Luminance(fill) >= kLightFill ? colour::kTextOnAccent : colour::kText;
}

// These are tints over the image's own colour, so one set serves every style: white leaves the
// fill unchanged, and the pressed tint takes a channel of 0.8 down to 0.6.
void SetButtonStates(toolkit::UIButton* button) {
    if (button == nullptr)
        return;
    toolkit::Selectable::ColorBlock states;
    states.normal = engine::Color::white();
    states.pressed = {0.75f, 0.75f, 0.8f, 1};
    states.disabled = {0.55f, 0.58f, 0.66f, 0.6f};
    button->button()->set_colors(states);
    button->button()->set_transition(toolkit::Selectable::Transition::ColorTint);
}

// The background and the caption are each optional; whichever exists is styled. The states are set
// in any case.
void StyleButton(toolkit::UIButton* button, ButtonStyle style) {
    if (button == nullptr)
        return;
    if (auto* image = button->gameObject()->GetComponent<toolkit::Image>()) {
        image->set_color(ButtonColour(style));
        Round(image, corner::kMedium);
    }
    if (toolkit::Text* caption = button->label())
        caption->set_color(CaptionColour(style));
    SetButtonStates(button);
}

toolkit::Text* ThemedLabel(const char* name, engine::GameObject* parent, engine::Vector2 size,
                           engine::Vector2 position, const std::string& designed, float fontSize,
                           toolkit::TextAnchor anchor, engine::Color colour) {
    toolkit::Text* text = Label(name, parent, size, position, designed, fontSize, anchor);
    text->set_color(colour);
    text->set_overflowMode(toolkit::Text::Overflow::Ellipsis);
    return text;
}

toolkit::UIButton* ThemedButton(const char* name, engine::GameObject* parent,
                                engine::Vector2 size, engine::Vector2 position,
                                const std::string& caption, ButtonStyle style, float fontSize) {
    toolkit::UIButton* button =
        CaptionButton(name, parent, size, position, caption.c_str(), ButtonColour(style), fontSize);
    // CaptionButton has already applied the fill. This call adds the rounding, the matching
    // caption colour and the states.
    StyleButton(button, style);
    return button;
}

namespace {
constexpr engine::Color kPopupFieldWell{0.88f, 0.9f, 0.95f, 1};
}  // namespace

// Finishes a popup that is already built. Running it again changes nothing more: rounded images
// then have a sprite and are skipped, and the font limit is already met.
void DecoratePopup(engine::GameObject* popup) {
    if (popup == nullptr)
        return;
    if (engine::GameObject* container = popup->Find("Container"))
        Round(container->GetComponent<toolkit::Image>(), corner::kLarge);
    // The argument true takes in inactive children as well, so buttons hidden at this point are
    // styled too.
    for (toolkit::UIButton* button : popup->GetComponentsInChildren<toolkit::UIButton>(true)) {
        auto* image = button->gameObject()->GetComponent<toolkit::Image>();
        // An image that already has a sprite brings its own artwork and keeps it; only plain
        // rectangles are rounded.
        if (image != nullptr && !image->sprite())
            Round(image, corner::kMedium);
        // Only an upper limit: larger captions come down to two above the body size, smaller ones
        // stay as they are.
        if (toolkit::Text* caption = button->label())
            caption->set_fontSize(std::min(caption->fontSize(), type::kBody + 2));
        SetButtonStates(button);
    }
    // A field on the white card must read as a place to type, not as more
    // card: a grey well with rounded corners.
    for (toolkit::InputField* field : popup->GetComponentsInChildren<toolkit::InputField>(true)) {
        // A field with artwork of its own keeps both its sprite and its colour.
        auto* well = field->gameObject()->GetComponent<toolkit::Image>();
        if (well == nullptr || well->sprite())
            continue;
        well->set_color(kPopupFieldWell);
        Round(well, corner::kMedium);
    }
}

}  // namespace theme
