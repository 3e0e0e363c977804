#pragma once

#include <string>

#include "engine/Object.h"
#include "ui/ProgressController.h"

namespace toolkit {
class Text;
class UIView;
}  // namespace toolkit

// The question-progress bar: "Question 3/7" unless the designed label brings
// its own prefix and suffix, whose suffix then takes the question count.
class QuestionProgressController : public ProgressController {
public:
    // Scene values.
    engine::Ref<toolkit::Text> _progressorText;
    engine::Ref<toolkit::UIView> _uiView;

    toolkit::UIProgressor* Progressor() const { return progressSource.get(); }

    void SetMaxQuestions(int count);
    void Show();
    void Hide();

protected:
    void Awake() override;

private:
    std::string _initialSuffix;
    std::string _initialPrefix;
};
