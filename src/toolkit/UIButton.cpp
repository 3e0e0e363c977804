/*
 * Wraps a Button and turns its click into a sound, an optional wait and then OnClick followed by
 * OnClickHandled. The Button is found or added on first need through button(), and ExecuteClick
 * presses that same Button so that code and taps share one path.
 */
#include "toolkit/UIButton.h"

#include "engine/GameObject.h"
#include "toolkit/Button.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"
#include "toolkit/Tweens.h"

namespace toolkit {

void UIButton::Awake() {
    button();
}

Button* UIButton::button() {
    if (button_ == nullptr) {
        button_ = GetComponent<Button>();
        if (button_ == nullptr)
            button_ = gameObject()->AddComponent<Button>();
        // Bound only when the Button is first obtained; binding on every call would run the
        // actions several times for one click.
        button_->onClick.Add(engine::Event<>::Handler::Bind(this, &UIButton::HandleClick));
    }
    return button_;
}

void UIButton::SetLabelText(const std::string& text) {
    if (label_ != nullptr)
        label_->set_text(text);
}

std::string UIButton::labelText() const {
    return label_ != nullptr ? label_->text() : std::string();
}

bool UIButton::interactable() const {
    return button_ != nullptr ? button_->interactable() : true;
}
void UIButton::set_interactable(bool value) {
    button()->set_interactable(value);
}

void UIButton::SetClickSound(std::string database, std::string soundName) {
    soundDatabase_ = std::move(database);
    soundName_ = std::move(soundName);
}

void UIButton::ExecuteClick() {
    button()->Press();
}

void UIButton::HandleClick() {
    if (!soundName_.empty())
        SoundManager::Play(soundDatabase_, soundName_);
    if (onClickDelay_ <= 0) {
        RunActions();
        return;
    }
    engine::Ref<UIButton> self(this);
    // Having this button as its target lets the wait be dropped if the button is destroyed, or
    // killed through its scene object.
    Tweens::DelayedCall(
        onClickDelay_,
        [self] {
            if (self)
                self->RunActions();
        },
        true)
        ->SetTarget(this);
}

void UIButton::RunActions() {
    // An OnClick action may destroy this button, so the reference is tested before a member is
    // touched again.
    engine::Ref<UIButton> self(this);
    OnClick.Invoke();
    if (self)
        OnClickHandled.Invoke(this);
}

}  // namespace toolkit
