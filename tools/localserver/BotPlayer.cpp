/*
 * Plays a bot's whole turn at once, replacing the side's earlier guesses and score.
 */
#include "localserver/BotPlayer.h"

#include "localserver/Credentials.h"

namespace localserver {

void BotPlayer::PlayTurn(GameSide& side, const std::vector<const SeedQuestion*>& questions,
                         const SeedBot& bot, const GameRules& rules) {
    const int limitMs = rules.secondsToGuess * 1000;
    side.guesses.clear();
    side.score = 0;
    for (const SeedQuestion* question : questions) {
        Guess guess;
        // A draw from 0 to 99, so accuracy is a percentage.
        guess.correct = static_cast<int>(Credentials::RandomBelow(100)) < bot.accuracy;
        const auto optionCount = static_cast<unsigned>(question->options.size());
        unsigned picked = static_cast<unsigned>(question->answer);
        // Moves on from the right option without coming full circle: with 4 options, answer 2 and
        // a draw of 1, (2 + 1 + 1) % 4 is 0.
        if (!guess.correct)
            picked = (picked + 1 + Credentials::RandomBelow(optionCount - 1)) % optionCount;
        guess.optionId = Game::OptionId(*question, picked);
        // A 10 second limit gives 1500 to 8499 ms.
        guess.timeMs = 1500 + static_cast<int>(Credentials::RandomBelow(
                                  static_cast<unsigned>(std::max(1, limitMs - 3000))));
        guess.scoreBefore = side.score;
        side.score += Game::PointsFor(guess.correct, guess.timeMs, limitMs);
        guess.scoreAfter = side.score;
        side.guesses.push_back(guess);
    }
}

}  // namespace localserver
