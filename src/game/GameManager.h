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
    static constexpr const char* NO_AVAILABLE_QUESTION_SET_EXCEPTION =
        "no_available_question_sets, no_available_questions";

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
    static std::shared_ptr<GameData> RegisterNewOrUpdateExistingGame(const Json& node);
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
    static bool IsPushMessageGameDataActual(const Json& payload);
    static bool CompareGamesStatus(GameData& a, GameData& b);
    // Answers once: the filed game at once when registered and not forced,
    // otherwise the server's game, filed (Completed with the GameData;
    // InternalError for an unreadable body, NetworkError for any other outcome).
    static void GetGame(const std::string& gameId, bool forceUpdate,
                        std::function<void(InternalResponse)> callback);
    // Start a game against a friend or bot, or a randomly matched player, on
    // a topic. Answer once: Completed with the filed game (now the current
    // one; a random match answers after a pause of 1.5 to 3 s of real time),
    // NotAvailable when the topic has no questions left, InternalError for
    // missing ids or an unreadable game, NetworkError otherwise.
    static void StartNewGame(const std::string& opponentId, const std::string& topicId,
                             std::function<void(InternalResponse)> callback);
    static void StartNewGameWithRandomOpponent(const std::string& topicId,
                                               std::function<void(InternalResponse)> callback);
    // Answers once: Completed with the game's per-question outcomes (a
    // std::vector of QuestionOutcome records), InternalError for an unreadable
    // body or the server's "invalid_state", NetworkError otherwise.
    static void GetGameOutcome(const std::string& gameId,
                               std::function<void(InternalResponse)> callback);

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
