/*
 * Keeps a typed pointer to the question row beside the base Data, null when the row is of another
 * type, and fills the label once the base has stored the row.
 */
#pragma once

#include <memory>

#include "data/ChallengeHistoryQuestionData.h"
#include "match/ChallengeHistoryBaseUiItem.h"

// The row view of a replayed question.
class ChallengeHistoryQuestionUiItem : public ChallengeHistoryBaseUiItem {
public:
    std::shared_ptr<ChallengeHistoryQuestionData> QuestionData;

    void SetData(std::shared_ptr<BaseChallengeHistoryData> row) override {
        ChallengeHistoryBaseUiItem::SetData(row);
        QuestionData = std::dynamic_pointer_cast<ChallengeHistoryQuestionData>(row);
        UpdateView();
    }
};
