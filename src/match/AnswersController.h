#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/OptionData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class GraphicRaycaster;
class UIView;
}  // namespace toolkit

class AnswerButton;

// The answer buttons of the question on screen. It accepts one tap per
// question: the first tap shuts the input receiver until the next SetData, so
// a second quick tap on another button never reaches the screen.
class AnswersController : public engine::Component {
public:
    // Scene values.
    engine::Ref<toolkit::UIView> _uiView;
    engine::Ref<toolkit::GraphicRaycaster> _graphicRaycaster;

    std::function<void(AnswerButton*)> AnswerButtonClicked;

    const std::vector<AnswerButton*>& Buttons() const { return _buttons; }

    // One option per button, in button order; options beyond the buttons are not shown.
    void SetData(const std::vector<std::shared_ptr<OptionData>>& options);
    void Show(bool instant);
    void Hide(bool instant);
    void ShowCorrect(int index);
    void ShowWrong(int index);
    void Dispose();

protected:
    void Awake() override;

private:
    void OnButtonClicked(AnswerButton* button);

    std::vector<AnswerButton*> _buttons;
};
