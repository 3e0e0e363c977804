#pragma once

#include <cstdint>
#include <string>

#include "data/BaseData.h"

// One row of the classic replay; each kind has a fixed height.
class BaseChallengeHistoryData : public BaseData {
public:
    std::string Title;
    float ExpandedAmount = 1;
    bool IsAnimated = false;
    std::int32_t QuestionIndex = 0;
    engine::Event<BaseChallengeHistoryData*, bool> OnAnimationStart;

    // The row's height in layout units.
    virtual std::int32_t GetSize() const = 0;
    // The first call announces the row's animation; later calls do nothing.
    void StartAnimations(bool instantAction);
};
