#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "localserver/ChatStore.h"
#include "localserver/GameStore.h"
#include "localserver/HttpsServer.h"
#include "localserver/PlayerStore.h"
#include "localserver/SeedData.h"

namespace localserver {

// The stateful stand-in for the game's server: accounts, users, topics,
// games against friends and bots, wallet, store, missions, dashboard, chat,
// statistics, leaderboards and tournaments, kept in memory and answered over
// loopback HTTPS. Its rules are plausible, not the real server's.
//
// The routes sit on router(); answers a test adds there afterwards stand in
// front of them (a 503, a slow or broken answer). Adding the very verb and
// pattern of a standing route replaces it; a script on verb "*" stands in
// front instead and, once removed, leaves the standing route answering.
// All state is guarded by one lock, since the HTTPS server answers on its
// own threads.
class GameServer {
public:
    explicit GameServer(SeedData seed, bool keepAlive = false);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on 127.0.0.1 at port (0: a free one).
    bool Start(int port = 0);
    void Stop();
    std::string baseUrl() const { return https_.baseUrl(); }
    int port() const { return https_.port(); }
    static const std::string& caFile() { return HttpsServer::caFile(); }

    Router& router() { return https_.router(); }
    RequestLog& log() { return https_.log(); }

    // The push messages ("extra" payloads) the server sent a player, oldest
    // first; taking them empties the player's queue.
    std::vector<nlohmann::ordered_json> TakePushes(const std::string& userId);

private:
    using Json = nlohmann::ordered_json;
    using PlayerHandler = std::function<ServerAnswer(Player&, const ReceivedRequest&)>;

    // A route answered under the lock, without and with the bearer check.
    void Open(const std::string& method, const std::string& pattern, Router::Handler handler);
    void Signed(const std::string& method, const std::string& pattern, PlayerHandler handler);

    void AddAccountRoutes();
    void AddUserRoutes();
    void AddTopicRoutes();
    void AddCharacterRoutes();
    void AddGameRoutes();
    void AddGameStartRoutes();
    void AddTurnRoutes();
    void AddEconomyRoutes();
    void AddMissionRoutes();
    void AddChatRoutes();
    void AddStatisticsRoutes();
    void AddTournamentRoutes();
    void AddUploadRoutes();
    void AddPictureRoutes();

    // Accounts.
    ServerAnswer SignedIn(Player& player, int status);
    Player& NewAccount(const std::string& usernameBase, const std::string& userType);

    // Users and catalogue records.
    Json UserJson(const std::string& id);
    Json BotJson(const SeedBot& bot) const;
    Json TopicJson(const SeedTopic& topic, const Player* player, bool eligible = true) const;
    Json CategoryJson(const SeedCategory& category) const;
    Json GameJson(const Game& game) const;
    // A picture address of the seed: relative ones are served here.
    std::string PictureUrl(const std::string& address) const;
    bool Exists(const std::string& userId);
    bool HasOpenGame(const std::string& a, const std::string& b, const std::string& topicId);

    // Games.
    ServerAnswer StartGame(Player& player, const std::string& opponentId,
                           const std::string& topicId, const std::string& challengeType);
    ServerAnswer FetchQuestion(Player& player, Game& game);
    ServerAnswer GuessQuestion(Player& player, Game& game, const nlohmann::json& body);
    ServerAnswer UsePowerUp(Player& player, Game& game, const std::string& kind,
                            const nlohmann::json& body);
    ServerAnswer Forfeit(Player& player, Game& game);
    ServerAnswer RedeemPrize(Player& player, Game& game);
    void MissQuestion(GameSide& side);
    void EndTurn(Game& game, GameSide& side);
    void Settle(Game& game);
    void RecordResult(const GameSide& side, const Game& game);
    Json GamesOverview(const std::string& userId);
    Json GamesWithStatus(const std::string& userId, GameStatus status);

    // Wallet and missions.
    int MissionProgress(Player& player, const SeedMission& mission);
    std::string MissionKey(const SeedMission& mission) const;
    Json MissionJson(Player& player, const SeedMission& mission);
    Json MissionsPage(Player& player, bool daily, int page);
    Json TournamentJson(const Player& player) const;
    Json PrizeJson(const Prize& prize) const;
    bool TournamentLive() const;

    // Leaderboards.
    Json Leaderboard(const Player& player, const std::string& topicId, const std::string& scope);

    void Push(const std::string& userId, const std::string& type, Json payload);
    void PushGame(const std::string& userId, const std::string& type, const Game& game);

    SeedData seed_;
    PlayerStore players_;
    GameStore games_;
    ChatStore chat_;
    std::map<std::string, std::vector<Json>> pushes_;
    std::map<std::string, std::string> uploads_;  // upload id -> stored picture bytes
    std::chrono::system_clock::time_point tournamentEnds_;
    int pushCounter_ = 0;
    std::mutex mutex_;
    HttpsServer https_;
};

}  // namespace localserver
