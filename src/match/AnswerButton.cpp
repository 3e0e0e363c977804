/*
 * Keeps a button's recorded state, its sprite and whether it can be tapped in step, by sending
 * each change through SetState. A new answer, a reset and a dispose return it to Normal; a tap
 * goes through Select.
 */
#include "match/AnswerButton.h"

#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"

void AnswerButton::SetAnswer(const std::string& text) {
    SetState(State::Normal);
    if (_labelText)
        _labelText->set_text(text);
}

void AnswerButton::ResetState() { SetState(State::Normal); }

void AnswerButton::SetState(State state) {
    // Tapping is restored first, so a button that was Incorrect for the last question works again
    // on the next.
    if (_uiButton)
        _uiButton->set_interactable(true);
    ButtonState = state;
    if (_image)
        _image->set_sprite(SpriteOf(state));
    if (state == State::Incorrect && _uiButton)
        _uiButton->set_interactable(false);
}

void AnswerButton::Select() {
    // The state changes before the callback runs, so a Correct or Incorrect set by the listener is
    // not overwritten by Selected.
    SetState(State::Selected);
    if (OnAnswerButtonClick)
        OnAnswerButtonClick(this);
}

void AnswerButton::Dispose() {
    SetState(State::Normal);
    if (_labelText)
        _labelText->set_text("");
}

std::string AnswerButton::text() const { return _labelText ? _labelText->text() : std::string(); }

bool AnswerButton::interactable() const { return _uiButton && _uiButton->interactable(); }

toolkit::SpritePtr AnswerButton::SpriteOf(State state) const {
    switch (state) {
        case State::Selected:
            return _selectedSprite;
        case State::Correct:
            return _correctSprite;
        case State::Incorrect:
            return _incorrectSprite;
        case State::Normal:
            break;
    }
    return _normalSprite;
}
