/*
 * Builds the server's starting catalogue from a folder of JSON files and refuses one that does not
 * hang together. Load passes each parsed file to its reader, which appends to or overwrites one
 * shared SeedData; Check then tests what spans several files. Mandatory members are read with
 * at(), which throws when they are missing, while optional ones go through helpers that fall back
 * to a default. Failures while reading or checking surface as a std::runtime_error that names the
 * file.
 */
#include "localserver/SeedData.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace localserver {

namespace {

using nlohmann::json;

// Json is a parameter so that the store can be read as ordered_json; plain json sorts its members
// by key.
template <typename Json = json>
Json ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error yields a discarded value, which is turned into
    // a message with the path below.
    Json parsed = Json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded())
        throw std::runtime_error(path.string() + ": not valid JSON");
    return parsed;
}

// A member of the wrong type counts as missing: a username given as a number yields the fallback,
// not an error.
std::string TextOf(const json& node, const char* key, const std::string& fallback = {}) {
    auto member = node.find(key);
    return member != node.end() && member->is_string() ? member->get<std::string>() : fallback;
}

// Only whole JSON numbers are taken; 2.5 or "5" gives the fallback.
int IntOf(const json& node, const char* key, int fallback) {
    auto member = node.find(key);
    return member != node.end() && member->is_number_integer() ? member->get<int>() : fallback;
}

// Each half falls back on its own: with a fallback of {50, 20}, an object holding only "coins": 80
// gives {80, 20}.
Prize PrizeOf(const json& node, const char* key, Prize fallback) {
    auto member = node.find(key);
    if (member == node.end() || !member->is_object())
        return fallback;
    return {IntOf(*member, "coins", fallback.coins),
            IntOf(*member, "league_points", fallback.leaguePoints)};
}

// Every file's fault is reported with its name.
template <typename Reader>
void ReadEach(const std::filesystem::path& path, Reader&& read) {
    // Read outside the try block because ReadFile's own messages already carry the path, which
    // would otherwise appear twice.
    const json root = ReadFile(path);
    try {
        read(root);
    } catch (const std::exception& fault) {
        throw std::runtime_error(path.string() + ": " + fault.what());
    }
}

// Flattens the nesting of the file: topics of all categories end up in one list, each keeping its
// category's id, with the file's order preserved.
void ReadTopics(const json& root, SeedData& seed) {
    for (const json& category : root.at("categories")) {
        const std::string categoryId = category.at("id").get<std::string>();
        seed.categories.push_back({categoryId, category.at("title").get<std::string>()});
        for (const json& topicNode : category.at("topics")) {
            SeedTopic topic;
            topic.id = topicNode.at("id").get<std::string>();
            topic.title = topicNode.at("title").get<std::string>();
            topic.categoryId = categoryId;
            topic.imageSquare = TextOf(topicNode, "image_square");
            for (const json& questionNode : topicNode.at("questions")) {
                SeedQuestion question;
                question.id = questionNode.at("id").get<std::string>();
                question.text = questionNode.at("question").get<std::string>();
                question.options = questionNode.at("options").get<std::vector<std::string>>();
                question.answer = questionNode.at("answer").get<int>();
                // More than four options are allowed, but not fewer. The answer counts from 0, so
                // with four options 0 to 3 pass and 4 is refused, which keeps it usable as an
                // index into options.
                if (question.options.size() < 4 || question.answer < 0 ||
                    question.answer >= static_cast<int>(question.options.size()))
                    throw std::runtime_error("question " + question.id +
                                             " needs four options and a valid answer");
                topic.questions.push_back(std::move(question));
            }
            seed.topics.push_back(std::move(topic));
        }
    }
}

void ReadBots(const json& root, SeedData& seed) {
    for (const json& node : root) {
        SeedBot bot;
        bot.id = node.at("user_id").get<std::string>();
        bot.name = node.at("name").get<std::string>();
        // A bot without a username goes by its name, so name has to be read first.
        bot.username = TextOf(node, "username", bot.name);
        bot.character = TextOf(node, "character");
        bot.difficulty = TextOf(node, "difficulty", "average");
        bot.coinReward = IntOf(node, "coin_reward", 0);
        bot.accuracy = IntOf(node, "accuracy", 50);
        seed.bots.push_back(std::move(bot));
    }
}

void ReadCharacters(const json& root, SeedData& seed) {
    for (const json& node : root)
        seed.characters.push_back({node.at("name").get<std::string>(), TextOf(node, "description"),
                                   node.at("slug").get<std::string>(),
                                   IntOf(node, "price_coins", 0)});
}

void ReadMissions(const json& root, SeedData& seed) {
    for (const json& node : root) {
        SeedMission mission;
        mission.id = node.at("id").get<std::string>();
        mission.title = node.at("title").get<std::string>();
        mission.text = TextOf(node, "text");
        mission.rewardType = node.at("reward_type").get<std::string>();
        mission.rewardAmount = IntOf(node, "reward_amount", 0);
        mission.goal = node.at("goal").get<std::string>();
        // A target of 0 or below is raised to 1, so a mission always needs some progress to be
        // completed.
        mission.target = std::max(1, IntOf(node, "target", 1));
        // Stricter than the helpers above: a missing "daily" means false, but one that is not a
        // boolean throws.
        mission.daily = node.value("daily", false);
        mission.thumbnail = TextOf(node, "thumbnail");
        seed.missions.push_back(std::move(mission));
    }
}

// Each field's current value serves as its own fallback. As Load starts from a fresh SeedData, a
// number left out of the file keeps the default from GameRules. The "game" and "new_account"
// objects and the introduction topic must be present.
void ReadRules(const json& root, SeedData& seed) {
    GameRules& rules = seed.rules;
    const json& game = root.at("game");
    rules.questionsPerGame = IntOf(game, "questions_per_game", rules.questionsPerGame);
    rules.secondsToGuess = IntOf(game, "time_to_guess_in_seconds", rules.secondsToGuess);
    rules.timeExtensionSeconds = IntOf(game, "time_extension_seconds", rules.timeExtensionSeconds);
    rules.graceSeconds = IntOf(game, "grace_seconds", rules.graceSeconds);
    rules.win = PrizeOf(game, "win", rules.win);
    rules.tie = PrizeOf(game, "tie", rules.tie);
    rules.loss = PrizeOf(game, "loss", rules.loss);
    rules.forfeitLeaguePoints = IntOf(game, "forfeit_league_points", rules.forfeitLeaguePoints);
    rules.rewardedVideoCoins = IntOf(game, "rewarded_video_coins", rules.rewardedVideoCoins);
    rules.introductionTopicId = game.at("introduction_topic_id").get<std::string>();
    const json& account = root.at("new_account");
    rules.coins = IntOf(account, "coins", rules.coins);
    rules.fiftyFifties = IntOf(account, "fifty_fifties", rules.fiftyFifties);
    rules.timeExtensions = IntOf(account, "time_extensions", rules.timeExtensions);
    rules.defaultCharacter = TextOf(account, "character", rules.defaultCharacter);
    // The tournament is optional; without it the id stays empty, which Check takes to mean there
    // is none. Once the object is present, its ids and prizes are mandatory.
    if (auto node = root.find("tournament"); node != root.end()) {
        SeedTournament& tournament = seed.tournament;
        tournament.id = node->at("id").get<std::string>();
        tournament.topicId = node->at("topic_id").get<std::string>();
        tournament.maxGames = IntOf(*node, "max_games", tournament.maxGames);
        tournament.entryFee = IntOf(*node, "entry_fee", tournament.entryFee);
        tournament.daysLeft = IntOf(*node, "days_left", tournament.daysLeft);
        // Appended in file order, which thereby sets the rank: the first entry is the winner's
        // prize.
        for (const json& prize : node->at("prizes"))
            tournament.prizes.push_back(
                {IntOf(prize, "coins", 0), IntOf(prize, "league_points", 0)});
    }
}

// Tests the rules that no single reader can, since topics.json and rules.json depend on each
// other. The file names are written into the messages here because ReadEach no longer adds them.
void Check(const SeedData& seed) {
    const int needed = seed.rules.questionsPerGame;
    // Every topic must be able to fill a whole game: with seven questions per game, a topic with
    // six stops the loading.
    for (const SeedTopic& topic : seed.topics)
        if (static_cast<int>(topic.questions.size()) < needed)
            throw std::runtime_error("topics.json: topic " + topic.id + " has fewer than " +
                                     std::to_string(needed) + " questions");
    if (seed.FindTopic(seed.rules.introductionTopicId) == nullptr)
        throw std::runtime_error("rules.json: the introduction topic is not in topics.json");
    if (!seed.tournament.id.empty() && seed.FindTopic(seed.tournament.topicId) == nullptr)
        throw std::runtime_error("rules.json: the tournament topic is not in topics.json");
    if (seed.bots.empty())
        throw std::runtime_error("bots.json: at least one bot is needed");
}

}  // namespace

SeedData SeedData::Load(const std::string& folder) {
    const std::filesystem::path root(folder);
    SeedData seed;
    ReadEach(root / "topics.json", [&](const json& node) { ReadTopics(node, seed); });
    ReadEach(root / "bots.json", [&](const json& node) { ReadBots(node, seed); });
    ReadEach(root / "characters.json", [&](const json& node) { ReadCharacters(node, seed); });
    ReadEach(root / "missions.json", [&](const json& node) { ReadMissions(node, seed); });
    ReadEach(root / "rules.json", [&](const json& node) { ReadRules(node, seed); });
    // The store goes out as written, so its member order is kept.
    seed.store = ReadFile<nlohmann::ordered_json>(root / "store.json");
    // Must stay after the reads: it needs the topics, bots and rules together. The order of the
    // reads themselves does not matter, as no reader looks at another's results.
    Check(seed);
    return seed;
}

std::string SeedData::DefaultFolder() {
    return LOCALSERVER_SEED_DIR;
}

// Returns the first match, or null for an unknown id. The pointer leads into the topics vector, so
// it is valid only while this SeedData lives and that vector is unchanged; the same holds for the
// two lookups below.
const SeedTopic* SeedData::FindTopic(const std::string& id) const {
    for (const SeedTopic& topic : topics)
        if (topic.id == id)
            return &topic;
    return nullptr;
}

const SeedBot* SeedData::FindBot(const std::string& id) const {
    for (const SeedBot& bot : bots)
        if (bot.id == id)
            return &bot;
    return nullptr;
}

const SeedCharacter* SeedData::FindCharacter(const std::string& slug) const {
    for (const SeedCharacter& character : characters)
        if (character.slug == slug)
            return &character;
    return nullptr;
}

}  // namespace localserver
