#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "localserver/ChatStore.h"
#include "localserver/GameStore.h"
#include "localserver/HttpsServer.h"
#include "localserver/PlayerStore.h"
#include "localserver/SeedData.h"
#include "localserver/WorldDatabase.h"

namespace localserver {

struct ServerSettings {
    // The folder the world is kept in between runs; empty keeps it in memory.
    std::string dataFolder;
    // Start from an empty world, forgetting the one the folder held.
    bool fresh = false;
    bool keepAlive = false;
    // How long a bot takes for its turn of an ordinary game (0: at once, in
    // the answer to the challenger's last guess). Introductions and
    // tournaments always answer at once.
    double botTurnDelaySeconds = 0;
    // How long a random game waits for a second player before a bot takes
    // the seat.
    double randomMatchWaitSeconds = 20;
    // How long the push channel holds a request open while nothing is there.
    double pushHoldSeconds = 20;
    // When set, a share of the requests fails instead of being handled.
    std::optional<FaultSettings> faults;
};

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
// own threads. With a data folder, every change a request or a timed event
// (a bot's turn, a random match's fallback) makes is written to the folder's
// world database before the next one, and the world is loaded from it at
// construction (throws std::runtime_error when the folder cannot be used).
//
// Pushes go to every device push token the player registered: a device
// reads them from the server's own channel, GET /push/messages?after=<id>
// with "Authorization: Bearer <push token>", which answers at once with what
// is queued after that id (and forgets what the device has seen), else holds
// the request until a message comes or pushHoldSeconds pass.
class GameServer {
public:
    explicit GameServer(SeedData seed, bool keepAlive = false);
    GameServer(SeedData seed, ServerSettings settings);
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
    // Requests of this verb and pattern wait unanswered until the test lets
    // them through the gate; then the server answers them as usual.
    std::shared_ptr<AnswerGate> Hold(std::string method, std::string pattern) {
        return https_.Hold(std::move(method), std::move(pattern));
    }

    // The push messages ("extra" payloads) the server sent a player, oldest
    // first; taking them empties the player's queue.
    std::vector<nlohmann::ordered_json> TakePushes(const std::string& userId);
    // A player's wallet as the server keeps it; none for an unknown id.
    std::optional<Wallet> WalletOf(const std::string& userId);
    // What the game's operators send a player outside any game (a friend
    // who joined, a prize of the day or of a tournament): a push of this type
    // and payload, the coins and power-ups of its "rewards" list credited
    // first so that the wallet agrees with what the message announces.
    void Announce(const std::string& userId, const std::string& type,
                  nlohmann::ordered_json payload);
    // Ends the running tournament now, as its time running out does: its
    // prizes are paid and the next one begins.
    void FinishTournament();

    // The key the ad network's reward callbacks are signed with, shared with
    // the client's ad service; kept in the data folder when there is one.
    const std::string& adRewardKey() const { return adRewardKey_; }
    std::string adRewardKeyFile() const;

    // Where the world is kept; empty when in memory only.
    std::string databasePath() const { return database_ ? database_->path() : std::string(); }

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
    void AddPushChannelRoutes();
    void AddAdRewardRoutes();

    // Persistence: the world as records, and back.
    WorldDatabase::World WorldRecords();
    void RestoreWorld(const WorldDatabase::World& world);
    // Writes what changed to the database (under the lock) and wakes the
    // push channel's waiting requests.
    void Commit();

    // Timed events, run under the lock on the server's own clock thread.
    void After(double seconds, std::function<void()> event);
    void RunClock();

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
    // A random game on the topic whose first player has played and waits
    // for a second one (not the asker, nor one who blocked or was blocked).
    Game* WaitingRandomGame(const Player& player, const std::string& topicId);
    ServerAnswer JoinRandomGame(Player& player, Game& game);
    void SeatBotInRandomGame(const std::string& gameId);
    void PlayDelayedBotTurn(const std::string& gameId);
    // The bot's whole turn, the result, and the push to the challenger.
    void PlayBotTurn(Game& game, const SeedBot& bot);
    // After a restart: the bots' turns and the matches' fallbacks still due.
    void ResumeTimedEvents();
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
    void RecordScore(const GameSide& side);
    Json GamesOverview(const std::string& userId);
    Json GamesWithStatus(const std::string& userId, GameStatus status);

    // Wallet and missions.
    int MissionProgress(Player& player, const SeedMission& mission);
    std::string MissionKey(const SeedMission& mission) const;
    void RewardDailyMissions(Player& player);
    Json MissionJson(Player& player, const SeedMission& mission);
    Json MissionsPage(Player& player, bool daily, int page);
    Json TournamentJson(const Player& player) const;
    Json PrizeJson(const Prize& prize) const;
    bool TournamentLive();
    // Once a tournament's time is up: its prizes paid by final rank (each
    // told by push), every entrant's games and points cleared, and the next
    // one, as long, begun.
    void RollOverTournament();
    std::vector<Player*> TournamentStandings();

    // Leaderboards.
    Json Leaderboard(const Player& player, const std::string& topicId, const std::string& scope);

    void Push(const std::string& userId, const std::string& type, Json payload);
    void PushToDevices(const Player& player, const Json& payload);
    void PushGame(const std::string& userId, const std::string& type, const Game& game);
    // Tells everyone who may show the player (connections, the other seat of
    // their games) that the player's name, handle or picture changed.
    void PushProfileChanged(const Player& player);

    // A message waiting for a device to read it from the push channel.
    struct DevicePush {
        std::int64_t id = 0;
        std::string tokenKey;  // the device's push token, hashed
        std::string data;      // the data map, a JSON object of texts
    };

    SeedData seed_;
    ServerSettings settings_;
    std::unique_ptr<WorldDatabase> database_;
    bool reportedDatabaseFailure_ = false;
    PlayerStore players_;
    GameStore games_;
    ChatStore chat_;
    std::map<std::string, std::vector<Json>> pushes_;
    std::map<std::string, std::string> uploads_;  // upload id -> stored picture bytes
    std::chrono::system_clock::time_point tournamentEnds_;
    int pushCounter_ = 0;
    std::deque<DevicePush> devicePushes_;
    std::string adRewardKey_;
    std::set<std::string> creditedAdEvents_;
    std::int64_t devicePushCounter_ = 0;
    std::mutex mutex_;
    std::condition_variable pushArrived_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timed_;
    std::condition_variable clockChanged_;
    std::thread clock_;
    bool stopping_ = false;
    HttpsServer https_;
};

}  // namespace localserver
