/*
 * Passes a press of the report button on to a callback, together with the row that SetData stored.
 */
#pragma once

#include <functional>
#include <memory>

#include "data/ChallengeHistoryReportData.h"
#include "match/ChallengeHistoryBaseUiItem.h"

// The row view of the report button under a replayed question.
class ChallengeHistoryReportUiItem : public ChallengeHistoryBaseUiItem {
public:
    using ReportQuestionDelegate =
        std::function<void(const std::shared_ptr<ChallengeHistoryReportData>&)>;

    ReportQuestionDelegate ReportQuestionClick;
    std::shared_ptr<ChallengeHistoryReportData> ReportData;

    void SetData(std::shared_ptr<BaseChallengeHistoryData> row) override {
        ChallengeHistoryBaseUiItem::SetData(row);
        ReportData = std::dynamic_pointer_cast<ChallengeHistoryReportData>(row);
        UpdateView();
    }

    // The report button.
    void Report() {
        // Does nothing until a callback has been handed over and the row has proved to be report
        // data; the cast in SetData leaves null for other types.
        if (ReportQuestionClick && ReportData)
            ReportQuestionClick(ReportData);
    }
};
