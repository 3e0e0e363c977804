#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "localserver/SeedData.h"

namespace localserver {

// A player's state in a game: flags, written as their names joined by ", ".
namespace GameState {
constexpr int Guessing = 1;
constexpr int Waiting = 2;
constexpr int Pending = 4;
constexpr int Challenged = 8;
constexpr int Forfeited = 16;
constexpr int Cancelled = 32;
constexpr int Fighting = 64;
constexpr int PrizeAvailable = 128;
constexpr int PrizeRedeemed = 256;
constexpr int OpponentForfeited = 512;
std::string Text(int flags);
}  // namespace GameState

enum class GameResult { Undefined, Win, Loss, Tie };

// How a game shows in a player's lists, as the client derives it.
enum class GameStatus { Undefined, UserTurn, AwaitingMatch, PendingMatch, OpponentTurn, History };

struct Guess {
    std::string optionId;  // empty when the time ran out
    bool correct = false;
    int timeMs = 0;
    int scoreBefore = 0;
    int scoreAfter = 0;
};

struct GameSide {
    std::string userId;
    std::string character;
    bool isBot = false;
    int score = 0;
    int state = 0;
    GameResult result = GameResult::Undefined;
    // One per question of the turn so far, answered or missed, in play order.
    std::vector<Guess> guesses;
    // The question handed out and not answered yet.
    bool outstanding = false;
    // Wall time, so that an open question keeps its deadline across a restart.
    std::chrono::system_clock::time_point fetchedAt;
    int extraSeconds = 0;
    std::set<std::string> powerUpsUsed;
    std::vector<std::string> removedOptions;
    int lastPrizeCoins = 0;
};

struct Game {
    std::string id;
    std::string topicId;
    std::string challengeType;
    std::string questionsHash;
    std::vector<const SeedQuestion*> questions;
    GameSide challenger;
    GameSide challengee;
    bool challengerCanNudge = false;
    std::string winner;
    int forfeitLeaguePoints = 0;  // what forfeiting costs; 0 against a bot
    std::chrono::system_clock::time_point updatedAt = std::chrono::system_clock::now();

    // The side of that user, or none.
    GameSide* SideOf(const std::string& userId);
    GameSide* OtherSide(const std::string& userId);
    bool HasPlayer(const std::string& userId) const;

    GameStatus StatusFor(const std::string& userId) const;
    // Both turns are played: results, winner and the fight are set.
    bool Settled() const;

    nlohmann::ordered_json ToJson(const nlohmann::ordered_json& topic) const;
    nlohmann::ordered_json OutcomesJson() const;
    // A question as handed out: its options with ids, and the removed ones
    // marked incorrect.
    nlohmann::ordered_json QuestionJson(const GameSide& side, int secondsToGuess, int fiftyFifties,
                                        int timeExtensions) const;

    // Everything the server keeps of the game, as stored between runs; the
    // questions are kept by id and found again in the seed. None when the
    // record names a topic or question the seed no longer has.
    nlohmann::json Record() const;
    static std::optional<Game> FromRecord(const nlohmann::json& record, const SeedData& seed);

    static std::string OptionId(const SeedQuestion& question, size_t index);
    static std::string CorrectOptionId(const SeedQuestion& question);
    // Points for one question: more for a quick right answer, none for a wrong one.
    static int PointsFor(bool correct, int timeMs, int limitMs);
};

}  // namespace localserver
