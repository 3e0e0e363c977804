#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/OptionData.h"
#include "data/QuestionImageData.h"

// One question of a turn.
class QuestionData {
public:
    std::string id;
    std::string question;
    std::vector<std::shared_ptr<OptionData>> options;
    std::int32_t time_to_guess_in_seconds = 0;
    std::int32_t fifty_fifties_remaining = 0;
    std::int32_t time_extensions_remaining = 0;
    std::int32_t question_number = 0;
    std::int32_t number_of_questions = 0;
    // The question's picture; set by the question screen, never sent.
    std::shared_ptr<QuestionImageData> ImageData;

    // Disposes the picture handle and forgets it.
    void Dispose();
    std::string ToString() const;

    static const JsonSchema<QuestionData>& Schema();
};
