/*
 * Maps the outcome of one question to JSON and gives a short text of it. The two players' members
 * run in parallel, told apart by their challenger and challengee prefixes.
 */
#include "data/QuestionOutcome.h"

// Built on the first call and shared from then on. The entries take the names of the C++ members,
// so a member added to the class is not read until it is listed here as well.
const JsonSchema<QuestionOutcome>& QuestionOutcome::Schema() {
    using Q = QuestionOutcome;
    static const JsonSchema<Q> schema =
        JsonSchema<Q>()
            .Member("question", &Q::question)
            .Member("correct_answer", &Q::correct_answer)
            .Member("challenger_correct", &Q::challenger_correct)
            .Member("challenger_guess", &Q::challenger_guess)
            .Member("challenger_score_after_guess", &Q::challenger_score_after_guess)
            .Member("challenger_score_before_guess", &Q::challenger_score_before_guess)
            .Member("challenger_time_taken_to_guess", &Q::challenger_time_taken_to_guess)
            .Member("challengee_correct", &Q::challengee_correct)
            .Member("challengee_guess", &Q::challengee_guess)
            .Member("challengee_score_after_guess", &Q::challengee_score_after_guess)
            .Member("challengee_score_before_guess", &Q::challengee_score_before_guess)
            .Member("challengee_time_taken_to_guess", &Q::challengee_time_taken_to_guess);
    return schema;
}

// Shows the guesses beside the correct answer, leaving out scores, times and the correctness
// flags.
std::string QuestionOutcome::ToString() const {
    return "Question: " + question + "\nCorrect answer: " + correct_answer +
           "\nChallenger guess: " + challenger_guess + "\nChallengee guess: " + challengee_guess;
}
