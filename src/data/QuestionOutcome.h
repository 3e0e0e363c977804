#pragma once

#include <cstdint>
#include <string>

#include "data/JsonSchema.h"

// How both players answered one question of a finished game.
class QuestionOutcome {
public:
    std::string question;
    std::string correct_answer;
    bool challenger_correct = false;
    std::string challenger_guess;
    std::int32_t challenger_score_after_guess = 0;
    std::int32_t challenger_score_before_guess = 0;
    std::int32_t challenger_time_taken_to_guess = 0;
    bool challengee_correct = false;
    std::string challengee_guess;
    std::int32_t challengee_score_after_guess = 0;
    std::int32_t challengee_score_before_guess = 0;
    std::int32_t challengee_time_taken_to_guess = 0;

    bool BothCorrect() const { return challenger_correct && challengee_correct; }
    bool BothWrong() const { return !challenger_correct && !challengee_correct; }

    std::string ToString() const;
    static const JsonSchema<QuestionOutcome>& Schema();
};
