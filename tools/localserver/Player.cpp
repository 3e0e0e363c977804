#include "localserver/Player.h"

#include "localserver/TimeText.h"

namespace localserver {

nlohmann::ordered_json Player::BaseUserJson() const {
    return {{"id", id},
            {"name", name},
            {"username", username},
            {"profile_picture", profilePicture},
            {"character", character},
            {"number_of_friends", static_cast<int>(connections.size())},
            {"number_of_fights", score.gamesFinished}};
}

nlohmann::ordered_json Player::UserJson() const {
    nlohmann::ordered_json user = BaseUserJson();
    user["country"] = country;
    user["email"] = email;
    user["email_consent"] = emailConsent;
    user["european_citizen"] = false;
    user["personalized_ads"] = personalizedAds;
    user["terms_accepted"] = termsAccepted;
    user["user_type"] = userType;
    user["apple_id"] = appleId;
    user["facebook_id"] = facebookId;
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

nlohmann::ordered_json Player::CurrenciesJson(const nlohmann::ordered_json& diff) const {
    return {{"coins", wallet.coins},
            {"fifty_fifties", wallet.fiftyFifties},
            {"time_extensions", wallet.timeExtensions},
            {"league_points", wallet.leaguePoints},
            {"ad_free", wallet.adFree},
            {"consume_status", nlohmann::ordered_json::object()},
            {"diff", diff}};
}

Progress& Player::Today() {
    const std::string key = TimeText::Now().substr(0, 10);
    if (todayKey != key) {
        todayKey = key;
        today = Progress{};
    }
    return today;
}

}  // namespace localserver
