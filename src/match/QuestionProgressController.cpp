#include "match/QuestionProgressController.h"

#include "engine/CompositeFormat.h"
#include "toolkit/Text.h"
#include "toolkit/UIProgressor.h"
#include "toolkit/UIView.h"

namespace {
constexpr const char* kDefaultSuffix = "/{0}";
constexpr const char* kDefaultPrefix = "Question ";
}  // namespace

void QuestionProgressController::Awake() {
    ProgressController::Awake();
    toolkit::UIProgressor* progressor = Progressor();
    toolkit::UIProgressor::TextTarget* target =
        progressor ? progressor->FindTextTarget(_progressorText.get()) : nullptr;
    if (target == nullptr)
        return;
    if (!target->suffix.empty())
        _initialSuffix = target->suffix;
    if (!target->prefix.empty())
        _initialPrefix = target->prefix;
}

void QuestionProgressController::SetMaxQuestions(int count) {
    toolkit::UIProgressor* progressor = Progressor();
    if (progressor == nullptr)
        return;
    if (toolkit::UIProgressor::TextTarget* target =
            progressor->FindTextTarget(_progressorText.get())) {
        target->suffix = engine::CompositeFormat(
            _initialSuffix.empty() ? kDefaultSuffix : _initialSuffix, {static_cast<long long>(count)});
        target->prefix = _initialPrefix.empty() ? kDefaultPrefix : _initialPrefix;
    }
    progressor->SetMax(static_cast<float>(count));
}

void QuestionProgressController::Show() {
    if (_uiView)
        _uiView->Show(false);
}

void QuestionProgressController::Hide() {
    if (_uiView)
        _uiView->Hide(false);
}
