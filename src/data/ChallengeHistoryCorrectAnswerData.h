#pragma once

#include "data/BaseChallengeHistoryData.h"

// The classic-replay row of the correct answer of a replayed round.
class ChallengeHistoryCorrectAnswerData : public BaseChallengeHistoryData {
public:
    std::int32_t GetSize() const override { return 285; }
};
