/*
 * Fills a fixed set of labels from a list of texts and then opens the view that holds them. Awake
 * and OnDestroy attach and detach the same hide handler, and both tolerate a view that is not set.
 */
#include "social/OverallStatsController.h"

#include "engine/GameObject.h"
#include "toolkit/UIView.h"
#include "ui/SimpleLabel.h"

void OverallStatsController::Awake() {
    if (_uiView)
        _uiView->OnHideFinished +=
            engine::Delegate<>::Bind(this, &OverallStatsController::ViewHidden);
}

void OverallStatsController::OnDestroy() {
    if (_uiView)
        _uiView->OnHideFinished -=
            engine::Delegate<>::Bind(this, &OverallStatsController::ViewHidden);
}

void OverallStatsController::SetData(const std::vector<std::string>& datas) {
    // With five labels and three texts, labels 0 to 2 are filled and 3 and 4 switched off; texts
    // past the last label are dropped.
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        SimpleLabel* label = _labels[i].get();
        if (label == nullptr)
            continue;
        const bool shown = i < datas.size();
        if (shown)
            label->SetText(datas[i]);
        label->gameObject()->SetActive(shown);
    }
    Show();
}

void OverallStatsController::Show() {
    if (_uiView)
        _uiView->Show();
}

void OverallStatsController::Hide() {
    if (_uiView)
        _uiView->Hide();
}
