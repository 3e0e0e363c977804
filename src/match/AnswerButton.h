#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/Sprite.h"

namespace toolkit {
class Image;
class Text;
class UIButton;
}  // namespace toolkit

// One answer of the question on screen: its text and a sprite per state.
// A tap selects it and reports it to its controller.
class AnswerButton : public engine::Component {
public:
    enum class State { Normal = 0, Selected = 1, Correct = 2, Incorrect = 3 };
    using AnswerButtonClickedDelegate = std::function<void(AnswerButton*)>;

    // Scene values.
    engine::Ref<toolkit::Image> _image;
    toolkit::SpritePtr _normalSprite;
    toolkit::SpritePtr _selectedSprite;
    toolkit::SpritePtr _correctSprite;
    toolkit::SpritePtr _incorrectSprite;
    engine::Ref<toolkit::Text> _labelText;
    engine::Ref<toolkit::UIButton> _uiButton;

    // Position among the controller's buttons, 0 first.
    int Index = 0;
    State ButtonState = State::Normal;
    AnswerButtonClickedDelegate OnAnswerButtonClick;

    void SetAnswer(const std::string& text);
    void ResetState();
    // An incorrect answer can no longer be tapped; every other state can.
    void SetState(State state);
    // Bound to the button's tap by the scene.
    void Select();
    void Dispose();

    std::string text() const;
    bool interactable() const;

private:
    toolkit::SpritePtr SpriteOf(State state) const;
};
