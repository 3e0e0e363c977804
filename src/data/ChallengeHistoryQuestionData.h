#pragma once

#include "data/BaseChallengeHistoryData.h"

// The classic-replay row of the question of a replayed round.
class ChallengeHistoryQuestionData : public BaseChallengeHistoryData {
public:
    std::int32_t GetSize() const override { return 240; }
};
