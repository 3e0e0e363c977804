/*
 * Converts a player to and from JSON, in two separate forms. BaseUserJson, UserJson, ScoreJson and
 * CurrenciesJson build ordered views of selected fields, whereas Record and FromRecord carry the
 * complete stored state, including the password hash and push tokens. Record and FromRecord have
 * to agree on key names, because a key missing on reading silently becomes a default. Today() is
 * the only member function here that changes an existing player, clearing the daily counters when
 * the date differs from the stored one.
 */
#include "localserver/Player.h"

#include "localserver/TimeText.h"

namespace localserver {

// The short profile, also the start of UserJson. ordered_json keeps the keys in the order written
// here, where plain json would sort them.
nlohmann::ordered_json Player::BaseUserJson() const {
    return {{"id", id},
            {"name", name},
            {"username", username},
            {"profile_picture", profilePicture},
            {"character", character},
            {"number_of_friends", static_cast<int>(connections.size())},
            {"number_of_fights", score.gamesFinished}};
}

// Extends the short profile with account details such as email and consent flags, so a new field
// in BaseUserJson appears here as well. The password hash is in neither.
nlohmann::ordered_json Player::UserJson() const {
    nlohmann::ordered_json user = BaseUserJson();
    user["country"] = country;
    user["email"] = email;
    user["email_consent"] = emailConsent;
    // This value and the role below are constants and are not taken from the player's stored
    // state.
    user["european_citizen"] = false;
    user["personalized_ads"] = personalizedAds;
    user["terms_accepted"] = termsAccepted;
    user["user_type"] = userType;
    user["apple_id"] = appleId;
    user["facebook_id"] = facebookId;
    // Derived from the id rather than stored, so the two cannot disagree.
    user["facebook_connected"] = !facebookId.empty();
    user["role"] = "player";
    user["locale"] = locale;
    user["created_at"] = createdAt;
    user["updated_at"] = updatedAt;
    return user;
}

nlohmann::ordered_json Player::ScoreJson() const {
    return {{"games_finished", score.gamesFinished},
            {"wins", score.wins},
            {"losses", score.losses},
            {"ties", score.ties}};
}

// Only reports the wallet: diff is passed through as given and changes no balance. Without an
// argument it is an empty array, so the key is present either way.
nlohmann::ordered_json Player::CurrenciesJson(const nlohmann::ordered_json& diff) const {
    return {{"coins", wallet.coins},
            {"fifty_fifties", wallet.fiftyFifties},
            {"time_extensions", wallet.timeExtensions},
            {"league_points", wallet.leaguePoints},
            {"ad_free", wallet.adFree},
            {"consume_status", nlohmann::ordered_json::object()},
            {"diff", diff}};
}

// Daily counters should be reached through this call, because the today member may still hold an
// earlier day's numbers. The reset happens lazily on access, with no timer involved.
Progress& Player::Today() {
    // The first ten characters of the timestamp serve as the day's key.
    const std::string key = TimeText::Now().substr(0, 10);
    if (todayKey != key) {
        // Key and counters change together. Updating only the key would credit yesterday's games
        // to the new day.
        todayKey = key;
        today = Progress{};
    }
    return today;
}

}  // namespace localserver

namespace localserver {

namespace {

// Used for both the total and the daily counters; ProgressFrom reads the same three keys back.
nlohmann::json ProgressRecord(const Progress& progress) {
    return {{"games_played", progress.gamesPlayed},
            {"games_won", progress.gamesWon},
            {"correct_answers", progress.correctAnswers}};
}

// Missing keys count as zero, so an empty object gives fresh progress. A key that is present with
// a non-numeric value makes value() throw.
Progress ProgressFrom(const nlohmann::json& record) {
    Progress progress;
    progress.gamesPlayed = record.value("games_played", 0);
    progress.gamesWon = record.value("games_won", 0);
    progress.correctAnswers = record.value("correct_answers", 0);
    return progress;
}

// More lenient than value(): a missing key or a non-array gives an empty set, items that are not
// strings are skipped, and duplicates collapse.
std::set<std::string> TextSet(const nlohmann::json& record, const char* key) {
    std::set<std::string> texts;
    if (auto found = record.find(key); found != record.end() && found->is_array())
        for (const auto& item : *found)
            if (item.is_string())
                texts.insert(item.get<std::string>());
    return texts;
}

}  // namespace

// Plain json suffices here because FromRecord looks fields up by name, so their order does not
// matter.
nlohmann::json Player::Record() const {
    // Starting from an explicit object makes a player without topics store {} instead of null.
    nlohmann::json topicRecords = nlohmann::json::object();
    for (const auto& [topicId, stats] : topics)
        topicRecords[topicId] = {{"questions_guessed", stats.questionsGuessed},
                                 {"correct", stats.correct},
                                 {"league_points", stats.leaguePoints}};
    // Each inner pair whose first item is a string becomes a key and its value, so the outer list
    // turns into an object. The string sets become arrays, which TextSet reads back.
    return {{"id", id},
            {"email", email},
            {"password_hash", passwordHash},
            {"user_type", userType},
            {"facebook_id", facebookId},
            {"apple_id", appleId},
            {"username", username},
            {"name", name},
            {"country", country},
            {"locale", locale},
            {"character", character},
            {"profile_picture", profilePicture},
            {"email_consent", emailConsent},
            {"personalized_ads", personalizedAds},
            {"terms_accepted", termsAccepted},
            {"created_at", createdAt},
            {"updated_at", updatedAt},
            {"wallet",
             {{"coins", wallet.coins},
              {"fifty_fifties", wallet.fiftyFifties},
              {"time_extensions", wallet.timeExtensions},
              {"league_points", wallet.leaguePoints},
              {"ad_free", wallet.adFree}}},
            {"score",
             {{"games_finished", score.gamesFinished},
              {"wins", score.wins},
              {"losses", score.losses},
              {"ties", score.ties}}},
            {"total", ProgressRecord(total)},
            {"today", ProgressRecord(today)},
            {"today_key", todayKey},
            {"topics", topicRecords},
            {"unlocked_characters", unlockedCharacters},
            {"redeemed_missions", redeemedMissions},
            {"push_tokens", pushTokens},
            {"connections", connections},
            {"blocked", blocked},
            {"introduction_played", introductionPlayed},
            {"tournament_games", tournamentGames},
            {"tournament_points", tournamentPoints}};
}

// Rebuilds a player from what Record wrote. Every lookup has a fallback, so a record saved before
// a field existed still loads.
Player Player::FromRecord(const nlohmann::json& record) {
    Player player;
    player.id = record.value("id", "");
    player.email = record.value("email", "");
    player.passwordHash = record.value("password_hash", "");
    // This fallback, like "en" for the locale and true for the accepted terms, repeats the
    // member's initialiser in the struct; change them together.
    player.userType = record.value("user_type", "email");
    player.facebookId = record.value("facebook_id", "");
    player.appleId = record.value("apple_id", "");
    player.username = record.value("username", "");
    player.name = record.value("name", "");
    player.country = record.value("country", "");
    player.locale = record.value("locale", "en");
    player.character = record.value("character", "");
    player.profilePicture = record.value("profile_picture", "");
    player.emailConsent = record.value("email_consent", false);
    player.personalizedAds = record.value("personalized_ads", false);
    player.termsAccepted = record.value("terms_accepted", true);
    player.createdAt = record.value("created_at", "");
    player.updatedAt = record.value("updated_at", "");
    // An absent wallet becomes an empty object, so the lookups below fall back to zero and false
    // instead of failing on a null value.
    const nlohmann::json wallet = record.value("wallet", nlohmann::json::object());
    player.wallet.coins = wallet.value("coins", 0);
    player.wallet.fiftyFifties = wallet.value("fifty_fifties", 0);
    player.wallet.timeExtensions = wallet.value("time_extensions", 0);
    player.wallet.leaguePoints = wallet.value("league_points", 0);
    player.wallet.adFree = wallet.value("ad_free", false);
    const nlohmann::json score = record.value("score", nlohmann::json::object());
    player.score.gamesFinished = score.value("games_finished", 0);
    player.score.wins = score.value("wins", 0);
    player.score.losses = score.value("losses", 0);
    player.score.ties = score.value("ties", 0);
    player.total = ProgressFrom(record.value("total", nlohmann::json::object()));
    // The counters are restored as saved, whatever their day. Because todayKey comes back with
    // them, Today() continues the count on the same date and clears it on another.
    player.today = ProgressFrom(record.value("today", nlohmann::json::object()));
    player.todayKey = record.value("today_key", "");
    // Held in a named variable because items() only refers to the object; looping over a temporary
    // here could leave that reference dangling.
    const nlohmann::json topicRecords = record.value("topics", nlohmann::json::object());
    // The three values fill TopicStats by position, so their order must match the order of its
    // members.
    for (const auto& [topicId, stats] : topicRecords.items())
        player.topics[topicId] = {stats.value("questions_guessed", 0), stats.value("correct", 0),
                                  stats.value("league_points", 0)};
    player.unlockedCharacters = TextSet(record, "unlocked_characters");
    player.redeemedMissions = TextSet(record, "redeemed_missions");
    player.pushTokens = TextSet(record, "push_tokens");
    player.connections = TextSet(record, "connections");
    player.blocked = TextSet(record, "blocked");
    player.introductionPlayed = record.value("introduction_played", false);
    player.tournamentGames = record.value("tournament_games", 0);
    player.tournamentPoints = record.value("tournament_points", 0);
    return player;
}

}  // namespace localserver
