/*
 * Turns a two-player quiz game into what others read: a status from one player's point of view,
 * JSON for the client, and a record from which the game can be rebuilt. Each GameSide carries its
 * own flags and guesses, and the guess at index i belongs to the question at index i; outcomes and
 * the next question both rely on this. Questions are pointers into the seed data, which must
 * therefore stay in place as long as the game. Record and FromRecord are a pair and must agree on
 * every key.
 */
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
    // For example, Guessing with Waiting is 3; against the owner's mask of 197 the Waiting bit is
    // left over, so it does not fit.
    return (state & ~mask) == 0;
}

// Waiting and the forfeit and cancel flags are left out, so a side with one of them set has no
// turn, whatever else is set.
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
    // Stays empty for a question not reached, and also for one that timed out, since an empty
    // option id matches no option.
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
    // The order of this table is the order of the names in the text: 5 gives "guessing, pending",
    // and 0 gives an empty text.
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
    // An open seat has an empty user id, so without this check an empty id would be taken for the
    // player in it.
    if (userId.empty())
        return nullptr;
    if (challenger.userId == userId)
        return &challenger;
    if (challengee.userId == userId)
        return &challengee;
    return nullptr;
}

// The side returned can be a seat nobody has taken yet, with an empty user id.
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

// The checks run from the most to the least pressing and the first match wins, so their order is
// part of the result. A state of 0 fits any mask and therefore counts as the user's turn on either
// side.
GameStatus Game::StatusFor(const std::string& userId) const {
    if (challenger.userId == userId) {
        if (Fits(challenger.state, kOwnerTurnMask))
            return GameStatus::UserTurn;
        // A random game left before anyone took the seat waits for no one.
        if (challengee.userId.empty())
            return (challenger.state & (GameState::Forfeited | GameState::Cancelled)) != 0
                       ? GameStatus::Undefined
                       : GameStatus::PendingMatch;
        // Must come before the look at the opponent: a challenger who has redeemed the prize sees
        // history even while the challengee still has PrizeAvailable, which would fit the
        // opponent's mask.
        if (Fits(challenger.state, GameState::PrizeRedeemed))
            return GameStatus::History;
        // A challenger with Waiting facing a challengee with Challenged ends here: 2 fits neither
        // mask above, and 8 fits this one.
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
    // Only the challenger's result is read, so whoever settles a game must set both results
    // together.
    return challenger.result != GameResult::Undefined;
}

nlohmann::ordered_json Game::ToJson(const nlohmann::ordered_json& topic) const {
    // The ordered type writes the keys in the order they are set here.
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
    // An array with one entry, or no key at all when forfeiting costs nothing.
    if (forfeitLeaguePoints > 0)
        game["forfeit_penalty"] = {{{"type", "league_points"}, {"amount", forfeitLeaguePoints}}};
    return game;
}

nlohmann::ordered_json Game::OutcomesJson() const {
    nlohmann::ordered_json outcomes = nlohmann::ordered_json::array();
    // Runs over the questions, not the guesses, so a question that a side has not reached still
    // gets an entry, with zeros for that side. The correct answer is in each entry regardless of
    // who has played.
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
    // at() throws std::out_of_range when the side has played all questions, so the caller must
    // check that one is left. After two guesses the index is 2 and the question number sent is 3.
    const SeedQuestion& question = *questions.at(index);
    nlohmann::ordered_json options = nlohmann::ordered_json::array();
    for (size_t i = 0; i < question.options.size(); ++i) {
        nlohmann::ordered_json option = {{"id", OptionId(question, i)},
                                         {"option", question.options[i]}};
        // Option ids begin with the question's id, so ids left in the list from a question with
        // another id match nothing here.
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
    // Built from the position: index 2 of question "q7" is "q7-c". Changing the order of options
    // in the seed would therefore change which answer a stored guess points to.
    return question.id + "-" + static_cast<char>('a' + index);
}

std::string Game::CorrectOptionId(const SeedQuestion& question) {
    return OptionId(question, static_cast<size_t>(question.answer));
}

int Game::PointsFor(bool correct, int timeMs, int limitMs) {
    if (!correct)
        return 0;
    // Keeps the division below from dividing by zero when the limit is zero or negative.
    const int limit = std::max(1, limitMs);
    const int left = std::clamp(limit - timeMs, 0, limit);
    // A right answer earns from 20 to 100 points. With a limit of 10000 ms and 2500 ms used, 7500
    // are left and 80 * 7500 / 10000 adds 60, giving 80. Multiplying first matters, as 7500 /
    // 10000 in whole numbers is 0. An answer at or after the limit still gets 20.
    return 20 + 80 * left / limit;
}

}  // namespace localserver

namespace localserver {

namespace {

using Json = nlohmann::json;

std::int64_t EpochMs(std::chrono::system_clock::time_point when) {
    // Anything finer than a millisecond is cut off, so a restored time can differ slightly from
    // the one saved.
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

std::chrono::system_clock::time_point FromEpochMs(std::int64_t ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

Json SideRecord(const GameSide& side) {
    Json guesses = Json::array();
    for (const Guess& guess : side.guesses)
        guesses.push_back({{"option_id", guess.optionId},
                           {"correct", guess.correct},
                           {"time_ms", guess.timeMs},
                           {"score_before", guess.scoreBefore},
                           {"score_after", guess.scoreAfter}});
    // State and result are stored as plain numbers, so changing a flag's value or the order of
    // GameResult would change the meaning of stored records.
    return {{"user_id", side.userId},
            {"character", side.character},
            {"is_bot", side.isBot},
            {"score", side.score},
            {"state", side.state},
            {"result", static_cast<int>(side.result)},
            {"guesses", guesses},
            {"outstanding", side.outstanding},
            {"fetched_at_ms", EpochMs(side.fetchedAt)},
            {"extra_seconds", side.extraSeconds},
            {"power_ups_used", side.powerUpsUsed},
            {"removed_options", side.removedOptions},
            {"last_prize_coins", side.lastPrizeCoins}};
}

// A missing key falls back to its default, so an incomplete record still loads, but a value of the
// wrong type makes value() throw.
GameSide SideFrom(const Json& record) {
    GameSide side;
    side.userId = record.value("user_id", "");
    side.character = record.value("character", "");
    side.isBot = record.value("is_bot", false);
    side.score = record.value("score", 0);
    side.state = record.value("state", 0);
    const int result = record.value("result", 0);
    // Tie is the last enumerator, so 0 to 3 are accepted and any other number becomes Undefined
    // instead of an invalid enum value.
    side.result = result >= 0 && result <= static_cast<int>(GameResult::Tie)
                      ? static_cast<GameResult>(result)
                      : GameResult::Undefined;
    const Json guesses = record.value("guesses", Json::array());
    for (const Json& guess : guesses)
        side.guesses.push_back({guess.value("option_id", ""), guess.value("correct", false),
                                guess.value("time_ms", 0), guess.value("score_before", 0),
                                guess.value("score_after", 0)});
    side.outstanding = record.value("outstanding", false);
    // The default is typed because value() returns the type of its default: with a plain 0 the
    // time would be read as an int, too small for milliseconds since 1970.
    side.fetchedAt = FromEpochMs(record.value("fetched_at_ms", std::int64_t{0}));
    side.extraSeconds = record.value("extra_seconds", 0);
    const Json powerUps = record.value("power_ups_used", Json::array());
    for (const Json& kind : powerUps)
        if (kind.is_string())
            side.powerUpsUsed.insert(kind.get<std::string>());
    const Json removed = record.value("removed_options", Json::array());
    for (const Json& option : removed)
        if (option.is_string())
            side.removedOptions.push_back(option.get<std::string>());
    side.lastPrizeCoins = record.value("last_prize_coins", 0);
    return side;
}

}  // namespace

nlohmann::json Game::Record() const {
    Json questionIds = Json::array();
    // Only ids are stored, in play order, since pointers mean nothing in another run.
    for (const SeedQuestion* question : questions)
        questionIds.push_back(question->id);
    return {{"id", id},
            {"topic_id", topicId},
            {"challenge_type", challengeType},
            {"questions_hash", questionsHash},
            {"questions", questionIds},
            {"challenger", SideRecord(challenger)},
            {"challengee", SideRecord(challengee)},
            {"challenger_can_nudge", challengerCanNudge},
            {"winner", winner},
            {"forfeit_league_points", forfeitLeaguePoints},
            {"updated_at_ms", EpochMs(updatedAt)}};
}

std::optional<Game> Game::FromRecord(const nlohmann::json& record, const SeedData& seed) {
    Game game;
    game.id = record.value("id", "");
    game.topicId = record.value("topic_id", "");
    const SeedTopic* topic = seed.FindTopic(game.topicId);
    // Without an id or a known topic the game cannot be used, so it is given up before anything
    // else is read.
    if (game.id.empty() || topic == nullptr)
        return std::nullopt;
    const Json questionIds = record.value("questions", Json::array());
    for (const Json& questionId : questionIds) {
        const SeedQuestion* found = nullptr;
        // Only the game's own topic is searched, so a question that has moved to another topic
        // counts as gone.
        for (const SeedQuestion& question : topic->questions)
            if (questionId.is_string() && question.id == questionId.get<std::string>())
                found = &question;
        // One lost question drops the whole game: leaving it out would shift the later ones and
        // pair guesses with the wrong questions.
        if (found == nullptr)
            return std::nullopt;
        game.questions.push_back(found);
    }
    game.challengeType = record.value("challenge_type", "");
    game.questionsHash = record.value("questions_hash", "");
    // A missing side is read from an empty object and comes back with defaults, as an empty seat.
    game.challenger = SideFrom(record.value("challenger", Json::object()));
    game.challengee = SideFrom(record.value("challengee", Json::object()));
    game.challengerCanNudge = record.value("challenger_can_nudge", false);
    game.winner = record.value("winner", "");
    game.forfeitLeaguePoints = record.value("forfeit_league_points", 0);
    // A record without this time gets the epoch, not the present moment that a new Game starts
    // with.
    game.updatedAt = FromEpochMs(record.value("updated_at_ms", std::int64_t{0}));
    return game;
}

}  // namespace localserver
