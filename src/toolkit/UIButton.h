#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace toolkit {

class Button;
class Text;

// The framework's button: a named button with a label whose click runs its
// actions (OnClick), optionally after a delay that lets a click animation
// play, and then tells its owner (a popup that closes on it) that the click
// has been handled.
class UIButton : public engine::Component {
public:
    engine::Event<> OnClick;
    // After OnClick has run; popups close here.
    engine::Event<UIButton*> OnClickHandled;

    const std::string& buttonName() const { return buttonName_; }
    void set_buttonName(std::string name) { buttonName_ = std::move(name); }
    Text* label() const { return label_; }
    void set_label(Text* label) { label_ = label; }
    void SetLabelText(const std::string& text);
    std::string labelText() const;

    bool interactable() const;
    void set_interactable(bool value);
    // Seconds between the tap and the actions, in real time.
    float onClickDelay() const { return onClickDelay_; }
    void set_onClickDelay(float seconds) { onClickDelay_ = seconds; }
    // Played through the sound manager on every click when set.
    void SetClickSound(std::string database, std::string soundName);

    Button* button();
    // A click from code, handled as a tap is.
    void ExecuteClick();

protected:
    void Awake() override;

private:
    void HandleClick();
    void RunActions();

    std::string buttonName_ = "Unnamed";
    Text* label_ = nullptr;
    Button* button_ = nullptr;
    float onClickDelay_ = 0;
    std::string soundDatabase_;
    std::string soundName_;
};

}  // namespace toolkit
