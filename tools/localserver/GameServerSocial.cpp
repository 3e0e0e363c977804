// Chat, statistics, leaderboards, history with an opponent and avatar uploads.
#include <algorithm>
#include <map>

#include "localserver/Credentials.h"
#include "localserver/GameServer.h"
#include "localserver/JsonAnswer.h"

namespace localserver {

namespace {

// The check on upload uses a strict greater-than, so a body of exactly 5242880 bytes is still
// accepted.
constexpr size_t kMaxUploadBytes = 5 * 1024 * 1024;
// This suffix is both appended when an address is handed out and required when one comes back.
// Changing it makes addresses already stored in profiles stop matching.
constexpr const char* kUploadSuffix = "_avatar.jpg";

// All league points, or those won in one topic.
int LeaguePoints(const Player& player, const std::string& topicId) {
    // An empty topic id selects the overall total, which is read from the wallet and not summed
    // over the topics.
    if (topicId.empty())
        return player.wallet.leaguePoints;
    // A topic the player has no entry for counts as 0 points, so such players still take part in a
    // topic ranking.
    auto stats = player.topics.find(topicId);
    return stats != player.topics.end() ? stats->second.leaguePoints : 0;
}

// 1 + how many of the others have more points.
template <typename Points>
int RankAmong(const std::vector<Player*>& players, const Player& player, Points points) {
    // Ties share a rank and the next rank is skipped: points 50, 40, 40, 10 give ranks 1, 2, 2, 4.
    // The list needs no sorting, and the player need not be in it.
    int rank = 1;
    for (const Player* other : players)
        if (other->id != player.id && points(*other) > points(player))
            ++rank;
    return rank;
}

}  // namespace

void GameServer::AddChatRoutes() {
    Signed("GET", "/chat/{user}", [this](Player& player, const ReceivedRequest& request) {
        Json items = Json::array();
        // Every message between the two is turned into JSON before the page is taken, so the cost
        // grows with the length of the conversation, not with the page size.
        for (const ChatMessage* message : chat_.Between(player.id, request.params.at("user")))
            items.push_back(message->ToJson());
        return JsonAnswer::Ok(JsonAnswer::Page(items, JsonAnswer::PageNumber(request), 50));
    });
    Signed("GET", "/chat/conversations", [this](Player& player, const ReceivedRequest& request) {
        return JsonAnswer::Ok(
            JsonAnswer::Page(chat_.Conversations(player.id), JsonAnswer::PageNumber(request)));
    });
    Signed("POST", "/chat/{user}/mark_read",
           [this](Player& player, const ReceivedRequest& request) {
               const auto body = JsonAnswer::Body(request);
               // Entries that are not strings are dropped without an error: ["a", 7, "b"] yields
               // two ids.
               std::vector<std::string> ids;
               if (body && body->is_array())
                   for (const auto& id : *body)
                       if (id.is_string())
                           ids.push_back(id.get<std::string>());
               // An array or any empty JSON value passes, so [] and {} are both accepted, while
               // {"x": 1} or a body that can't be read is refused. The check must stay ahead of
               // MarkRead so that a refused request changes nothing.
               if (!body || (!body->is_array() && !body->empty()))
                   return JsonAnswer::BadBody();
               // An empty list marks nothing: the client sends it when all is read.
               if (!ids.empty())
                   chat_.MarkRead(player.id, request.params.at("user"), ids);
               return JsonAnswer::Ok(Json::object());
           });
    Signed("POST", "/chat", [this](Player& player, const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        const std::string to = JsonAnswer::Text(*body, "to");
        const std::string text = JsonAnswer::Text(*body, "message");
        const Player* recipient = players_.Find(to);
        // Writing to oneself gets the same answer as an unknown id. The null test also has to
        // precede the block check, which reads through the recipient pointer.
        if (recipient == nullptr || to == player.id)
            return JsonAnswer::NotFound("The recipient");
        // A block by either side stops the message, and the answer is the same for both, so it
        // does not tell the sender who blocked whom.
        if (player.blocked.count(to) > 0 || recipient->blocked.count(player.id) > 0)
            return JsonAnswer::Error(403, "blocked", "Messages to this user are blocked.");
        if (text.empty())
            return JsonAnswer::Error(400, "empty_message", "The message is empty.");
        // The message is recorded only after all checks have passed. The same JSON then goes to
        // the recipient as a push and to the sender as the answer, so both hold an identical item.
        const Json message = chat_.Send(player.id, to, text).ToJson();
        Push(to, "chat_message_received", {{"chat_item", message}});
        return JsonAnswer::Ok(message);
    });
    Signed("DELETE", "/chat", [this](Player& player, const ReceivedRequest&) {
        chat_.RemoveUser(player.id);
        return JsonAnswer::Ok(Json::object());
    });
}

// Collects the players in scope, sorts them by points and adds the asking player's own standing.
// An empty topic id ranks by overall league points.
GameServer::Json GameServer::Leaderboard(const Player& player, const std::string& topicId,
                                         const std::string& scope) {
    std::vector<Player*> board;
    for (Player* other : players_.All()) {
        // Any scope other than "local" and "network" takes in everyone. The network is read from
        // the asking player's own connections and includes that player, who would otherwise be
        // missing from the board.
        const bool inScope = scope == "local" ? other->country == player.country
                             : scope == "network"
                                 ? other->id == player.id || player.connections.count(other->id) > 0
                                 : true;
        if (inScope)
            board.push_back(other);
    }
    auto points = [&topicId](const Player& p) { return LeaguePoints(p, topicId); };
    // The stable sort keeps players with equal points in the order players_.All() returned them.
    std::stable_sort(board.begin(), board.end(),
                     [&](Player* a, Player* b) { return points(*a) > points(*b); });
    Json items = Json::array();
    for (Player* entry : board) {
        Json item = entry->BaseUserJson();
        item["user_id"] = entry->id;
        item["league_points"] = points(*entry);
        // The rank is counted from points and not taken from the position, so tied players show
        // the same number. Each entry walks the whole board again, which makes the work quadratic:
        // 200 players mean 40000 steps.
        item["rank"] = RankAmong(board, *entry, points);
        items.push_back(std::move(item));
    }
    Json page = JsonAnswer::Page(items, 1, 100);
    // Counted over the full board and not over the returned page, so a player beyond the first 100
    // entries still learns their rank.
    page["player_rank"] = RankAmong(board, player, points);
    page["player_league_points"] = points(player);
    return page;
}

void GameServer::AddStatisticsRoutes() {
    // Three scopes times two addresses register six routes. The global scope has no suffix, so it
    // answers at /leaderboard, and the local one at /leaderboard/local. The handlers capture scope
    // by value because the loop variable is gone by the time a request arrives.
    for (const std::string scope : {"global", "local", "network"}) {
        const std::string suffix = scope == "global" ? "" : "/" + scope;
        Signed("GET", "/leaderboard" + suffix,
               [this, scope](Player& player, const ReceivedRequest&) {
                   return JsonAnswer::Ok(Leaderboard(player, "", scope));
               });
        Signed("GET", "/leaderboard/topics/{id}" + suffix,
               [this, scope](Player& player, const ReceivedRequest& request) {
                   return JsonAnswer::Ok(Leaderboard(player, request.params.at("id"), scope));
               });
    }
    // Rankings are made from the subject's point of view, with their country and connections. The
    // asking player matters only for the "eligible" flag.
    Signed("GET", "/users/{id}/stats", [this](Player& player, const ReceivedRequest& request) {
        Player* subject = players_.Find(request.params.at("id"));
        if (subject == nullptr)
            return JsonAnswer::NotFound("The user");
        const std::vector<Player*> all = players_.All();
        // Runs once for each listed topic and once more for the overall points, rebuilding the
        // local and network lists each time.
        const auto rankings = [&](const std::string& topicId) {
            auto points = [&topicId](const Player& p) { return LeaguePoints(p, topicId); };
            std::vector<Player*> local;
            std::vector<Player*> network;
            for (Player* other : all) {
                if (other->country == subject->country)
                    local.push_back(other);
                // Putting the subject in their own network leaves the rank unchanged, since
                // RankAmong skips the player being ranked.
                if (other->id == subject->id || subject->connections.count(other->id) > 0)
                    network.push_back(other);
            }
            return Json{{"world", RankAmong(all, *subject, points)},
                        {"local", RankAmong(local, *subject, points)},
                        {"network", RankAmong(network, *subject, points)},
                        {"country", subject->country}};
        };
        Json items = Json::array();
        for (const auto& [topicId, stats] : subject->topics) {
            const SeedTopic* topic = seed_.FindTopic(topicId);
            // Topics no longer found in the seed data have no title or picture to show. Skipping
            // those with no questions guessed also prevents a division by zero in the correctness
            // below.
            if (topic == nullptr || stats.questionsGuessed == 0)
                continue;
            // Correctness is a percentage rounded down: 2 correct of 3 gives 200 / 3 = 66.
            // Multiplying by 100 first matters, as whole-number division would otherwise give 0
            // for anything short of a perfect score.
            items.push_back({{"topic_id", topicId},
                             {"topic_title", topic->title},
                             {"topic_image_square", PictureUrl(topic->imageSquare)},
                             {"questions_guessed", stats.questionsGuessed},
                             {"correctness", stats.correct * 100 / stats.questionsGuessed},
                             {"topic_rankings", rankings(topicId)},
                             {"eligible", !HasOpenGame(player.id, subject->id, topicId)}});
        }
        // Sorting works on a copy so that the paged list keeps its own order.
        Json top = items;
        std::stable_sort(top.begin(), top.end(), [](const Json& a, const Json& b) {
            return a["correctness"].get<int>() > b["correctness"].get<int>();
        });
        // The size test is required: begin() + 3 would run past the end of a shorter array.
        if (top.size() > 3)
            top.erase(top.begin() + 3, top.end());
        Json page = JsonAnswer::Page(items, JsonAnswer::PageNumber(request));
        // The overall rankings and the top three cover all listed topics, so they are the same
        // whichever page is requested.
        page["league_rankings"] = rankings("");
        page["topic_correctness_top_3"] = top;
        return JsonAnswer::Ok(page);
    });
    Signed("GET", "/users/{id}/meanest_friends", [this](Player&, const ReceivedRequest& request) {
        const std::string& subject = request.params.at("id");
        // Opponents by how often they beat the subject.
        std::map<std::string, int> beatenBy;
        // Unsettled games, games without a winner and the subject's own wins are left out.
        for (Game* game : games_.ForUser(subject))
            if (game->Settled() && !game->winner.empty() && game->winner != subject)
                ++beatenBy[game->winner];
        // A map is ordered by its key, so the pairs are copied to a vector to be ordered by wins.
        // With the stable sort, opponents with equal wins stay in order of id.
        std::vector<std::pair<std::string, int>> ranked(beatenBy.begin(), beatenBy.end());
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        // Each with their world rank by league points; a bot holds none.
        const std::vector<Player*> all = players_.All();
        const auto worldRank = [&all](const std::string& id) {
            auto points = [](const Player& p) { return LeaguePoints(p, ""); };
            for (const Player* player : all)
                if (player->id == id)
                    return RankAmong(all, *player, points);
            // An id without a player record is ranked as a default-constructed Player, one place
            // behind all who have more points than that.
            Player unranked;
            return RankAmong(all, unranked, points);
        };
        Json items = Json::array();
        for (const auto& [opponent, wins] : ranked)
            items.push_back({{"world", worldRank(opponent)}, {"user", UserJson(opponent)}});
        return JsonAnswer::Ok(JsonAnswer::Page(items, 1, 20));
    });
    // History with one opponent: per category, then the finished games of one.
    auto finishedWith = [this](const std::string& me, const std::string& opponent,
                               const std::string& categoryId) {
        std::vector<Game*> found;
        for (Game* game : games_.ForUser(me)) {
            const SeedTopic* topic = seed_.FindTopic(game->topicId);
            // An empty category id accepts every category, but the topic must still exist in the
            // seed data. Both routes below rely on this one filter, so their scores count games by
            // the same rule.
            if (game->HasPlayer(opponent) && game->Settled() && topic != nullptr &&
                (categoryId.empty() || topic->categoryId == categoryId))
                found.push_back(game);
        }
        return found;
    };
    // Games without a winner count for neither side: winners me, me, opponent and none give 2 to
    // 1. Since the games passed in are between these two, any winner other than me is the
    // opponent.
    auto addWins = [](Json& page, const std::vector<Game*>& games, const std::string& me) {
        int mine = 0;
        int theirs = 0;
        for (const Game* game : games)
            if (!game->winner.empty())
                ++(game->winner == me ? mine : theirs);
        page["score_me"] = mine;
        page["score_opponent"] = theirs;
    };
    // finishedWith and addWins are captured by value because they are locals of this method, while
    // the handler runs later.
    Signed("GET", "/users/{id}/categories_scores",
           [this, finishedWith, addWins](Player& player, const ReceivedRequest& request) {
               const std::vector<Game*> games =
                   finishedWith(player.id, request.params.at("id"), "");
               Json items = Json::array();
               // Categories follow the seed order, and one appears only if at least one game in it
               // counts. The scores come from the games of all categories, not just those on the
               // requested page.
               for (const SeedCategory& category : seed_.categories)
                   if (!finishedWith(player.id, request.params.at("id"), category.id).empty())
                       items.push_back(CategoryJson(category));
               Json page = JsonAnswer::Page(items, JsonAnswer::PageNumber(request));
               addWins(page, games, player.id);
               return JsonAnswer::Ok(page);
           });
    Signed("GET", "/users/{id}/categories_scores/{category}/finished_games",
           [this, finishedWith, addWins](Player& player, const ReceivedRequest& request) {
               const std::vector<Game*> games =
                   finishedWith(player.id, request.params.at("id"), request.params.at("category"));
               Json items = Json::array();
               for (const Game* game : games)
                   items.push_back(GameJson(*game));
               // One page holds them all: the client lists a category's every game from it.
               const int all = std::max(1, static_cast<int>(items.size()));
               // The page size equals the number of games, 12 for 12 games, and is held at 1 when
               // there are none so that it never becomes 0.
               Json page = JsonAnswer::Page(items, JsonAnswer::PageNumber(request), all);
               addWins(page, games, player.id);
               return JsonAnswer::Ok(page);
           });
}

// An upload takes three steps in order: POST reserves an id and returns the address, PUT stores
// the bytes there, and PATCH makes the picture the player's avatar.
void GameServer::AddUploadRoutes() {
    Signed("POST", "/uploads", [this](Player&, const ReceivedRequest&) {
        const std::string id = Credentials::RandomId();
        // The empty string marks an id as reserved but not yet filled. PUT needs the entry to
        // exist, while GET and PATCH treat an empty one as not found.
        uploads_[id] = std::string();
        return JsonAnswer::Ok(
            {{"id", id}, {"presigned_url", baseUrl() + "/storage/avatars/" + id + kUploadSuffix}});
    });
    // The storage takes no bearer: the upload id in the address is the permission.
    const auto uploadId = [](const std::string& file) {
        // Cuts at the first underscore and rebuilds the name to verify it: "ab_avatar.jpg" gives
        // "ab", while "ab_x.jpg" or a name without an underscore gives an empty string. This
        // relies on ids that contain no underscore.
        const size_t cut = file.find('_');
        return file.substr(0, cut) + kUploadSuffix == file ? file.substr(0, cut) : std::string();
    };
    Open("PUT", "/storage/avatars/{file}", [this, uploadId](const ReceivedRequest& request) {
        auto upload = uploads_.find(uploadId(request.params.at("file")));
        if (upload == uploads_.end())
            return JsonAnswer::Error(403, "forbidden", "No such upload address.");
        // Refused before anything is stored, so a picture uploaded earlier to the same address
        // stays as it was.
        if (request.body.size() > kMaxUploadBytes)
            return JsonAnswer::Error(413, "too_large", "The picture is too large.");
        // A repeated PUT to the same address replaces the earlier bytes.
        upload->second = request.body;
        return JsonAnswer::Ok(Json::object());
    });
    Open("GET", "/storage/avatars/{file}", [this, uploadId](const ReceivedRequest& request) {
        auto upload = uploads_.find(uploadId(request.params.at("file")));
        if (upload == uploads_.end() || upload->second.empty())
            return JsonAnswer::NotFound("The picture");
        // The answer is filled by hand because it carries the raw picture bytes and not JSON.
        ServerAnswer answer;
        answer.body = upload->second;
        answer.contentType = "image/jpeg";
        return answer;
    });
    Signed("PATCH", "/uploads/{id}/uploaded",
           [this](Player& player, const ReceivedRequest& request) {
               const std::string& id = request.params.at("id");
               auto upload = uploads_.find(id);
               // Without stored bytes the profile is left untouched, so it is not pointed at an
               // address that would answer with not found.
               if (upload == uploads_.end() || upload->second.empty())
                   return JsonAnswer::NotFound("The upload");
               player.profilePicture = baseUrl() + "/storage/avatars/" + id + kUploadSuffix;
               // Sent after the new address is set, so that the push is made from the updated
               // player.
               PushProfileChanged(player);
               return JsonAnswer::Ok(Json::object());
           });
}

}  // namespace localserver
