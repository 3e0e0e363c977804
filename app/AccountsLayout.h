#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}
namespace toolkit {
class InputField;
class UIButton;
}  // namespace toolkit

// Layout pieces that the settings, profile and sign-in screens share.

// A screen's object: inactive (so its scripts wake wired), a background and
// a fading screen view that starts hidden.
engine::GameObject* AccountScreenObject(const char* name, engine::GameObject* parent);

// A coloured button with its caption that runs the action when tapped.
toolkit::UIButton* TextButton(const char* name, engine::GameObject* parent,
                              const std::string& caption, engine::Vector2 position,
                              std::function<void()> action, engine::Vector2 size = {300, 70});

// The screen's back control at its top left: back as the phone's back key
// goes, to the screens this one replaced.
toolkit::UIButton* BackButton(engine::GameObject* screen);

// A text field with a grey placeholder; a password field hides what is typed.
toolkit::InputField* TextField(const char* name, engine::GameObject* parent,
                               const std::string& placeholder, float y, bool password = false);

// An action that calls the operation while the screen is alive.
template <typename Screen>
std::function<void()> Call(Screen* screen, void (Screen::*operation)()) {
    engine::Ref<Screen> target(screen);
    return [target, operation] {
        if (target)
            (target.get()->*operation)();
    };
}
