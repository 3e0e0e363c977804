#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "toolkit/ViewAnimation.h"

namespace engine {
class GameObject;
}

namespace toolkit {

// The scene data of one popup template: its container's size and colours,
// its labels (texts as designed) and buttons (name, label, whether it closes
// the popup), the closing switches and the show and hide animations. Build
// makes a fresh popup tree from it:
//
//   <Template>            UIPopup, Canvas (stretched over the screen)
//     Overlay             Image (dim colour), UIView, PointerClickTrigger
//     Container           Image, UIView (the animations), PointerClickTrigger
//       Image             Image (only when the template has one)
//       Labels            VerticalLayoutGroup: one object per label (Text, or
//                         an InputField with its Text and Placeholder)
//       Buttons           HorizontalLayoutGroup: one object per button
//                         (Image, Button, UIButton, child Label with Text)
struct PopupTemplate {
    struct Label {
        std::string name;
        std::string text;
        float fontSize = 36;
        bool inputField = false;
        std::string placeholder;
    };
    struct ButtonData {
        std::string name;
        std::string label;
        bool closes = true;
        float clickDelay = 0;
        engine::Color color{1, 1, 1, 1};
    };

    std::string name;
    engine::Vector2 size{640, 480};
    engine::Color overlayColor{0, 0, 0, 0.7f};
    engine::Color containerColor{1, 1, 1, 1};
    bool image = false;
    std::vector<Label> labels;
    std::vector<ButtonData> buttons;
    bool hideOnClickOverlay = false;
    bool hideOnClickContainer = false;
    bool hideOnClickAnywhere = false;
    bool hideOnAnyButton = false;
    bool hideOnBackButton = true;
    ViewAnimation showAnimation;
    ViewAnimation hideAnimation;
    ViewAnimation overlayShow;
    ViewAnimation overlayHide;

    engine::GameObject* Build(engine::GameObject* parent) const;

    // Reads one template. Animations are objects, or names looked up in
    // `animations` (the shared presets). Wrong data gives an error, never a
    // half-read template.
    static std::optional<PopupTemplate> FromJson(
        const std::string& name, const nlohmann::json& json,
        const std::map<std::string, ViewAnimation>& animations, std::string* error);
    // {"popups": {name: template, ...}}, animations named from presets.
    static std::optional<std::vector<PopupTemplate>> LoadFile(
        const std::string& file, const std::map<std::string, ViewAnimation>& presets,
        std::string* error);
};

}  // namespace toolkit
