#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace localserver {

struct SeedQuestion {
    std::string id;
    std::string text;
    std::vector<std::string> options;
    int answer = 0;  // index of the right option
};

struct SeedTopic {
    std::string id;
    std::string title;
    std::string categoryId;
    std::string imageSquare;
    std::vector<SeedQuestion> questions;
};

struct SeedCategory {
    std::string id;
    std::string title;
};

struct SeedBot {
    std::string id;
    std::string name;
    std::string username;
    std::string character;
    std::string difficulty;
    int coinReward = 0;
    // Chance in percent that the bot picks the right option.
    int accuracy = 50;
};

struct SeedCharacter {
    std::string name;
    std::string description;
    std::string slug;
    int priceCoins = 0;
};

struct SeedMission {
    std::string id;
    std::string title;
    std::string text;
    std::string rewardType;
    int rewardAmount = 0;
    // What counts towards it: "games_played", "games_won" or "correct_answers".
    std::string goal;
    int target = 1;
    bool daily = false;
    std::string thumbnail;
};

struct Prize {
    int coins = 0;
    int leaguePoints = 0;
};

struct SeedTournament {
    std::string id;
    std::string topicId;
    int maxGames = 10;
    int entryFee = 50;
    int daysLeft = 6;
    // By final rank, from the first.
    std::vector<Prize> prizes;
};

struct GameRules {
    int questionsPerGame = 7;
    int secondsToGuess = 20;
    int timeExtensionSeconds = 10;
    // Late guesses within this many seconds still count (network delay).
    int graceSeconds = 3;
    Prize win{50, 20};
    Prize tie{25, 10};
    Prize loss{10, 5};
    int forfeitLeaguePoints = 500;
    // What one watched rewarded video credits.
    int rewardedVideoCoins = 50;
    std::string introductionTopicId;
    // The wallet of a new account.
    int coins = 500;
    int fiftyFifties = 3;
    int timeExtensions = 3;
    std::string defaultCharacter = "classic-professor";
};

// The catalogue the server starts from, read from the JSON files of one
// folder: topics.json, bots.json, characters.json, store.json, missions.json
// and rules.json.
class SeedData {
public:
    // Reads and checks the folder; throws std::runtime_error naming the file
    // and the fault.
    static SeedData Load(const std::string& folder);
    // The folder shipped with the server.
    static std::string DefaultFolder();

    std::vector<SeedCategory> categories;
    std::vector<SeedTopic> topics;
    std::vector<SeedBot> bots;
    std::vector<SeedCharacter> characters;
    std::vector<SeedMission> missions;
    nlohmann::ordered_json store;  // the store catalogue as sent
    SeedTournament tournament;
    GameRules rules;

    const SeedTopic* FindTopic(const std::string& id) const;
    const SeedBot* FindBot(const std::string& id) const;
    const SeedCharacter* FindCharacter(const std::string& slug) const;
};

}  // namespace localserver
