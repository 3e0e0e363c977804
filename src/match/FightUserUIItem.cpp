/*
 * Shows one player's name and running count of correct answers through a progress indicator.
 * SetParams sets the maximum and the wording around the number, so it belongs before the
 * SetProgress calls that move the value.
 */
#include "match/FightUserUIItem.h"

#include "engine/CompositeFormat.h"

// Finds the indicator's entry that writes to this label by comparing text pointers. The result
// points into the indicator's own list, so use it at once and don't store it; null means the label
// isn't among the targets.
toolkit::UIProgressor::TextTarget* FightUserUIItem::TextTarget() const {
    if (!_progressor || !_progressorText)
        return nullptr;
    for (toolkit::UIProgressor::TextTarget& target : _progressor->textTargets())
        if (target.text == _progressorText.get())
            return &target;
    return nullptr;
}

void FightUserUIItem::SetParams(int maxQuestions) {
    if (!_progressor)
        return;
    _progressor->SetMax(static_cast<float>(maxQuestions));
    if (toolkit::UIProgressor::TextTarget* target = TextTarget()) {
        target->suffix = engine::CompositeFormat(" of {0}", {static_cast<long long>(maxQuestions)});
        target->prefix = "Correct : ";
        // Writes the zero state directly, so 7 questions read "Correct : 0 of 7" before any
        // progress is set.
        _progressorText->set_text(target->prefix + "0" + target->suffix);
    }
}

void FightUserUIItem::SetProgress(int currentQuestion) {
    if (_progressor)
        _progressor->SetValueAt(static_cast<float>(currentQuestion));
}

void FightUserUIItem::UpdateView() {
    if (!nameLabel || !Data)
        return;
    // Another player's name: its markup shows as written.
    nameLabel->SetTextLiteral(Data->name.empty() ? "@" + Data->username : Data->name);
}

void FightUserUIItem::Dispose() {
    BaseUserUIItem::Dispose();
    if (_progressorText)
        _progressorText->set_text("");
}
