#pragma once

#include <string>

#include "engine/Math.h"
#include "toolkit/Sprite.h"
#include "toolkit/TextAnchor.h"

namespace engine {
class GameObject;
}
namespace toolkit {
class Image;
class Text;
class UIButton;
}  // namespace toolkit

// The game's look in one place: the palette, the type sizes, the corner
// radii, panels and the buttons' states. Scene builders take their colours
// and sizes from here, so every screen reads as one game.
namespace theme {

// The palette: deep blue screens, lighter blue panels, gold for the main
// action, green and red for right and wrong.
namespace colour {
inline constexpr engine::Color kBackground{0.07f, 0.1f, 0.22f, 1};
inline constexpr engine::Color kHeader{0.1f, 0.14f, 0.3f, 1};
inline constexpr engine::Color kSurface{0.12f, 0.17f, 0.34f, 1};
inline constexpr engine::Color kSurfaceRaised{0.16f, 0.24f, 0.48f, 1};
inline constexpr engine::Color kOutline{1, 1, 1, 0.12f};
inline constexpr engine::Color kAccent{0.98f, 0.7f, 0.16f, 1};      // the main action
inline constexpr engine::Color kSecondary{0.2f, 0.5f, 0.9f, 1};     // other actions
inline constexpr engine::Color kQuiet{0.24f, 0.34f, 0.62f, 1};      // minor actions
inline constexpr engine::Color kHighlight{1, 0.84f, 0.25f, 1};      // selection, titles
inline constexpr engine::Color kCorrect{0.3f, 0.74f, 0.38f, 1};
inline constexpr engine::Color kIncorrect{0.86f, 0.28f, 0.3f, 1};
inline constexpr engine::Color kBadge{0.9f, 0.16f, 0.2f, 1};
inline constexpr engine::Color kTrack{1, 1, 1, 0.18f};              // a bar's empty part
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};                 // behind popups
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kTextMuted{0.75f, 0.8f, 0.95f, 1};
inline constexpr engine::Color kTextOnAccent{0.07f, 0.1f, 0.22f, 1};
inline constexpr engine::Color kGold{1.0f, 0.8f, 0.2f, 1};
inline constexpr engine::Color kSilver{0.78f, 0.8f, 0.84f, 1};
inline constexpr engine::Color kBronze{0.8f, 0.5f, 0.25f, 1};
}  // namespace colour

// Type sizes in canvas units (the canvas is 720 x 1280).
namespace type {
inline constexpr float kTitle = 44;    // a screen's title
inline constexpr float kHeading = 34;  // a panel's or popup's title
inline constexpr float kBody = 28;     // buttons, rows, questions
inline constexpr float kCaption = 22;  // labels on counters and bars
inline constexpr float kSmall = 18;    // fine print, badges
}  // namespace type

// Corner radii in canvas units.
namespace corner {
inline constexpr float kSmall = 8;    // badges, bars, small tiles
inline constexpr float kMedium = 16;  // buttons, rows
inline constexpr float kLarge = 28;   // panels, popups
}  // namespace corner

// Heights of the standard controls.
inline constexpr float kButtonHeight = 76;
inline constexpr float kHeaderHeight = 110;

// A white sprite with rounded corners, sliced so that it keeps its corners at
// any size; an image tints it with its colour. Made once per radius.
toolkit::SpritePtr RoundedSprite(float radius);
// The same, only its outline of the given width.
toolkit::SpritePtr RoundedOutlineSprite(float radius, float width);
// A rounded sprite drawn in its own colour, optionally with an outline of
// another, for widgets that show their state by swapping sprites.
toolkit::SpritePtr ColouredRoundedSprite(engine::Color fill, float radius,
                                         engine::Color outline = {0, 0, 0, 0},
                                         float outlineWidth = 0);
// A white disc (draw it square).
toolkit::SpritePtr CircleSprite();

// Gives an image rounded corners, keeping its colour.
void Round(toolkit::Image* image, float radius = corner::kMedium);
// Makes an image a disc, keeping its colour.
void MakeCircle(toolkit::Image* image);
// Gives a bar's fill (a horizontally filled image of the given size) the round
// ends of its track: its picture is drawn at that size, never stretched, so the
// left end stays round as it grows and a full bar is round at both ends.
void RoundFilledBar(toolkit::Image* fill, engine::Vector2 size);

// A panel: a rounded box of the colour, of a fixed size from its parent's
// centre; it catches no taps.
toolkit::Image* Panel(const char* name, engine::GameObject* parent, engine::Vector2 size,
                      engine::Vector2 position, engine::Color colour = colour::kSurface,
                      float radius = corner::kLarge);

// How a button looks: its colour, and its caption's colour over it.
enum class ButtonStyle {
    Primary,    // gold, dark caption: the screen's main action
    Secondary,  // blue, white caption
    Quiet,      // muted blue: back, close, minor actions
    Positive,   // green
    Negative,   // red
};
engine::Color ButtonColour(ButtonStyle style);
engine::Color CaptionColour(ButtonStyle style);

// The one rule for text on a coloured box: dark text on light fills (gold,
// yellow, silver, white), white text on the rest. White on gold is hard to
// read; dark on the blues, greens and reds is too dim.
engine::Color TextColourOn(engine::Color fill);

// Rounded corners and the pressed and disabled tints on a button's
// background; the caption takes the style's colour. A button made by the
// scene helpers gets this already.
void StyleButton(toolkit::UIButton* button, ButtonStyle style);
// Only the pressed and disabled tints, for buttons with a look of their own.
void SetButtonStates(toolkit::UIButton* button);

// A text of the theme's colour and size, of a fixed size from its parent's
// centre; it catches no taps. Long texts shrink to fit their box.
toolkit::Text* ThemedLabel(const char* name, engine::GameObject* parent, engine::Vector2 size,
                           engine::Vector2 position, const std::string& designed,
                           float fontSize = type::kBody,
                           toolkit::TextAnchor anchor = toolkit::TextAnchor::MiddleCenter,
                           engine::Color colour = colour::kText);

// A button of the style with its caption, of a fixed size from its parent's
// centre; its button is named after the object, the caller binds it.
toolkit::UIButton* ThemedButton(const char* name, engine::GameObject* parent,
                                engine::Vector2 size, engine::Vector2 position,
                                const std::string& caption,
                                ButtonStyle style = ButtonStyle::Primary,
                                float fontSize = type::kBody);

// Rounds a popup made from a template (its container and its buttons),
// gives its buttons their states and their captions the body size.
void DecoratePopup(engine::GameObject* popup);

}  // namespace theme
