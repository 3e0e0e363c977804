#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/InternalResponse.h"
#include "core/Singleton.h"
#include "data/BaseUserData.h"
#include "data/GameData.h"
#include "data/OverviewData.h"
#include "data/QuestionData.h"
#include "data/TopicData.h"
#include "engine/Event.h"

// The register of the player's games: one GameData per game id, each game's
// list status derived from both players' states, one list per status, and the
// current match context (topic, opponent, game, question) that the match
// screens read. Every game record that reaches the client is filed through
// RegisterNewOrUpdateExistingGame. The whole interface is static.
class GameManager : public Singleton<GameManager> {
public:
    // Masks of UserGameState flags: guessing|pending|fighting|prize_available,
    // the same plus challenged, and prize_redeemed alone.
    static constexpr std::int32_t ChallengerTurn = 197;
    static constexpr std::int32_t ChallengeeTurn = 205;
    static constexpr std::int32_t HistoryType = 256;
    static constexpr const char* ONGOING_GAME_KEY = "OngoingGameId";

    // Error codes of the server's game answers.
    static constexpr const char* NO_QUESTION_EXCEPTION = "no_questions_to_guess";
    static constexpr const char* INTRODUCTION_PLAYED_EXCEPTION = "introduction_played";
    static constexpr const char* CHALLENGEE_NOT_AVAILABLE = "challengee_not_available";
    static constexpr const char* NO_TOURNAMENT_LIVE = "no_tournament_live";
    static constexpr const char* NOT_ENOUGH_COINS = "not_enough_coins";
    // A start's error code matches when this text contains it.
    static constexpr const char* NO_AVAILABLE_QUESTION_SET_EXCEPTION =
        "no_available_question_sets, no_available_questions";
    static constexpr const char* INVALID_STATE_EXCEPTION = "invalid_state";
    static constexpr const char* GUESSED_TOO_SLOW_EXCEPTION = "guessed_too_slow";
    static constexpr const char* ALREADY_GUESSED_EXCEPTION = "already_guessed";

    using Callback = std::function<void(InternalResponse)>;

    // The prize of a redeemed game as the server sends it: whole numbers as texts.
    struct GamePrize {
        std::string coins_reward;
        std::string coins_after;
        std::string coins_before;
        std::string league_points_reward;
        std::string league_points_after;
        std::string league_points_before;

        static const JsonSchema<GamePrize>& Schema();
    };

    // Files a game and returns the instance the registry holds for its id (or
    // the record itself when it is not filed).
    static std::shared_ptr<GameData> RegisterNewOrUpdateExistingGame(
        std::shared_ptr<GameData> game);
    // Reads the node with the strict game reader first; its errors reach the
    // caller as JsonReadError.
    static std::shared_ptr<GameData> RegisterNewOrUpdateExistingGame(JsonNode node);
    static void RemoveGame(const std::shared_ptr<GameData>& game);
    // Derives and sets the game's status; also for games that are not filed.
    static void DefineGameStatus(GameData& game);
    static void GameStatusChanged(std::shared_ptr<GameData> sender, GameStatus from, GameStatus to);

    static const std::shared_ptr<TopicData>& Topic();
    static void set_Topic(std::shared_ptr<TopicData> topic);
    static const std::shared_ptr<BaseUserData>& Opponent();
    static void set_Opponent(std::shared_ptr<BaseUserData> opponent);
    static const std::shared_ptr<GameData>& Game();
    static void set_Game(std::shared_ptr<GameData> game);
    static const std::shared_ptr<QuestionData>& Question();
    static void set_Question(std::shared_ptr<QuestionData> question);

    // The last games overview loaded; none until the first load.
    static std::shared_ptr<OverviewData> GamesOverviewData;

    // The id stored under "OngoingGameId", none when absent.
    static std::optional<std::string> TryGetOngoingGame();
    // Whether a push payload's game still matters: not the current game and
    // not finished. The payload's game is read strictly (JsonReadError).
    static bool IsPushMessageGameDataActual(JsonNode payload);
    static bool CompareGamesStatus(GameData& a, GameData& b);
    // Game requests. Each answers its callback (when given) exactly once; a
    // refused precondition answers InternalError at once, before any request.
    // Data, where there is any: the GameData (starts, accept, GetGame), the
    // QuestionData, the GamePrize or the list of QuestionOutcome.
    static void StartIntroductoryGame(Callback callback);
    static void StartNewGame(const std::string& opponentId, const std::string& topicId,
                             Callback callback);
    static void StartTournamentGame(const std::string& opponentId, Callback callback);
    // A successful start answers after 1.5 to 3 seconds of real time, the
    // wait standing for matchmaking; the game is current already meanwhile.
    static void StartNewGameWithRandomOpponent(const std::string& topicId, Callback callback);
    static void AcceptChallenge(std::shared_ptr<GameData> game, bool startAfterAccept,
                                Callback callback);
    static void DeclineChallenge(const std::string& gameId, Callback callback);
    static void CancelGame(const std::string& gameId, Callback callback);
    // The filed game at once (inside the call) when registered and not
    // forced; otherwise the server's copy, filed.
    static void GetGame(const std::string& gameId, bool forceUpdate, Callback callback);
    // The operations below act on the current Game, read again when the
    // answer arrives.
    static void FetchQuestion(Callback callback);
    // The option at optionIndex of the current question; a negative time is
    // not sent.
    static void GuessQuestion(int optionIndex, int timeTakenMs, Callback callback);
    static void FinishFighting(Callback callback);
    static void RedeemGamePrize(Callback callback);
    static void ForfeitGame(Callback callback);
    static void GetGameOutcome(const std::string& gameId, Callback callback);

    // The games overview: the stored one at once unless forced or none is
    // stored yet; a loaded one is stored, its games filed, OnGamesOverviewLoaded
    // raised and then the callback answered (Data: the OverviewData).
    static void GetGamesOverview(bool forceUpdate, Callback callback);
    // One page of an overview group's query (Data: the GamePage, its games filed).
    static void GetGamesByQuery(const std::string& query, int pageIndex, Callback callback);
    // Refreshes only the dashboard's count of games waiting for the player.
    static void GetAwaitingGames();

    // The registry and one status list, for inspection.
    static std::shared_ptr<GameData> FindGame(const std::string& id);
    static const std::vector<std::shared_ptr<GameData>>& GamesWithStatus(GameStatus status);

    // Developer operations; nothing in the client calls them.
    static void DisposeCollections();
    static void RemoveAnyGame();
    static std::shared_ptr<GameData> GenerateRandomHistoryData();
    static std::vector<std::shared_ptr<GameData>> GenerateRandomHistoryDatas(int count);

    static void DebugLog(const std::string& text);

    static engine::Event<std::shared_ptr<TopicData>> OnTopicSelected;
    static engine::Event<std::shared_ptr<BaseUserData>> OnOpponentSelected;
    static engine::Event<std::shared_ptr<GameData>> OnGameLoaded;
    static engine::Event<std::shared_ptr<GameData>> OnGameCanceled;
    static engine::Event<std::shared_ptr<GameData>> OnNewGameAdded;
    static engine::Event<InternalResponse> OnGamesOverviewLoaded;
    static engine::Event<std::shared_ptr<QuestionData>> OnQuestionLoaded;
    static engine::Event<std::shared_ptr<GameData>, GameStatus, GameStatus> OnGameStatusChange;

protected:
    // Room for the games list's row animations.
    void Start() override;
};
