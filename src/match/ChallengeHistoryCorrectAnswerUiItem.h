#pragma once

#include <memory>

#include "data/ChallengeHistoryCorrectAnswerData.h"
#include "match/ChallengeHistoryBaseUiItem.h"

// The row view of the correct answer, shown when both players missed.
class ChallengeHistoryCorrectAnswerUiItem : public ChallengeHistoryBaseUiItem {
public:
    std::shared_ptr<ChallengeHistoryCorrectAnswerData> CorrectAnswerData;

    void SetData(std::shared_ptr<BaseChallengeHistoryData> row) override {
        ChallengeHistoryBaseUiItem::SetData(row);
        CorrectAnswerData = std::dynamic_pointer_cast<ChallengeHistoryCorrectAnswerData>(row);
        UpdateView();
    }
};
