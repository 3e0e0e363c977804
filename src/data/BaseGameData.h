/*
 * Holds a game as two mirrored sides, challenger and challengee, each with a character, score,
 * state and result. A state is a set of bits combined and tested with the operators below, while a
 * result is one plain value. The EnumNames tables pair each value of both enums with its text and
 * tell flag sets from single values.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/CurrencyMap.h"
#include "data/InlineText.h"
#include "data/JsonSchema.h"
#include "data/TopicData.h"

// A game between two players as the server sends it.
class BaseGameData {
public:
    // A player's state in the game (a flag set).
    enum class UserGameState : std::int32_t {
        // Each state has its own bit, so states combine without clashing: waiting with challenged
        // is 2 | 8 = 10. A new state needs the next free power of two, 1024, and an entry in the
        // name table below.
        guessing = 1,
        waiting = 2,
        pending = 4,
        challenged = 8,
        forfeited = 16,
        cancelled = 32,
        fighting = 64,
        prize_available = 128,
        prize_redeemed = 256,
        opponent_forfeited = 512,
    };
    enum class UserGameResult : std::int32_t { undefined = 0, win = 1, loss = 2, tie = 3 };

    // One side of a game; kept by the client only.
    struct GameUser {
        std::string Id;
        std::string Character;
        std::int32_t Score = 0;
        UserGameState State{};
        UserGameResult Result = UserGameResult::undefined;
    };

    BaseGameData() = default;
    virtual ~BaseGameData() = default;
    BaseGameData(const BaseGameData&) = delete;
    BaseGameData& operator=(const BaseGameData&) = delete;

    std::string id;
    std::string topic_id;
    bool challenger_can_nudge = false;
    std::string challenge_type;
    std::string challenger;
    std::string challenger_character;
    std::int32_t challenger_score = 0;
    // Starts with no bit set, a value that none of the named states has.
    UserGameState challenger_state{};
    UserGameResult challenger_result = UserGameResult::undefined;
    // Empty while a random match is pending.
    std::string challengee;
    std::string challengee_character;
    std::int32_t challengee_score = 0;
    UserGameState challengee_state{};
    UserGameResult challengee_result = UserGameResult::undefined;
    // The server's hash of the question set: 32 hex digits.
    InlineText<32> questions_hash;
    std::string winner;
    // Null until a topic is assigned.
    std::shared_ptr<TopicData> Topic;
    std::optional<CurrencyMap> forfeit_penalty;

    // The record as indented JSON, without scores, results, winner, penalty,
    // nudge flag and topic.
    virtual std::string ToString() const;

    static const JsonSchema<BaseGameData>& Schema();
};

using UserGameState = BaseGameData::UserGameState;
using UserGameResult = BaseGameData::UserGameResult;

// A scoped enum has no bit operators of its own, so both go through the underlying integer and
// back.
constexpr UserGameState operator|(UserGameState a, UserGameState b) {
    return static_cast<UserGameState>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
// Gives a state, not a bool, so compare it with UserGameState{}: 10 & 8 leaves 8 (challenged is
// set), 10 & 1 leaves 0 (guessing is not).
constexpr UserGameState operator&(UserGameState a, UserGameState b) {
    return static_cast<UserGameState>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

template <>
struct EnumNames<BaseGameData::UserGameState> {
    using E = BaseGameData::UserGameState;
    // A value may be a combination with no entry of its own, such as 10.
    static constexpr bool kFlags = true;
    static constexpr std::pair<E, std::string_view> kEntries[] = {
        {E::guessing, "guessing"},
        {E::waiting, "waiting"},
        {E::pending, "pending"},
        {E::challenged, "challenged"},
        {E::forfeited, "forfeited"},
        {E::cancelled, "cancelled"},
        {E::fighting, "fighting"},
        {E::prize_available, "prize_available"},
        {E::prize_redeemed, "prize_redeemed"},
        {E::opponent_forfeited, "opponent_forfeited"},
    };
};

template <>
struct EnumNames<BaseGameData::UserGameResult> {
    using E = BaseGameData::UserGameResult;
    // Results exclude each other: 3 is tie, not win and loss together.
    static constexpr bool kFlags = false;
    static constexpr std::pair<E, std::string_view> kEntries[] = {
        {E::undefined, "undefined"}, {E::win, "win"}, {E::loss, "loss"}, {E::tie, "tie"}};
};
