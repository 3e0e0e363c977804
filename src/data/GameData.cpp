/*
 * Resolves a game record into two sides, the player's and the opponent's, and keeps them in step
 * with newer server copies. Initialize builds the sides from the raw challenger and challengee
 * fields and notes which one is the signed-in player's; the side accessors, OpponentId and
 * IsReplay rely on that, while WasForfeited and IsCanceled read the raw fields alone. UpdateData
 * writes raw fields and sides together but leaves Status alone, which changes only through
 * set_Status.
 */
#include "data/GameData.h"

#include <stdexcept>

#include "accounts/UserManager.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "engine/Debug.h"

GameData::GameData() = default;

const JsonSchema<GameData>& GameData::Schema() {
    static const JsonSchema<GameData> schema = JsonSchema<GameData>().Inherit<BaseGameData>();
    return schema;
}

// Stores the value before raising the event, so a listener that calls Status() gets the new one.
// weak_from_this hands listeners a null pointer if no shared_ptr holds the game, where
// shared_from_this would throw.
void GameData::set_Status(GameStatus status) {
    if (status == status_)
        return;
    GameStatus old = status_;
    status_ = status;
    OnGameStatusChange.Invoke(weak_from_this().lock(), old, status);
}

GameData::GameUser* GameData::PlayerGameUser() {
    return const_cast<GameUser*>(std::as_const(*this).PlayerGameUser());
}

const GameData::GameUser* GameData::PlayerGameUser() const {
    const std::optional<GameUser>& side = userIsGameOwner_ ? Challenger : Challengee;
    return side ? &*side : nullptr;
}

GameData::GameUser* GameData::OpponentGameUser() {
    std::optional<GameUser>& side = userIsGameOwner_ ? Challengee : Challenger;
    return side ? &*side : nullptr;
}

std::string GameData::OpponentId() const {
    const std::optional<GameUser>& side = userIsGameOwner_ ? Challengee : Challenger;
    if (!side) {
        engine::Debug::LogError(userIsGameOwner_ ? "Challengee is null" : "Challenger is null");
        return {};
    }
    return side->Id;
}

bool GameData::IsReplay() const {
    const GameUser* player = PlayerGameUser();
    if (player == nullptr) {
        engine::Debug::LogError("PlayerGameUser is null");
        throw std::logic_error("PlayerGameUser is null");
    }
    return player->State == UserGameState::prize_redeemed;
}

namespace {

bool IsEndedState(UserGameState state) {
    return state == UserGameState::forfeited || state == UserGameState::cancelled;
}

// Empty when no player record is loaded; Initialize then treats the player as the challengee,
// unless the challenger's id is empty too.
std::string SignedInPlayerId() {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player && player->user ? player->user->id : std::string();
}

}  // namespace

// Tests bits, so either forfeit flag is found even in a state that carries other flags; IsCanceled
// compares whole values instead.
bool GameData::WasForfeited() const {
    const UserGameState gaveUp = UserGameState::forfeited | UserGameState::opponent_forfeited;
    return (challenger_state & gaveUp) != UserGameState{} ||
           (challengee_state & gaveUp) != UserGameState{};
}

bool GameData::IsCanceled() const {
    return IsEndedState(challenger_state) || IsEndedState(challengee_state);
}

// The first call settles it: a partial call sets IsInitialized too, so a later full call returns
// at once and resolves no user records.
void GameData::Initialize(bool partialInitialization) {
    if (IsInitialized)
        return;
    IsInitialized = true;
    Challenger = GameUser{challenger, challenger_character, challenger_score, challenger_state,
                          challenger_result};
    if (!challengee.empty()) {
        Challengee = GameUser{challengee, challengee_character, challengee_score, challengee_state,
                              challengee_result};
    }
    userIsGameOwner_ = Challenger->Id == SignedInPlayerId();
    if (partialInitialization)
        return;
    if (userIsGameOwner_) {
        PlayerUserData = UserManager::GetUser(Challenger->Id, false);
        OpponentUserData = Challengee ? UserManager::GetUser(Challengee->Id, false)
                                      : UserManager::RandomOpponentUserData();
    } else {
        PlayerUserData = Challengee ? UserManager::GetUser(Challengee->Id, false) : nullptr;
        OpponentUserData = UserManager::GetUser(Challenger->Id, false);
    }
}

void GameData::UpdateData(const BaseGameData& gameData) {
    const GameUser* playerBefore = PlayerGameUser();
    bool hadPlayerSide = playerBefore != nullptr;
    // The state is copied because the pointer leads into the side that is overwritten below;
    // comparing through it would show no change.
    UserGameState stateBefore = hadPlayerSide ? playerBefore->State : UserGameState{};

    if (!Challenger)
        Challenger = GameUser{challenger};
    Challenger->Score = challenger_score = gameData.challenger_score;
    Challenger->State = challenger_state = gameData.challenger_state;
    Challenger->Result = challenger_result = gameData.challenger_result;
    Challenger->Character = challenger_character = gameData.challenger_character;

    challengee_score = gameData.challengee_score;
    challengee_state = gameData.challengee_state;
    challengee_result = gameData.challengee_result;
    challengee_character = gameData.challengee_character;
    // A random game has no challengee side until the server has matched one:
    // an empty side would read as the opponent's turn.
    if (!Challengee && !gameData.challengee.empty())
        Challengee = GameUser{gameData.challengee};
    if (Challengee) {
        Challengee->Score = challengee_score;
        Challengee->State = challengee_state;
        Challengee->Result = challengee_result;
        Challengee->Character = challengee_character;
    }
    // A random game keeps its challengee once the server has matched one;
    // until then the opponent is the random placeholder.
    if (challengee.empty() && !gameData.challengee.empty()) {
        // Challengee exists here, since the block above creates it for a non-empty id. The
        // opponent's record is replaced only if one was resolved before, so a partially
        // initialized game stays without; for a non-owner the opponent is the challenger and does
        // not change.
        challengee = Challengee->Id = gameData.challengee;
        if (userIsGameOwner_ && OpponentUserData)
            OpponentUserData = UserManager::GetUser(challengee, false);
    }

    challenger_can_nudge = gameData.challenger_can_nudge;
    winner = gameData.winner;
    challenge_type = gameData.challenge_type;
    // A copy with no penalty, or an empty one, leaves the known penalty in place.
    if (gameData.forfeit_penalty && !gameData.forfeit_penalty->empty())
        forfeit_penalty = gameData.forfeit_penalty;

    // Raised last so that listeners see the merged game. A side that has just appeared counts as a
    // change, whatever its state.
    const GameUser* playerAfter = PlayerGameUser();
    if (playerAfter != nullptr && (!hadPlayerSide || stateBefore != playerAfter->State))
        OnPlayerStateChange.Invoke(playerAfter->State);
}

// IsInitialized stays set, so a later Initialize does not rebuild the sides.
void GameData::Dispose() {
    PlayerUserData.reset();
    OpponentUserData.reset();
    Challenger.reset();
    Challengee.reset();
    if (Topic)
        Topic->Dispose();
    Topic.reset();
}

std::shared_ptr<GameData> GameData::ParseFromString(std::string_view text) {
    return JsonRecord::Parse<GameData>(text);
}

std::shared_ptr<GameData> GameData::ParseFromGameJson(JsonNode json) {
    return JsonRecord::Read<GameData>(json, JsonReadMode::Strict);
}

std::shared_ptr<GameData> GameData::ParseFromPushJson(JsonNode payload) {
    if (!payload.is_object() || !payload.contains("game"))
        throw JsonReadError("The push payload holds no game.");
    return ParseFromGameJson(payload.Find("game"));
}
