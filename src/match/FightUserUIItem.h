#pragma once

#include "engine/Object.h"
#include "toolkit/Text.h"
#include "toolkit/UIProgressor.h"
#include "ui/BaseUserUIItem.h"

// The header of one player in the fight replay: name and the running count
// of correct answers ("Correct : 3 of 7").
class FightUserUIItem : public BaseUserUIItem {
public:
    void SetParams(int maxQuestions);
    void SetProgress(int currentQuestion);
    // The name, or "@" and the username when the user has no name; the
    // avatar stays as it is.
    void UpdateView() override;
    void Dispose() override;

    // Scene values: the indicator and the label among its text targets.
    engine::Ref<toolkit::UIProgressor> _progressor;
    engine::Ref<toolkit::Text> _progressorText;

private:
    toolkit::UIProgressor::TextTarget* TextTarget() const;
};
