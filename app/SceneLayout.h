#pragma once

#include <string>

#include "engine/Math.h"
#include "toolkit/Sprite.h"
#include "toolkit/TextAnchor.h"
#include "toolkit/ViewAnimation.h"

class BaseUserUIItem;
namespace engine {
class GameObject;
}
namespace toolkit {
class Image;
class RawImage;
class RectTransform;
class Text;
class UIButton;
class UIView;
class VerticalLayoutGroup;
}  // namespace toolkit

// Rectangles the scene builders lay their objects out with.
// One that fills its parent.
toolkit::RectTransform* Stretched(const char* name, engine::GameObject* parent);
// One of a fixed size, placed from its parent's centre.
toolkit::RectTransform* Centered(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                 engine::Vector2 position);
// A list's box, of a fixed size from its parent's centre, that the player
// drags up and down anywhere inside it, between its rows too; its rows show
// only inside it.
toolkit::RectTransform* VerticalScrollView(const char* name, engine::GameObject* parent,
                                           engine::Vector2 size, engine::Vector2 position);
// The same for a row the player drags sideways.
toolkit::RectTransform* SidewaysScrollView(const char* name, engine::GameObject* parent,
                                           engine::Vector2 size, engine::Vector2 position);

// A column layout on the object that stacks its children top down, centred,
// each keeping the size it was built with.
toolkit::VerticalLayoutGroup* StackedColumn(engine::GameObject* go, float spacing);

// A box of one colour, of a fixed size from its parent's centre; it catches
// no taps.
toolkit::Image* ColourBox(const char* name, engine::GameObject* parent, engine::Vector2 size,
                          engine::Vector2 position, engine::Color colour);
// A player item's picture, of a fixed size from its parent's centre: the
// drawn faceless avatar until (or unless) the player's own arrives.
toolkit::RawImage* AvatarPicture(BaseUserUIItem* item, engine::GameObject* parent,
                                 engine::Vector2 size, engine::Vector2 position);
// A small sprite of one colour, for backgrounds chosen by state.
toolkit::SpritePtr SolidSprite(engine::Color colour, const char* name);

// A fade in or out over the given seconds.
toolkit::ViewAnimation FadeAnimation(float seconds);
// A view of the category that fades in and out; hidden from the start when asked.
toolkit::UIView* FadingView(engine::GameObject* go, const std::string& category,
                            const std::string& name, bool hidden, float fadeSeconds);
// A label of a fixed size from its parent's centre with its designed text; it
// catches no taps.
toolkit::Text* Label(const char* name, engine::GameObject* parent, engine::Vector2 size,
                     engine::Vector2 position, const std::string& designed, float fontSize,
                     toolkit::TextAnchor anchor = toolkit::TextAnchor::MiddleCenter);
// A label for a text of any length (a player's name): one line, ending in an
// ellipsis rather than running past its box into its neighbours.
toolkit::Text* OneLine(toolkit::Text* label);
// A coloured box with rounded corners and a caption that the caller binds;
// it shows pressed and disabled; its button is named after the object. The
// caption takes the colour that reads on the box (theme::TextColourOn).
toolkit::UIButton* CaptionButton(const char* name, engine::GameObject* parent, engine::Vector2 size,
                                 engine::Vector2 position, const char* caption,
                                 engine::Color colour, float fontSize = 28);
