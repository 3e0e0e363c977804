// Wallet, store, missions, the daily challenge, the dashboard and tournaments.
#include <algorithm>

#include "localserver/Credentials.h"
#include "localserver/GameServer.h"
#include "localserver/JsonAnswer.h"
#include "localserver/TimeText.h"

namespace localserver {

namespace {

// The wallet member a currency type names, or none.
int* Balance(Wallet& wallet, const std::string& type) {
    if (type == "coins")
        return &wallet.coins;
    if (type == "fifty_fifties")
        return &wallet.fiftyFifties;
    if (type == "time_extensions")
        return &wallet.timeExtensions;
    if (type == "league_points")
        return &wallet.leaguePoints;
    // Null stands for a type with no wallet member, so callers must test the result before adding
    // through it. Otherwise the pointer aims into the wallet passed in, and adding through it
    // changes the balance in place.
    return nullptr;
}

// A tournament runs a week; the next begins as one ends.
constexpr std::chrono::hours kTournamentLength = std::chrono::hours(24) * 7;

// A missing member and one of another JSON kind both read as 0. An exchange body with
// "fifty_fifties": "3" therefore asks for 0, since the text "3" is not an integer.
int IntMember(const nlohmann::json& body, const char* key) {
    auto member = body.find(key);
    return member != body.end() && member->is_number_integer() ? member->get<int>() : 0;
}

}  // namespace

void GameServer::AddEconomyRoutes() {
    Signed("GET", "/users/{id}/state", [](Player& player, const ReceivedRequest& request) {
        if (request.params.at("id") != player.id)
            return JsonAnswer::Error(403, "forbidden", "Only your own wallet can be read.");
        return JsonAnswer::Ok(player.CurrenciesJson());
    });
    Signed("GET", "/store",
           [this](Player&, const ReceivedRequest&) { return JsonAnswer::Ok(seed_.store); });
    Signed("POST", "/store/exchange/coins", [this](Player& player, const ReceivedRequest& request) {
        const auto body = JsonAnswer::Body(request);
        if (!body || !body->is_object())
            return JsonAnswer::BadBody();
        const std::string id = JsonAnswer::Text(*body, "id");
        const int fiftyFifties = IntMember(*body, "fifty_fifties");
        const int timeExtensions = IntMember(*body, "time_extensions");
        // The offer named by id, else the one with these amounts.
        const Json* offer = nullptr;
        // The scan goes on after a match, so when several offers fit, the last one visited is
        // used. Groups of the store without a "coins" array are passed over.
        for (const auto& [group, content] : seed_.store.items()) {
            auto offers = content.find("coins");
            if (offers == content.end() || !offers->is_array())
                continue;
            // An id, when sent, decides alone and the amounts are ignored. Without one both
            // amounts must agree: a body with only "fifty_fifties": 3 matches an offer of 3
            // fifty-fifties and 0 time extensions, but not one that adds an extension.
            for (const Json& coins : *offers)
                if ((!id.empty() && coins.value("id", "") == id) ||
                    (id.empty() && coins.value("fifty_fifties", 0) == fiftyFifties &&
                     coins.value("time_extensions", 0) == timeExtensions))
                    offer = &coins;
        }
        if (offer == nullptr)
            return JsonAnswer::NotFound("The exchange offer");
        const int price = offer->value("price", 0);
        // Checked before any balance changes, so a refused exchange leaves the wallet as it was.
        // Coins equal to the price are enough.
        if (player.wallet.coins < price)
            return JsonAnswer::Error(400, "not_enough_coins", "Not enough coins.");
        const int gainedFifty = offer->value("fifty_fifties", 0);
        const int gainedTime = offer->value("time_extensions", 0);
        player.wallet.coins -= price;
        player.wallet.fiftyFifties += gainedFifty;
        player.wallet.timeExtensions += gainedTime;
        // Built after the wallet has changed, and the changes are listed with their sign: an offer
        // priced 200 that gives 3 fifty-fifties lists -200 coins and +3 fifty-fifties.
        return JsonAnswer::Ok(
            player.CurrenciesJson({{{"type", "coins"}, {"amount", -price}},
                                   {{"type", "fifty_fifties"}, {"amount", gainedFifty}},
                                   {{"type", "time_extensions"}, {"amount", gainedTime}}}));
    });
    Signed("GET", "/dashboard", [this](Player& player, const ReceivedRequest&) {
        // The missions screen's missions (the daily ones belong to the daily
        // challenge); one is left until its reward is claimed, so a claim
        // takes one off, as the client counts it.
        int missions = 0;
        int redeemed = 0;
        for (const SeedMission& mission : seed_.missions) {
            if (mission.daily)
                continue;
            ++missions;
            // The same key that the redeem route stores. With 5 missions that are not daily and 2
            // of their keys stored, the dashboard shows 5 missions, 2 redeemed and 3 left.
            if (player.redeemedMissions.count(MissionKey(mission)) > 0)
                ++redeemed;
        }
        const int left = missions - redeemed;
        Json dashboard = {
            {"games_overview",
             {{"users_turn",
               static_cast<int>(GamesWithStatus(player.id, GameStatus::UserTurn).size())}}},
            {"score", player.ScoreJson()},
            {"daily_challenge",
             {{"wins", player.Today().gamesWon}, {"ends_at", TimeText::Iso(TimeText::EndOfDay())}}},
            {"missions",
             {{"missions", missions}, {"redeemed", redeemed}, {"missions_left", left}}}};
        // Asking whether a tournament is live first closes one whose time is up, so a plain
        // dashboard request can pay out prizes and reset the entrants' counters. Without a live
        // tournament the member is left out altogether.
        if (TournamentLive())
            dashboard["tournament"] = TournamentJson(player);
        return JsonAnswer::Ok(dashboard);
    });
}

// A daily mission's key ends in the first ten characters of the current time text, its day, so a
// key stored yesterday does not match today and the mission can be earned again. Other missions
// use the bare id and pay once. Whoever reads or writes redeemedMissions has to build the key
// here.
std::string GameServer::MissionKey(const SeedMission& mission) const {
    return mission.daily ? mission.id + "@" + TimeText::Now().substr(0, 10) : mission.id;
}

// Daily missions are measured on today's counters, the others on the player's totals. A goal that
// is neither games won nor correct answers counts games played, so a new kind of goal needs its
// own branch here.
int GameServer::MissionProgress(Player& player, const SeedMission& mission) {
    const Progress& progress = mission.daily ? player.Today() : player.total;
    if (mission.goal == "games_won")
        return progress.gamesWon;
    if (mission.goal == "correct_answers")
        return progress.correctAnswers;
    return progress.gamesPlayed;
}

// The daily challenge is never claimed on its screen: the game that
// completes one of the day's missions earns its reward at once, and the
// player hears of it by a push, as operators send the day's prize.
void GameServer::RewardDailyMissions(Player& player) {
    // RecordResult calls this once it has raised the game counters. Correct answers are counted
    // during the turn, but a mission based on them is still paid only when a game's result is
    // recorded.
    for (const SeedMission& mission : seed_.missions) {
        const std::string key = MissionKey(mission);
        if (!mission.daily || player.redeemedMissions.count(key) > 0 ||
            MissionProgress(player, mission) < mission.target)
            continue;
        if (int* balance = Balance(player.wallet, mission.rewardType))
            *balance += mission.rewardAmount;
        // The stored key is what stops the next finished game of the day from paying this mission
        // again.
        player.redeemedMissions.insert(key);
        Push(player.id, "daily_challenge_completed",
             {{"wins", player.Today().gamesWon},
              {"rewards", Json::array({{{"type", mission.rewardType},
                                        {"amount", mission.rewardAmount}}})}});
    }
}

GameServer::Json GameServer::MissionJson(Player& player, const SeedMission& mission) {
    // Progress is capped at the target, so 7 wins towards 5 show as 5 of 5 and 100 percent. The
    // percentage is whole-number division and rounds down, 1 of 3 giving 33. Targets must be above
    // zero, because the percentage divides by them.
    const int current = std::min(MissionProgress(player, mission), mission.target);
    return {{"id", mission.id},
            {"title", mission.title},
            {"text", mission.text},
            {"reward_type", mission.rewardType},
            {"reward_amount", mission.rewardAmount},
            {"redeemed", player.redeemedMissions.count(MissionKey(mission)) > 0},
            {"thumbnail", PictureUrl(mission.thumbnail)},
            {"progress_current", current},
            {"progress_max", mission.target},
            {"progress_percentage", current * 100 / mission.target}};
}

// Missions are filtered by kind before they are cut into pages, so the page numbers run over one
// kind only. The end time is added to the finished page, next to its items, and is the end of the
// day or of the week depending on the kind.
GameServer::Json GameServer::MissionsPage(Player& player, bool daily, int page) {
    Json all = Json::array();
    for (const SeedMission& mission : seed_.missions)
        if (mission.daily == daily)
            all.push_back(MissionJson(player, mission));
    Json result = JsonAnswer::Page(all, page);
    result["ends_at"] = TimeText::Iso(daily ? TimeText::EndOfDay() : TimeText::EndOfWeek());
    return result;
}

void GameServer::AddMissionRoutes() {
    Signed("GET", "/missions", [this](Player& player, const ReceivedRequest& request) {
        return JsonAnswer::Ok(MissionsPage(player, false, JsonAnswer::PageNumber(request)));
    });
    Signed("GET", "/missions/daily", [this](Player& player, const ReceivedRequest& request) {
        return JsonAnswer::Ok(MissionsPage(player, true, JsonAnswer::PageNumber(request)));
    });
    Signed("POST", "/missions/{id}/redeem", [this](Player& player, const ReceivedRequest& request) {
        const auto mission =
            std::find_if(seed_.missions.begin(), seed_.missions.end(),
                         [&](const SeedMission& m) { return m.id == request.params.at("id"); });
        if (mission == seed_.missions.end())
            return JsonAnswer::NotFound("The mission");
        // Daily missions can be named here too. They share their key with RewardDailyMissions, so
        // one that a finished game has already paid is answered as redeemed rather than paid
        // twice.
        const std::string key = MissionKey(*mission);
        if (player.redeemedMissions.count(key) > 0)
            return JsonAnswer::Error(400, "already_redeemed", "The mission was redeemed already.");
        if (MissionProgress(player, *mission) < mission->target)
            return JsonAnswer::Error(400, "not_completed", "The mission is not completed yet.");
        int* balance = Balance(player.wallet, mission->rewardType);
        if (balance != nullptr)
            *balance += mission->rewardAmount;
        // Stored only after both checks have passed, so a claim refused as not completed can be
        // sent again once the target is reached.
        player.redeemedMissions.insert(key);
        return JsonAnswer::Ok(player.CurrenciesJson(
            {{{"type", mission->rewardType}, {"amount", mission->rewardAmount}}}));
    });
}

// The rollover has to come first: it pays the old week and moves the end into the future, so a
// week running out does not leave a gap without a tournament. An empty tournament id in the seed
// means there is none.
bool GameServer::TournamentLive() {
    RollOverTournament();
    return !seed_.tournament.id.empty() && std::chrono::system_clock::now() < tournamentEnds_;
}

// Players count as entrants from their first started game, even with no points yet. The pointers
// lead to the players themselves, which lets RollOverTournament pay and reset them through this
// list.
std::vector<Player*> GameServer::TournamentStandings() {
    std::vector<Player*> entrants;
    for (Player* entrant : players_.All())
        if (entrant->tournamentGames > 0)
            entrants.push_back(entrant);
    // The stable sort keeps players with equal points in the order players_ lists them. With 30,
    // 50 and 30 points the 50 leads, and the two with 30 follow in that order with different
    // ranks.
    std::stable_sort(entrants.begin(), entrants.end(), [](Player* a, Player* b) {
        return a->tournamentPoints > b->tournamentPoints;
    });
    return entrants;
}

// No timer closes a tournament. It is settled when a request next looks at it, so code that reads
// the standings or the end time should call this first. Before the end, or without a tournament,
// it does nothing.
void GameServer::RollOverTournament() {
    const auto now = std::chrono::system_clock::now();
    if (seed_.tournament.id.empty() || now < tournamentEnds_)
        return;
    const SeedTournament& tournament = seed_.tournament;
    const std::vector<Player*> standings = TournamentStandings();
    // Place 1 has index 0, and the shorter list ends the loop: with 3 entrants and 10 prizes, 3
    // are paid; with 10 entrants and 3 prizes, the last 7 get nothing.
    for (size_t i = 0; i < standings.size() && i < tournament.prizes.size(); ++i) {
        Player& winner = *standings[i];
        const Prize& prize = tournament.prizes[i];
        winner.wallet.coins += prize.coins;
        winner.wallet.leaguePoints += prize.leaguePoints;
        Json rewards = Json::array();
        if (prize.coins > 0)
            rewards.push_back({{"type", "coins"}, {"amount", prize.coins}});
        if (prize.leaguePoints > 0)
            rewards.push_back({{"type", "league_points"}, {"amount", prize.leaguePoints}});
        // The topic is dereferenced without a test, so the seed's tournament must name a topic
        // that exists. TournamentJson relies on the same rule.
        Push(winner.id, "tournament_rewarded",
             {{"rank", static_cast<int>(i) + 1},
              {"topic", TopicJson(*seed_.FindTopic(tournament.topicId), &winner)},
              {"rewards", rewards}});
    }
    // All entrants start again from zero, not just the winners. This has to follow the payout,
    // because the ranks come from these points.
    for (Player* entrant : standings) {
        entrant->tournamentGames = 0;
        entrant->tournamentPoints = 0;
    }
    // Steps by whole weeks until the end lies ahead, which keeps the weekly rhythm. If the end
    // passed 10 days ago, one step leaves it 3 days in the past and a second puts it 4 days ahead;
    // the week skipped this way pays nothing.
    while (tournamentEnds_ <= now)
        tournamentEnds_ += kTournamentLength;
}

void GameServer::FinishTournament() {
    // Takes the lock itself, so it must not be called by code that already holds mutex_: a
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(mutex_);
    // Moving the end to the present makes RollOverTournament treat the week as over. The next
    // tournament then ends a week from this moment, not a week from the earlier end.
    tournamentEnds_ = std::chrono::system_clock::now();
    RollOverTournament();
    Commit();
}

GameServer::Json GameServer::TournamentJson(const Player& player) const {
    const SeedTournament& tournament = seed_.tournament;
    // Only the end is kept; the start is worked out from it. This method does not roll over, so
    // callers go through TournamentLive first to avoid showing a week that has passed.
    const auto starts = tournamentEnds_ - kTournamentLength;
    return {{"id", tournament.id},
            {"max_games", tournament.maxGames},
            {"played_games", player.tournamentGames},
            {"starts_at", TimeText::Iso(starts)},
            {"ends_at", TimeText::Iso(tournamentEnds_)},
            {"topic", TopicJson(*seed_.FindTopic(tournament.topicId), &player)}};
}

// Parts that are not above zero are left out, so a prize of 100 coins alone gives one entry and an
// empty prize an empty list. The entries have the form {"coins": 100}, unlike the type and amount
// pairs in the pushes.
GameServer::Json GameServer::PrizeJson(const Prize& prize) const {
    Json entries = Json::array();
    if (prize.coins > 0)
        entries.push_back({{"coins", prize.coins}});
    if (prize.leaguePoints > 0)
        entries.push_back({{"league_points", prize.leaguePoints}});
    return entries;
}

void GameServer::AddTournamentRoutes() {
    Signed(
        "GET", "/tournaments/{id}/leaderboard",
        [this](Player& player, const ReceivedRequest& request) {
            if (request.params.at("id") != seed_.tournament.id)
                return JsonAnswer::NotFound("The tournament");
            // Without this, a request after the end would still list the old week's points, with
            // its prizes unpaid.
            RollOverTournament();
            const std::vector<Player*> entrants = TournamentStandings();
            const auto prizeFor = [this](size_t rank) {
                const auto& prizes = seed_.tournament.prizes;
                // Ranks start at 1. Rank 0, a player who has not entered, and ranks beyond the
                // prize list fall back to a default Prize; the lower bound also keeps rank - 1
                // from wrapping around.
                return PrizeJson(rank >= 1 && rank <= prizes.size() ? prizes[rank - 1] : Prize{});
            };
            Json items = Json::array();
            int playerRank = 0;
            for (size_t i = 0; i < entrants.size(); ++i) {
                Json item = entrants[i]->BaseUserJson();
                item["user_id"] = entrants[i]->id;
                // Under this name the leaderboard sends the points of this tournament, not the
                // league points in the wallet.
                item["league_points"] = entrants[i]->tournamentPoints;
                item["rank"] = static_cast<int>(i) + 1;
                item["prize"] = prizeFor(i + 1);
                items.push_back(std::move(item));
                if (entrants[i]->id == player.id)
                    playerRank = static_cast<int>(i) + 1;
            }
            // Cut into pages only after the whole list is ranked, so ranks run on across pages and
            // the player's own rank is right even when their row is on another page.
            Json page = JsonAnswer::Page(items, JsonAnswer::PageNumber(request));
            page["player_rank"] = playerRank;
            page["player_league_points"] = player.tournamentPoints;
            page["player_expected_prize"] = prizeFor(static_cast<size_t>(playerRank));
            return JsonAnswer::Ok(page);
        });
    Signed("GET", "/tournaments/current", [this](Player& player, const ReceivedRequest&) {
        if (!TournamentLive())
            return JsonAnswer::Error(404, "no_tournament_live", "No tournament is running.");
        return JsonAnswer::Ok(TournamentJson(player));
    });
    Signed("POST", "/tournaments/{id}/finish", [this](Player&, const ReceivedRequest& request) {
        if (request.params.at("id") != seed_.tournament.id)
            return JsonAnswer::NotFound("The tournament");
        return JsonAnswer::Ok(Json::object());
    });
}

// Without a data folder there is no path, and the empty text says so.
std::string GameServer::adRewardKeyFile() const {
    return settings_.dataFolder.empty() ? std::string() : settings_.dataFolder + "/ads-reward.key";
}

void GameServer::AddAdRewardRoutes() {
    // The ad network's server-to-server callback for a watched rewarded
    // video: no bearer, but signed with the shared key. The server grants its
    // own reward, whatever the callback names, once per event.
    Open("POST", "/ads/rewarded", [this](const ReceivedRequest& request) {
        // The signature covers the raw body, so it is checked before the body is parsed or a
        // player looked up. A missing header is treated as an empty signature.
        if (!Credentials::VerifySignature(adRewardKey_, request.body,
                                          request.Header("X-Reward-Signature").value_or("")))
            return JsonAnswer::Error(403, "bad_signature", "The callback is not signed.");
        const auto body = JsonAnswer::Body(request);
        if (!body)
            return JsonAnswer::BadBody();
        Player* player = players_.Find(JsonAnswer::Text(*body, "user_id"));
        const std::string eventId = JsonAnswer::Text(*body, "event_id");
        if (player == nullptr)
            return JsonAnswer::NotFound("The user");
        // The user and the event id are both checked before the event is recorded. Recording it
        // earlier would use up the event, and a later callback for it would be answered as done
        // without coins.
        if (eventId.empty())
            return JsonAnswer::Error(400, "no_event_id", "The callback names no event.");
        // A repeated callback is answered as done, so the network stops sending it.
        if (!creditedAdEvents_.insert(eventId).second)
            return JsonAnswer::Ok({{"credited", false}});
        const int coins = seed_.rules.rewardedVideoCoins;
        player->wallet.coins += coins;
        Push(player->id, "rewarded", {{"rewards", {{{"type", "coins"}, {"amount", coins}}}}});
        return JsonAnswer::Ok({{"credited", true}});
    });
}

}  // namespace localserver
