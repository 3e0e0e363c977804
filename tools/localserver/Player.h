#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

namespace localserver {

struct Wallet {
    int coins = 0;
    int fiftyFifties = 0;
    int timeExtensions = 0;
    int leaguePoints = 0;
    bool adFree = false;
};

struct Score {
    int gamesFinished = 0;
    int wins = 0;
    int losses = 0;
    int ties = 0;
};

// What missions count, over all time and for the current UTC day.
struct Progress {
    int gamesPlayed = 0;
    int gamesWon = 0;
    int correctAnswers = 0;
};

struct TopicStats {
    int questionsGuessed = 0;
    int correct = 0;
    int leaguePoints = 0;
};

// One account with its profile, wallet and records.
struct Player {
    std::string id;
    std::string email;
    std::string passwordHash;  // never the password itself
    std::string userType = "email";
    std::string facebookId;
    std::string appleId;
    std::string username;
    std::string name;
    std::string country;
    std::string locale = "en";
    std::string character;
    std::string profilePicture;
    bool emailConsent = false;
    bool personalizedAds = false;
    bool termsAccepted = true;
    std::string createdAt;
    std::string updatedAt;

    Wallet wallet;
    Score score;
    Progress total;
    Progress today;
    std::string todayKey;  // the UTC date today's progress belongs to
    std::map<std::string, TopicStats> topics;
    std::set<std::string> unlockedCharacters;
    std::set<std::string> redeemedMissions;  // daily ones keyed with the date
    std::set<std::string> pushTokens;        // the devices' push tokens, filed by their hash
    std::set<std::string> connections;       // ids of players met in games
    std::set<std::string> blocked;           // ids of players this one blocked
    bool introductionPlayed = false;
    int tournamentGames = 0;
    int tournamentPoints = 0;

    nlohmann::ordered_json BaseUserJson() const;
    nlohmann::ordered_json UserJson() const;
    nlohmann::ordered_json ScoreJson() const;
    // The wallet, with an optional difference list.
    nlohmann::ordered_json CurrenciesJson(
        const nlohmann::ordered_json& diff = nlohmann::ordered_json::array()) const;
    // Today's progress, started afresh on a new UTC day.
    Progress& Today();

    // Everything the server keeps of the player, as stored between runs. A
    // member added above belongs in both of these, or it is lost at a restart.
    nlohmann::json Record() const;
    static Player FromRecord(const nlohmann::json& record);
};

}  // namespace localserver
