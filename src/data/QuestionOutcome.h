/*
 * Holds both players' results for one question and presents them by role. The data is stored by
 * challenger and challengee; PlayerAnswer and OpponentAnswer turn that into the player's view,
 * given who owns the game.
 */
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
    // Kept for the data alone: Answer carries the score after the guess, not the one before.
    std::int32_t challenger_score_before_guess = 0;
    std::int32_t challenger_time_taken_to_guess = 0;
    bool challengee_correct = false;
    std::string challengee_guess;
    std::int32_t challengee_score_after_guess = 0;
    std::int32_t challengee_score_before_guess = 0;
    std::int32_t challengee_time_taken_to_guess = 0;

    // One player's answer to the question, read in place.
    struct Answer {
        // A reference into the outcome, so an Answer must not outlive the QuestionOutcome it came
        // from.
        const std::string& guess;
        std::int32_t timeTaken;
        bool correct;
        std::int32_t scoreAfterGuess;
    };
    Answer ChallengerAnswer() const {
        // Filled by position, so the order must follow the fields of Answer.
        return {challenger_guess, challenger_time_taken_to_guess, challenger_correct,
                challenger_score_after_guess};
    }
    Answer ChallengeeAnswer() const {
        return {challengee_guess, challengee_time_taken_to_guess, challengee_correct,
                challengee_score_after_guess};
    }
    // The player's side is the challenger's when the player owns the game.
    Answer PlayerAnswer(bool playerOwnsGame) const {
        return playerOwnsGame ? ChallengerAnswer() : ChallengeeAnswer();
    }
    // Flips the flag: when the player owns the game, this asks for the challengee's side.
    Answer OpponentAnswer(bool playerOwnsGame) const { return PlayerAnswer(!playerOwnsGame); }

    // When exactly one player is right, both this and BothWrong are false.
    bool BothCorrect() const { return challenger_correct && challengee_correct; }
    bool BothWrong() const { return !challenger_correct && !challengee_correct; }

    std::string ToString() const;
    static const JsonSchema<QuestionOutcome>& Schema();
};
