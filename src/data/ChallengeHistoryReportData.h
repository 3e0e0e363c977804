#pragma once

#include "data/BaseChallengeHistoryData.h"

// The classic-replay row of the report button under a replayed round.
class ChallengeHistoryReportData : public BaseChallengeHistoryData {
public:
    std::int32_t GetSize() const override { return 90; }
};
