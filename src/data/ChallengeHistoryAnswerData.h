/*
 * Carries what a replay row shows of one player's answer: who gave it, the time and whether it was
 * correct.
 */
#pragma once

#include <memory>

#include "data/BaseChallengeHistoryData.h"
#include "data/BaseUserData.h"

// The classic-replay row of one player's answer.
class ChallengeHistoryAnswerData : public BaseChallengeHistoryData {
public:
    std::shared_ptr<BaseUserData> UserData;
    std::int32_t Time = 0;
    bool IsPlayer = false;
    bool IsCorrect = false;

    // Fixed, whatever the row holds.
    std::int32_t GetSize() const override { return 165; }
};
