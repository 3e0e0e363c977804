#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BaseGameData.h"
#include "data/BaseUserData.h"
#include "data/QuestionOutcome.h"
#include "engine/Event.h"

// The client's live view of a game: both sides resolved, which one is the
// player's, the derived status and the merge of newer server copies. Held in
// a shared_ptr (the game registry keeps one instance per id).
class GameData : public BaseGameData, public std::enable_shared_from_this<GameData> {
public:
    enum class GameStatus : std::int32_t {
        Undefined = 0,
        UserTurn = 1,
        AwaitingMatch = 2,
        PendingMatch = 3,
        OpponentTurn = 4,
        History = 5,
    };
    using GameStatusChangeDelegate =
        engine::Delegate<std::shared_ptr<GameData>, GameStatus, GameStatus>;

    // Declared, not left implicit: a record read from an answer (thousands
    // in a large overview) is then built by its members' own initial values
    // alone, where an implicit constructor has every new record zeroed whole
    // first. Every member has an initial value of its own.
    GameData();

    GameStatus Status() const { return status_; }
    // A new value is stored, then OnGameStatusChange(this, old, new) is raised.
    void set_Status(GameStatus status);

    std::shared_ptr<BaseUserData> PlayerUserData;
    std::shared_ptr<BaseUserData> OpponentUserData;
    std::optional<GameUser> Challenger;
    // None until the game has an opponent.
    std::optional<GameUser> Challengee;
    bool IsInitialized = false;
    bool UserIsGameOwner() const { return userIsGameOwner_; }
    // The outcomes of a finished game once loaded for a fight or a replay.
    std::vector<std::shared_ptr<QuestionOutcome>> Outcomes;

    engine::Event<std::shared_ptr<GameData>, GameStatus, GameStatus> OnGameStatusChange;
    engine::Event<UserGameState> OnPlayerStateChange;

    GameUser* PlayerGameUser();
    const GameUser* PlayerGameUser() const;
    GameUser* OpponentGameUser();
    // Empty (with an error line) when the opponent's side is missing.
    std::string OpponentId() const;
    // The player's state is exactly prize_redeemed. Throws std::logic_error
    // when the player's side is missing (the game was never initialized).
    bool IsReplay() const;
    // Either raw state is exactly forfeited or cancelled.
    bool IsCanceled() const;
    // A side gave up: there was no whole game to replay.
    bool WasForfeited() const;

    // Builds both sides (once); unless partial, also resolves the player's and
    // the opponent's user records.
    void Initialize(bool partialInitialization);
    // Merges a newer server copy of the same game into this live one.
    void UpdateData(const BaseGameData& gameData);
    void Dispose();

    // A new game, neither initialized nor filed, read with the app's defaults.
    static std::shared_ptr<GameData> ParseFromString(std::string_view text);
    // A new game read strictly: nulls are read as null and the first member
    // that fails to read fails the read (JsonReadError).
    static std::shared_ptr<GameData> ParseFromGameJson(JsonNode json);
    // The strict read of a push payload's "game".
    static std::shared_ptr<GameData> ParseFromPushJson(JsonNode payload);

    static const JsonSchema<GameData>& Schema();

private:
    GameStatus status_ = GameStatus::Undefined;
    bool userIsGameOwner_ = false;
};

using GameStatus = GameData::GameStatus;

// Overviews and games pages bring games by the hundred.
template <>
inline constexpr bool kReadInChunks<GameData> = true;

template <>
struct EnumNames<GameData::GameStatus> {
    using E = GameData::GameStatus;
    static constexpr bool kFlags = false;
    static constexpr std::pair<E, std::string_view> kEntries[] = {
        {E::Undefined, "Undefined"},         {E::UserTurn, "UserTurn"},
        {E::AwaitingMatch, "AwaitingMatch"}, {E::PendingMatch, "PendingMatch"},
        {E::OpponentTurn, "OpponentTurn"},   {E::History, "History"},
    };
};
