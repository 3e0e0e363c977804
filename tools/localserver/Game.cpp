#include "localserver/Game.h"

#include <algorithm>

namespace localserver {

namespace {

const char* ResultText(GameResult result) {
    switch (result) {
        case GameResult::Win:
            return "win";
        case GameResult::Loss:
            return "loss";
        case GameResult::Tie:
            return "tie";
        case GameResult::Undefined:
            break;
    }
    return "undefined";
}

// Every flag of the state is in the mask (no flags fit every mask).
bool Fits(int state, int mask) {
    return (state & ~mask) == 0;
}

constexpr int kOwnerTurnMask =
    GameState::Guessing | GameState::Pending | GameState::Fighting | GameState::PrizeAvailable;
constexpr int kOpponentTurnMask = kOwnerTurnMask | GameState::Challenged;

void WriteSide(nlohmann::ordered_json& game, const std::string& prefix, const GameSide& side) {
    game[prefix + "_character"] = side.character;
    game[prefix + "_score"] = side.score;
    game[prefix + "_state"] = GameState::Text(side.state);
    game[prefix + "_result"] = ResultText(side.result);
}

void WriteOutcomeSide(nlohmann::ordered_json& outcome, const std::string& prefix,
                      const SeedQuestion& question, const Guess* guess) {
    std::string guessText;
    if (guess != nullptr)
        for (size_t i = 0; i < question.options.size(); ++i)
            if (Game::OptionId(question, i) == guess->optionId)
                guessText = question.options[i];
    outcome[prefix + "_correct"] = guess != nullptr && guess->correct;
    outcome[prefix + "_guess"] = guessText;
    outcome[prefix + "_score_after_guess"] = guess != nullptr ? guess->scoreAfter : 0;
    outcome[prefix + "_score_before_guess"] = guess != nullptr ? guess->scoreBefore : 0;
    outcome[prefix + "_time_taken_to_guess"] = guess != nullptr ? guess->timeMs : 0;
}

}  // namespace

std::string GameState::Text(int flags) {
    static const std::pair<int, const char*> names[] = {{Guessing, "guessing"},
                                                        {Waiting, "waiting"},
                                                        {Pending, "pending"},
                                                        {Challenged, "challenged"},
                                                        {Forfeited, "forfeited"},
                                                        {Cancelled, "cancelled"},
                                                        {Fighting, "fighting"},
                                                        {PrizeAvailable, "prize_available"},
                                                        {PrizeRedeemed, "prize_redeemed"},
                                                        {OpponentForfeited, "opponent_forfeited"}};
    std::string text;
    for (const auto& [flag, name] : names)
        if ((flags & flag) != 0)
            text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

GameSide* Game::SideOf(const std::string& userId) {
    if (userId.empty())
        return nullptr;
    if (challenger.userId == userId)
        return &challenger;
    if (challengee.userId == userId)
        return &challengee;
    return nullptr;
}

GameSide* Game::OtherSide(const std::string& userId) {
    if (challenger.userId == userId)
        return &challengee;
    if (challengee.userId == userId)
        return &challenger;
    return nullptr;
}

bool Game::HasPlayer(const std::string& userId) const {
    return !userId.empty() && (challenger.userId == userId || challengee.userId == userId);
}

GameStatus Game::StatusFor(const std::string& userId) const {
    if (challenger.userId == userId) {
        if (Fits(challenger.state, kOwnerTurnMask))
            return GameStatus::UserTurn;
        if (challengee.userId.empty())
            return GameStatus::PendingMatch;
        if (Fits(challenger.state, GameState::PrizeRedeemed))
            return GameStatus::History;
        if (Fits(challengee.state, kOpponentTurnMask))
            return GameStatus::OpponentTurn;
        return GameStatus::Undefined;
    }
    if (challengee.userId != userId)
        return GameStatus::Undefined;
    // The challengee sees the game only once the challenger's turn is done.
    if (challengee.state == GameState::Pending)
        return GameStatus::Undefined;
    if (Fits(challengee.state, kOpponentTurnMask))
        return GameStatus::UserTurn;
    if (Fits(challengee.state, GameState::PrizeRedeemed))
        return GameStatus::History;
    return GameStatus::Undefined;
}

bool Game::Settled() const {
    return challenger.result != GameResult::Undefined;
}

nlohmann::ordered_json Game::ToJson(const nlohmann::ordered_json& topic) const {
    nlohmann::ordered_json game;
    game["id"] = id;
    game["topic_id"] = topicId;
    game["challenger_can_nudge"] = challengerCanNudge;
    game["challenge_type"] = challengeType;
    game["challenger"] = challenger.userId;
    WriteSide(game, "challenger", challenger);
    game["challengee"] = challengee.userId;
    WriteSide(game, "challengee", challengee);
    game["questions_hash"] = questionsHash;
    game["winner"] = winner;
    if (!topic.is_null())
        game["topic"] = topic;
    if (forfeitLeaguePoints > 0)
        game["forfeit_penalty"] = {{{"type", "league_points"}, {"amount", forfeitLeaguePoints}}};
    return game;
}

nlohmann::ordered_json Game::OutcomesJson() const {
    nlohmann::ordered_json outcomes = nlohmann::ordered_json::array();
    for (size_t i = 0; i < questions.size(); ++i) {
        const SeedQuestion& question = *questions[i];
        nlohmann::ordered_json outcome;
        outcome["question"] = question.text;
        outcome["correct_answer"] = question.options[static_cast<size_t>(question.answer)];
        WriteOutcomeSide(outcome, "challenger", question,
                         i < challenger.guesses.size() ? &challenger.guesses[i] : nullptr);
        WriteOutcomeSide(outcome, "challengee", question,
                         i < challengee.guesses.size() ? &challengee.guesses[i] : nullptr);
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

nlohmann::ordered_json Game::QuestionJson(const GameSide& side, int secondsToGuess,
                                          int fiftyFifties, int timeExtensions) const {
    // The outstanding question is the one after those already played.
    const size_t index = side.guesses.size();
    const SeedQuestion& question = *questions.at(index);
    nlohmann::ordered_json options = nlohmann::ordered_json::array();
    for (size_t i = 0; i < question.options.size(); ++i) {
        nlohmann::ordered_json option = {{"id", OptionId(question, i)},
                                         {"option", question.options[i]}};
        if (std::find(side.removedOptions.begin(), side.removedOptions.end(), option["id"]) !=
            side.removedOptions.end())
            option["incorrect"] = true;
        options.push_back(std::move(option));
    }
    return {{"id", question.id},
            {"question", question.text},
            {"options", options},
            {"time_to_guess_in_seconds", secondsToGuess},
            {"fifty_fifties_remaining", fiftyFifties},
            {"time_extensions_remaining", timeExtensions},
            {"question_number", static_cast<int>(index) + 1},
            {"number_of_questions", static_cast<int>(questions.size())}};
}

std::string Game::OptionId(const SeedQuestion& question, size_t index) {
    return question.id + "-" + static_cast<char>('a' + index);
}

std::string Game::CorrectOptionId(const SeedQuestion& question) {
    return OptionId(question, static_cast<size_t>(question.answer));
}

int Game::PointsFor(bool correct, int timeMs, int limitMs) {
    if (!correct)
        return 0;
    const int limit = std::max(1, limitMs);
    const int left = std::clamp(limit - timeMs, 0, limit);
    return 20 + 80 * left / limit;
}

}  // namespace localserver
