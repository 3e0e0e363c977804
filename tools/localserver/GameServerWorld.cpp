// The world kept between runs, timed events and the devices' push channel.
#include <algorithm>
#include <iostream>

#include "localserver/Credentials.h"
#include "localserver/GameServer.h"
#include "localserver/JsonAnswer.h"

namespace localserver {

namespace {

// WorldRecords stores rows under these names and RestoreWorld looks them up by the same ones, so
// renaming a kind leaves rows saved earlier unread.
constexpr const char* kPlayers = "players";
constexpr const char* kAccessTokens = "access_tokens";
constexpr const char* kRefreshTokens = "refresh_tokens";
constexpr const char* kGames = "games";
constexpr const char* kChat = "chat";
constexpr const char* kUploads = "uploads";
constexpr const char* kDevicePushes = "device_pushes";
constexpr const char* kFacts = "facts";
constexpr const char* kAdEvents = "ad_events";

// A device that stops reading keeps only its latest messages.
constexpr size_t kDevicePushesKept = 100;

std::int64_t EpochMs(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

// Parsing runs without exceptions: broken text gives a discarded value, which is not an object, so
// it comes back as null just as an array or a number does. Callers test for null.
nlohmann::json ParsedRecord(const WorldDatabase::Row& row) {
    nlohmann::json record = nlohmann::json::parse(row.record, nullptr, false);
    return record.is_object() ? record : nlohmann::json();
}

// The match is at the very start and case counts: "Bearer abc" gives "abc", while "bearer abc" or
// a missing header gives an empty token.
std::string BearerOf(const ReceivedRequest& request) {
    static const std::string prefix = "Bearer ";
    const std::string header = request.Header("Authorization").value_or("");
    return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

}  // namespace

// Builds a full snapshot from memory and takes no lock itself. State that must outlive the process
// needs a row here and a matching read in RestoreWorld.
WorldDatabase::World GameServer::WorldRecords() {
    WorldDatabase::World world;
    WorldDatabase::Rows& players = world[kPlayers];
    for (Player* player : players_.All())
        players.push_back({player->id, player->Record().dump()});
    auto tokenRows = [](const std::vector<TokenRecord>& records) {
        WorldDatabase::Rows rows;
        for (const TokenRecord& token : records)
            rows.push_back({token.key, nlohmann::json{{"player_id", token.playerId},
                                                      {"access_key", token.accessKey}}
                                           .dump()});
        return rows;
    };
    world[kAccessTokens] = tokenRows(players_.AccessTokenRecords());
    world[kRefreshTokens] = tokenRows(players_.RefreshTokenRecords());
    WorldDatabase::Rows& games = world[kGames];
    for (const Game* game : games_.AllInOrder())
        games.push_back({game->id, game->Record().dump()});
    WorldDatabase::Rows& chat = world[kChat];
    for (const ChatMessage& message : chat_.AllInOrder())
        chat.push_back({message.id, message.ToJson().dump()});
    WorldDatabase::Rows& uploads = world[kUploads];
    // Uploads are kept as raw bytes, not JSON, and are read back without parsing.
    for (const auto& [id, bytes] : uploads_)
        uploads.push_back({id, bytes});
    WorldDatabase::Rows& devicePushes = world[kDevicePushes];
    for (const DevicePush& push : devicePushes_)
        devicePushes.push_back(
            {std::to_string(push.id),
             nlohmann::json{{"id", push.id}, {"token_key", push.tokenKey}, {"data", push.data}}
                 .dump()});
    WorldDatabase::Rows& adEvents = world[kAdEvents];
    for (const std::string& eventId : creditedAdEvents_)
        adEvents.push_back({eventId, ""});
    world[kFacts] = {{"tournament_ends_ms", std::to_string(EpochMs(tournamentEnds_))},
                     {"push_counter", std::to_string(pushCounter_)},
                     {"device_push_counter", std::to_string(devicePushCounter_)}};
    return world;
}

// Adds the saved rows to what the stores already hold and clears nothing first, so a second call
// would queue the saved device pushes twice.
void GameServer::RestoreWorld(const WorldDatabase::World& world) {
    auto rows = [&world](const char* kind) {
        const auto found = world.find(kind);
        return found != world.end() ? found->second : WorldDatabase::Rows();
    };
    for (const WorldDatabase::Row& row : rows(kPlayers))
        if (const nlohmann::json record = ParsedRecord(row); !record.is_null())
            players_.Restore(Player::FromRecord(record));
    auto tokenRecord = [](const WorldDatabase::Row& row) {
        const nlohmann::json record = ParsedRecord(row);
        return TokenRecord{row.key, record.is_null() ? "" : record.value("player_id", ""),
                           record.is_null() ? "" : record.value("access_key", "")};
    };
    for (const WorldDatabase::Row& row : rows(kAccessTokens))
        players_.RestoreAccessToken(tokenRecord(row));
    for (const WorldDatabase::Row& row : rows(kRefreshTokens))
        players_.RestoreRefreshToken(tokenRecord(row));
    for (const WorldDatabase::Row& row : rows(kGames)) {
        // An unreadable row reaches FromRecord as null. A game left out here is absent from
        // memory, so later snapshots lack it too.
        std::optional<Game> game = Game::FromRecord(ParsedRecord(row), seed_);
        if (game)
            games_.Restore(std::move(*game));
        else
            std::cerr << "localserver: game " << row.key
                      << " refers to a topic or question the seed no longer has; left out\n";
    }
    for (const WorldDatabase::Row& row : rows(kChat))
        if (const nlohmann::json record = ParsedRecord(row); !record.is_null())
            chat_.Restore(ChatMessage::FromJson(record));
    for (const WorldDatabase::Row& row : rows(kUploads))
        uploads_[row.key] = row.record;
    for (const WorldDatabase::Row& row : rows(kDevicePushes))
        if (const nlohmann::json record = ParsedRecord(row); !record.is_null())
            devicePushes_.push_back({record.value("id", std::int64_t{0}),
                                     record.value("token_key", ""), record.value("data", "")});
    for (const WorldDatabase::Row& row : rows(kAdEvents))
        creditedAdEvents_.insert(row.key);
    // A fact that does not parse keeps its value in memory. device_push_counter never moves down
    // here: with 7 in memory and 5 saved it stays 7. Devices acknowledge by id, so a reused lower
    // id could be erased as seen before it was delivered.
    for (const WorldDatabase::Row& row : rows(kFacts)) {
        std::int64_t value = 0;
        try {
            value = std::stoll(row.record);
        } catch (const std::exception&) {
            continue;
        }
        const std::chrono::system_clock::time_point kept{std::chrono::milliseconds(value)};
        // A tournament that ended while the server was down is rolled over
        // (its prizes paid) by the first request that looks at it.
        if (row.key == "tournament_ends_ms")
            tournamentEnds_ = kept;
        else if (row.key == "push_counter")
            pushCounter_ = static_cast<int>(value);
        else if (row.key == "device_push_counter")
            devicePushCounter_ = std::max(devicePushCounter_, value);
    }
}

// Call with mutex_ held after changing the world: the snapshot reads state that other threads
// change under that lock.
void GameServer::Commit() {
    // Comes before the database check because waiting devices must wake even when there is no
    // database. They recheck the queue once the caller lets go of mutex_.
    pushArrived_.notify_all();
    if (!database_)
        return;
    if (database_->Sync(WorldRecords())) {
        reportedDatabaseFailure_ = false;
        return;
    }
    // The world in memory stays right; the next change tries the write again.
    if (!reportedDatabaseFailure_)
        std::cerr << "localserver: cannot write the world to " << database_->path() << ": "
                  << database_->lastError() << "\n";
    reportedDatabaseFailure_ = true;
}

// Takes no lock, so an event that RunClock runs under mutex_ can schedule another; other callers
// need to hold mutex_. A negative delay counts as zero, and the steady clock keeps due times
// unmoved when the wall clock is set.
void GameServer::After(double seconds, std::function<void()> event) {
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(std::max(0.0, seconds)));
    timed_.emplace(due, std::move(event));
    // The new event may be due before the one RunClock is sleeping towards, so it has to look
    // again.
    clockChanged_.notify_all();
}

// Holds mutex_ except inside the two waits. Each wake returns to the top of the loop, so a
// spurious one does no harm.
void GameServer::RunClock() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (timed_.empty()) {
            clockChanged_.wait(lock);
            continue;
        }
        // A copy, since timed_ may change while wait_until has the lock released.
        const auto due = timed_.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            clockChanged_.wait_until(lock, due);
            continue;
        }
        // Moved out and erased before it runs, so the event finds timed_ without itself and may
        // add to it through After. It runs with mutex_ held and must not lock it again.
        std::function<void()> event = std::move(timed_.begin()->second);
        timed_.erase(timed_.begin());
        event();
        Commit();
    }
}

// Queues one message per push token but does not commit, so waiting devices are notified at the
// next Commit. The payload is encoded twice: {"a":1} becomes {"extra":"{\"a\":1}"}, and the app
// has to parse the text under "extra" again.
void GameServer::PushToDevices(const Player& player, const Json& payload) {
    // What a phone's push service hands the app: a map of texts, the
    // message itself under "extra".
    const std::string data = nlohmann::json{{"extra", payload.dump()}}.dump();
    for (const std::string& tokenKey : player.pushTokens) {
        // All devices share one counter, so a single device may see gaps: two tokens get 8 and 9
        // for the same payload.
        devicePushes_.push_back({++devicePushCounter_, tokenKey, data});
        const auto queued =
            std::count_if(devicePushes_.begin(), devicePushes_.end(),
                          [&](const DevicePush& p) { return p.tokenKey == tokenKey; });
        if (static_cast<size_t>(queued) > kDevicePushesKept) {
            // New messages go to the back, so the first match is the oldest. One erase offsets the
            // one just added: a device's 101st message pushes out its first.
            const auto oldest =
                std::find_if(devicePushes_.begin(), devicePushes_.end(),
                             [&](const DevicePush& p) { return p.tokenKey == tokenKey; });
            devicePushes_.erase(oldest);
        }
    }
}

void GameServer::AddPushChannelRoutes() {
    // Held open outside the route wrappers: waiting releases the lock.
    router().Add("GET", "/push/messages", [this](const ReceivedRequest& request) {
        const std::string token = BearerOf(request);
        if (token.empty())
            return JsonAnswer::Unauthorized();
        const std::string tokenKey = Credentials::TokenKey(token);
        std::int64_t seen = 0;
        try {
            const std::string after = JsonAnswer::Query(request, "after");
            seen = after.empty() ? 0 : std::stoll(after);
        } catch (const std::exception&) {
            return JsonAnswer::Error(400, "invalid_cursor", "\"after\" must be a message id.");
        }
        const auto forDevice = [&tokenKey](const DevicePush& push) {
            return push.tokenKey == tokenKey;
        };
        std::unique_lock<std::mutex> lock(mutex_);
        const size_t before = devicePushes_.size();
        // "after" acknowledges what the device has received: with ids 4, 6 and 9 queued, after=6
        // erases 4 and 6 and leaves 9. Sending alone erases nothing, so a lost answer is repeated
        // on the next poll.
        std::erase_if(devicePushes_,
                      [&](const DevicePush& push) { return forDevice(push) && push.id <= seen; });
        if (devicePushes_.size() != before)
            Commit();
        // Releases mutex_ while waiting, so other threads can queue messages. One already queued
        // ends the wait at once; after a time-out the answer is an empty list.
        pushArrived_.wait_for(lock, std::chrono::duration<double>(settings_.pushHoldSeconds), [&] {
            return stopping_ || std::any_of(devicePushes_.begin(), devicePushes_.end(), forDevice);
        });
        Json messages = Json::array();
        for (const DevicePush& push : devicePushes_)
            if (forDevice(push))
                messages.push_back(
                    {{"id", push.id}, {"data", Json::parse(push.data, nullptr, false)}});
        return JsonAnswer::Ok({{"messages", messages}});
    });
}

}  // namespace localserver
