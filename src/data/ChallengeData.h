#pragma once

#include <memory>
#include <vector>

#include "data/QuestionData.h"

// The questions of a turn at once.
class ChallengeData {
public:
    std::vector<std::shared_ptr<QuestionData>> questions;

    static const JsonSchema<ChallengeData>& Schema();
};
