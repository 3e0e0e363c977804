/*
 * Hands a question's options to the buttons below this object and reports the tapped one. Awake
 * must run before SetData, because it collects and numbers the buttons that the other methods
 * index. SetData opens the input receiver and a tap closes it again.
 */
#include "match/AnswersController.h"

#include "engine/GameObject.h"
#include "match/AnswerButton.h"
#include "toolkit/GraphicRaycaster.h"
#include "toolkit/UIView.h"

void AnswersController::Awake() {
    _buttons = gameObject()->GetComponentsInChildren<AnswerButton>(true);
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        _buttons[i]->Index = static_cast<int>(i);
        // The callback holds a bare pointer to this controller, so it must not be called once the
        // controller is gone.
        _buttons[i]->OnAnswerButtonClick = [this](AnswerButton* button) { OnButtonClicked(button); };
    }
}

void AnswersController::SetData(const std::vector<std::shared_ptr<OptionData>>& options) {
    if (_graphicRaycaster)
        _graphicRaycaster->set_enabled(true);
    // With four buttons and three options the fourth gets an empty text; a null option blanks its
    // button too.
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        _buttons[i]->SetAnswer(i < options.size() && options[i] ? options[i]->option : "");
}

void AnswersController::Show(bool instant) {
    if (_uiView)
        _uiView->Show(instant);
}

void AnswersController::Hide(bool instant) {
    if (_uiView)
        _uiView->Hide(instant);
}

void AnswersController::ShowCorrect(int index) {
    // An index outside the buttons, such as -1, marks nothing.
    if (index >= 0 && index < static_cast<int>(_buttons.size()))
        _buttons[static_cast<std::size_t>(index)]->SetState(AnswerButton::State::Correct);
}

void AnswersController::ShowWrong(int index) {
    if (index >= 0 && index < static_cast<int>(_buttons.size()))
        _buttons[static_cast<std::size_t>(index)]->SetState(AnswerButton::State::Incorrect);
}

void AnswersController::Dispose() {
    for (AnswerButton* button : _buttons)
        button->Dispose();
}

void AnswersController::OnButtonClicked(AnswerButton* button) {
    // Input closes before the listener is told, so a listener that calls SetData at once leaves it
    // open.
    if (_graphicRaycaster)
        _graphicRaycaster->set_enabled(false);
    if (AnswerButtonClicked)
        AnswerButtonClicked(button);
}
