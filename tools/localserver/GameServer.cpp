/*
 * Builds the game world from seed data, registers the routes that answer for it, and holds the
 * JSON, push and lookup helpers those routes share. A request reaches its handler through Open()
 * or Signed(), which take mutex_, run the handler and call Commit() before the lock is released.
 * Handlers and private helpers therefore expect the lock to be held already, while TakePushes(),
 * WalletOf() and Announce() take it themselves and must not be called from a handler, because
 * mutex_ is not recursive. Construction registers the routes and loads any stored world; Start()
 * then runs the clock thread and the HTTPS server, and Stop() ends both.
 */
#include "localserver/GameServer.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "localserver/Credentials.h"
#include "localserver/JsonAnswer.h"
#include "localserver/PictureMaker.h"
#include "localserver/TimeText.h"

namespace localserver {

// Delegates with every setting but keepAlive at its default, so the world stays in memory and no
// data folder is touched.
GameServer::GameServer(SeedData seed, bool keepAlive)
    : GameServer(std::move(seed), ServerSettings{.keepAlive = keepAlive}) {}

// Members are initialised in the order the header declares them, not in the order of this list.
// seed_ has to stay declared before tournamentEnds_, and settings_ before https_, because the
// later ones read the earlier ones. The parameters have been moved from by then, so the
// initialisers read the members instead. With daysLeft at 3 the tournament ends 72 hours from now.
GameServer::GameServer(SeedData seed, ServerSettings settings)
    : seed_(std::move(seed)),
      settings_(std::move(settings)),
      tournamentEnds_(std::chrono::system_clock::now() +
                      std::chrono::hours(24) * seed_.tournament.daysLeft),
      // Device push ids of a new world start above any an older world gave
      // out, so a device that kept its place in the channel misses nothing.
      devicePushCounter_(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count()),
      https_(settings_.keepAlive) {
    https_.SetFaults(settings_.faults);
    // Later routes win: each family adds its parameter routes before the
    // literal ones that share their shape (/games/{id} before /games/overview).
    AddAccountRoutes();
    AddUserRoutes();
    AddTopicRoutes();
    AddCharacterRoutes();
    AddGameRoutes();
    AddEconomyRoutes();
    AddMissionRoutes();
    AddChatRoutes();
    AddStatisticsRoutes();
    AddTournamentRoutes();
    AddUploadRoutes();
    AddPictureRoutes();
    AddPushChannelRoutes();
    AddAdRewardRoutes();
    // A random key serves a world kept in memory; with a data folder it is replaced below by the
    // one kept there, so signatures stay valid across runs.
    adRewardKey_ = Credentials::RandomToken();
    if (!settings_.dataFolder.empty()) {
        // An existing folder is no error here. A folder that cannot be made throws
        // std::filesystem::filesystem_error, which is a std::runtime_error too, so callers can
        // catch both failures of this block the same way.
        std::filesystem::create_directories(settings_.dataFolder);
        adRewardKey_ = Credentials::KeptSecret(adRewardKeyFile());
        database_ = std::make_unique<WorldDatabase>();
        if (!database_->Open(settings_.dataFolder + "/world.sqlite3", settings_.fresh))
            throw std::runtime_error("cannot keep the world in " + settings_.dataFolder + ": " +
                                     database_->lastError());
        // The steps below expect the lock, as they do when a request runs them. The order matters:
        // the timed events still due are worked out from the restored games, and the commit comes
        // last so that it covers what both steps changed.
        std::lock_guard<std::mutex> lock(mutex_);
        RestoreWorld(database_->Load());
        ResumeTimedEvents();
        Commit();
    }
}

// A std::thread that is destroyed while joinable ends the process, so the clock has to be joined
// here even when nobody called Stop(). Calling Stop() a second time is harmless to the clock,
// since it is no longer joinable.
GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start(int port) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared before the clock thread is made, so a server started again after Stop() does not
        // begin with the old stop flag.
        stopping_ = false;
    }
    // A second Start() without a Stop() keeps the running clock; assigning to a joinable
    // std::thread would end the process.
    if (!clock_.joinable())
        clock_ = std::thread([this] { RunClock(); });
    return https_.Start(port);
}

void GameServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a thread that has just checked the flag and is about to wait
        // cannot miss the wake-up that follows.
        stopping_ = true;
    }
    // Held push requests end first, so the HTTPS server's workers are free.
    pushArrived_.notify_all();
    clockChanged_.notify_all();
    // Joined with the lock released: the clock thread runs its events under mutex_, so waiting for
    // it while holding the lock could deadlock.
    if (clock_.joinable())
        clock_.join();
    https_.Stop();
}

std::vector<nlohmann::ordered_json> GameServer::TakePushes(const std::string& userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Json> taken;
    // Swapping with an empty vector hands over the messages and empties the queue in one step. An
    // id without a queue gets an empty one and yields an empty result.
    taken.swap(pushes_[userId]);
    return taken;
}

std::optional<Wallet> GameServer::WalletOf(const std::string& userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Player* player = players_.Find(userId);
    if (player == nullptr)
        return std::nullopt;
    // The wallet is returned as a copy, so the caller can read it after the lock is gone; later
    // changes do not show in it.
    return player->wallet;
}

// Credits the rewards first, then pushes the payload and commits both under one lock, so no
// request can see the message without the coins. An unknown id is ignored: nothing is credited,
// queued or written.
void GameServer::Announce(const std::string& userId, const std::string& type, Json payload) {
    std::lock_guard<std::mutex> lock(mutex_);
    Player* player = players_.Find(userId);
    if (player == nullptr)
        return;
    // The list is optional, and a "rewards" value that is not an array is passed on without
    // crediting anything.
    if (const auto rewards = payload.find("rewards");
        rewards != payload.end() && rewards->is_array()) {
        for (const Json& reward : *rewards) {
            // Each entry has to be a JSON object, since value() throws on anything else. An entry
            // {"type": "coins", "amount": 50} adds 50 coins; a missing amount counts as 0, and an
            // unlisted type changes nothing in the wallet but still travels in the payload.
            const std::string kind = reward.value("type", "");
            const int amount = reward.value("amount", 0);
            if (kind == "coins")
                player->wallet.coins += amount;
            else if (kind == "fifty_fifties")
                player->wallet.fiftyFifties += amount;
            else if (kind == "time_extensions")
                player->wallet.timeExtensions += amount;
        }
    }
    Push(userId, type, std::move(payload));
    Commit();
}

// Wraps the handler so that it runs alone against the world and its changes are committed before
// the next request gets the lock. The handler is captured by value because the route outlives this
// call.
void GameServer::Open(const std::string& method, const std::string& pattern,
                      Router::Handler handler) {
    router().Add(method, pattern, [this, handler](const ReceivedRequest& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        ServerAnswer answer = handler(request);
        Commit();
        return answer;
    });
}

void GameServer::Signed(const std::string& method, const std::string& pattern,
                        PlayerHandler handler) {
    router().Add(method, pattern, [this, handler](const ReceivedRequest& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A missing header is looked up as an empty string and takes the same path as an unknown
        // token: a 401, with the handler not run and nothing committed.
        Player* player = players_.Authenticate(request.Header("Authorization").value_or(""));
        if (player == nullptr)
            return JsonAnswer::Unauthorized();
        // The Player reference is valid for this call only; a handler may remove the player, as
        // DELETE /users does, so nothing here touches it afterwards.
        ServerAnswer answer = handler(*player, request);
        Commit();
        return answer;
    });
}

// Queues one message for a player, both for the devices and for TakePushes(). The caller holds the
// lock and commits afterwards. Ids that are not players, such as those of bots, are skipped, so
// callers need not check for them.
void GameServer::Push(const std::string& userId, const std::string& type, Json payload) {
    const Player* player = players_.Find(userId);
    if (player == nullptr)
        return;
    // Overwrites a "type" the payload may already carry, so the type argument decides.
    payload["type"] = type;
    // The client drops a repeated identical payload, so each one is unique.
    payload["message_id"] = std::to_string(++pushCounter_);
    // Has to come before the payload is moved into the kept list below.
    PushToDevices(*player, payload);
    // What tests read back; a server nobody reads from keeps only the last ones.
    constexpr size_t kKeptForTests = 200;
    // Holds at most 200 messages per player: the 201st is appended and the oldest then dropped,
    // which keeps the rest in order.
    std::vector<Json>& kept = pushes_[userId];
    kept.push_back(std::move(payload));
    if (kept.size() > kKeptForTests)
        kept.erase(kept.begin());
}

// Sends userId a message about a game, named after the opposite seat. When the challenger is told,
// the sender is the challengee; for any other userId it is the challenger, so the caller should
// pass someone seated in the game.
void GameServer::PushGame(const std::string& userId, const std::string& type, const Game& game) {
    const SeedTopic* topic = seed_.FindTopic(game.topicId);
    const std::string& senderId =
        game.challenger.userId == userId ? game.challengee.userId : game.challenger.userId;
    // The other seat is named as its own screens name it: by its display
    // name, by its username when it has none; a bot the same way.
    const auto shownName = [](const std::string& name, const std::string& username) {
        return name.empty() ? username : name;
    };
    // Stays empty when the other seat matches neither a player nor a bot; the push is sent all the
    // same.
    std::string senderName;
    if (const Player* sender = players_.Find(senderId))
        senderName = shownName(sender->name, sender->username);
    else if (const SeedBot* bot = seed_.FindBot(senderId))
        senderName = shownName(bot->name, bot->username);
    Push(userId, type,
         {{"game", GameJson(game)},
          {"opponent_name", senderName},
          {"topic_title", topic != nullptr ? topic->title : std::string()}});
}

void GameServer::PushProfileChanged(const Player& player) {
    // A set, because someone can be both a connection and an opponent, or an opponent in several
    // games, and should be told once. Bots, empty seats and the player's own seat are left out
    // below.
    std::set<std::string> audience(player.connections.begin(), player.connections.end());
    for (Game* game : games_.ForUser(player.id))
        for (const GameSide* side : {&game->challenger, &game->challengee})
            if (!side->isBot && !side->userId.empty() && side->userId != player.id)
                audience.insert(side->userId);
    for (const std::string& userId : audience)
        Push(userId, "profile_changed", {{"user_id", player.id}});
}

bool GameServer::Exists(const std::string& userId) {
    return players_.Find(userId) != nullptr || seed_.FindBot(userId) != nullptr;
}

// Looks among the players first, then the bots. An unknown id gives a JSON null, which callers
// have to test for, as GET /users/{id} does to answer 404.
GameServer::Json GameServer::UserJson(const std::string& id) {
    if (const Player* player = players_.Find(id))
        return player->BaseUserJson();
    if (const SeedBot* bot = seed_.FindBot(id)) {
        Json user = BotJson(*bot);
        // BotJson() also serves the list of bots; these three fields belong to that list and are
        // taken off for a plain user record.
        user.erase("user_id");
        user.erase("coin_reward");
        user.erase("difficulty");
        return user;
    }
    return nullptr;
}

GameServer::Json GameServer::BotJson(const SeedBot& bot) const {
    return {{"id", bot.id},
            {"user_id", bot.id},
            {"name", bot.name},
            {"username", bot.username},
            {"profile_picture", ""},
            {"character", bot.character},
            {"number_of_friends", 0},
            {"number_of_fights", 0},
            {"coin_reward", bot.coinReward},
            {"difficulty", bot.difficulty}};
}

GameServer::Json GameServer::CategoryJson(const SeedCategory& category) const {
    // A static local is set on the first call and then kept for the life of the process, so a
    // category shows the same times on every request instead of appearing to change.
    static const std::string created = TimeText::Now();
    return {{"id", category.id},
            {"title", category.title},
            {"created_at", created},
            {"updated_at", created}};
}

// Builds a topic record as one player sees it. Without a player the completion is 0, and eligible
// is passed through as the caller worked it out.
GameServer::Json GameServer::TopicJson(const SeedTopic& topic, const Player* player,
                                       bool eligible) const {
    static const std::string created = TimeText::Now();
    const int questions = static_cast<int>(topic.questions.size());
    int completion = 0;
    if (player != nullptr) {
        auto stats = player->topics.find(topic.id);
        if (stats != player->topics.end())
            completion =
                std::min(100, stats->second.questionsGuessed * 100 / std::max(1, questions));
    }
    return {{"id", topic.id},
            {"title", topic.title},
            {"created_at", created},
            {"updated_at", created},
            {"image_square", PictureUrl(topic.imageSquare)},
            {"category_id", topic.categoryId},
            {"number_of_questions", questions},
            {"completion_percentage", completion},
            {"eligible", eligible}};
}

std::string GameServer::PictureUrl(const std::string& address) const {
    // rfind with position 0 tests the prefix only. Full addresses and empty ones pass unchanged;
    // "images/topics/a.png" gets the server's base address and a slash in front, so seed paths are
    // written without a leading slash.
    if (address.empty() || address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0)
        return address;
    return baseUrl() + "/" + address;
}

GameServer::Json GameServer::GameJson(const Game& game) const {
    const SeedTopic* topic = seed_.FindTopic(game.topicId);
    // The topic is embedded without a player, so its completion reads 0 here whoever asks. A topic
    // the seed no longer has becomes a JSON null.
    return game.ToJson(topic != nullptr ? TopicJson(*topic, nullptr) : Json());
}

// Tells whether a and b still have an unfinished game on this topic. A game stops counting once it
// is settled or once either seat has cancelled or forfeited, which frees the topic for a new
// challenge between the two.
bool GameServer::HasOpenGame(const std::string& a, const std::string& b,
                             const std::string& topicId) {
    for (const Game* game : games_.ForUser(a))
        if (game->HasPlayer(b) && game->topicId == topicId && !game->Settled() &&
            game->challenger.state != GameState::Cancelled &&
            game->challengee.state != GameState::Cancelled &&
            game->challenger.state != GameState::Forfeited &&
            game->challengee.state != GameState::Forfeited)
            return true;
    return false;
}

void GameServer::AddTopicRoutes() {
    Signed("GET", "/categories", [this](Player&, const ReceivedRequest& request) {
        Json all = Json::array();
        // The full list is built on each request and then cut to the page asked for, so the seed's
        // order decides what lands on which page.
        for (const SeedCategory& category : seed_.categories)
            all.push_back(CategoryJson(category));
        return JsonAnswer::Ok(JsonAnswer::Page(all, JsonAnswer::PageNumber(request)));
    });
    Signed("GET", "/categories/{id}/topics",
           [this](Player& player, const ReceivedRequest& request) {
               Json all = Json::array();
               for (const SeedTopic& topic : seed_.topics)
                   if (topic.categoryId == request.params.at("id"))
                       all.push_back(TopicJson(topic, &player));
               return JsonAnswer::Ok(JsonAnswer::Page(all, JsonAnswer::PageNumber(request)));
           });
    Signed("GET", "/users/{user}/categories/{id}/topics",
           [this](Player& player, const ReceivedRequest& request) {
               const std::string& opponent = request.params.at("user");
               Json all = Json::array();
               for (const SeedTopic& topic : seed_.topics)
                   if (topic.categoryId == request.params.at("id"))
                       all.push_back(
                           TopicJson(topic, &player, !HasOpenGame(player.id, opponent, topic.id)));
               return JsonAnswer::Ok(JsonAnswer::Page(all, JsonAnswer::PageNumber(request)));
           });
    Signed("GET", "/topics/{id}", [this](Player& player, const ReceivedRequest& request) {
        const SeedTopic* topic = seed_.FindTopic(request.params.at("id"));
        if (topic == nullptr)
            return JsonAnswer::NotFound("The topic");
        return JsonAnswer::Ok(TopicJson(*topic, &player));
    });
}

void GameServer::AddPictureRoutes() {
    // Any PNG name in these folders is a tile of its own colour.
    Open("GET", "/images/{folder}/{file}", [](const ReceivedRequest& request) {
        const std::string& folder = request.params.at("folder");
        const std::string& file = request.params.at("file");
        // The name needs something before the extension: "a.png" passes with 5 characters, while
        // ".png" alone does not. The comparison is case-sensitive, so "a.PNG" is not found.
        const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
        if ((folder != "topics" && folder != "missions") || !png)
            return JsonAnswer::NotFound("The picture");
        ServerAnswer answer;
        // The folder is part of the name handed over, so the same file name under topics and
        // missions is asked for as two different tiles.
        answer.body = PictureMaker::TileFor(folder + "/" + file);
        answer.contentType = "image/png";
        return answer;
    });
}

void GameServer::AddCharacterRoutes() {
    Signed("GET", "/characters", [this](Player& player, const ReceivedRequest&) {
        Json all = Json::array();
        for (const SeedCharacter& character : seed_.characters)
            all.push_back({{"name", character.name},
                           {"description", character.description},
                           {"slug", character.slug},
                           {"price_coins", character.priceCoins},
                           {"unlocked", player.unlockedCharacters.count(character.slug) > 0},
                           {"selected", player.character == character.slug}});
        return JsonAnswer::Ok(all);
    });
    Signed("POST", "/characters/select", [this](Player& player, const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const std::string slug = JsonAnswer::Text(*body, "slug");
        if (seed_.FindCharacter(slug) == nullptr)
            return JsonAnswer::NotFound("The character");
        // Checked after the character is known to exist, so an unknown slug gives 404 and a known
        // but locked one gives 400.
        if (player.unlockedCharacters.count(slug) == 0)
            return JsonAnswer::Error(400, "not_unlocked", "Unlock the character first.");
        player.character = slug;
        return JsonAnswer::Ok(Json::object());
    });
    Signed("POST", "/characters/unlock", [this](Player& player, const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const SeedCharacter* character = seed_.FindCharacter(JsonAnswer::Text(*body, "slug"));
        if (character == nullptr)
            return JsonAnswer::NotFound("The character");
        // Tested before the price, so an unlocked character can never be paid for twice, and a
        // player short of coins still learns that it is already theirs.
        if (player.unlockedCharacters.count(character->slug) > 0)
            return JsonAnswer::Error(409, "already_unlocked", "The character is unlocked already.");
        // Having exactly the price is enough: 100 coins buy a character costing 100 and leave 0.
        // The check keeps the balance from going below zero.
        if (player.wallet.coins < character->priceCoins)
            return JsonAnswer::Error(400, "not_enough_coins", "Not enough coins.");
        // Payment and unlocking happen under the one lock and are committed together. The
        // character is not selected by this; that takes a separate call to /characters/select.
        player.wallet.coins -= character->priceCoins;
        player.unlockedCharacters.insert(character->slug);
        return JsonAnswer::Ok(Json::object());
    });
}

}  // namespace localserver
