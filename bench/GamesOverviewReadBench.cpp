// Reading a large games overview into records, beside simdjson's bare parse
// of the same text (the reference): how much of the read is the parser and
// how much the record layer (member lookup, enum names, topic resolution),
// and what filing every game in the registry adds. A bare walk of simdjson's
// document, touching every key and value once, is the least any reader of
// the parsed document spends. Arguments are games per
// status group (five groups): 100 is a 500-game overview, 200 one of 1000,
// 1760 an answer of just over 5 MB.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <memory>
#include <string>

#include "accounts/UserManager.h"
#include "data/JsonRecord.h"
#include "data/OverviewData.h"
#include "data/UserFullData.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/World.h"
#include "game/GameManager.h"

namespace {

const char* const kStates[] = {"guessing", "waiting", "challenged", "fighting",
                               "prize_available, prize_redeemed"};

Json Game(int group, int index) {
    std::string id = "g-" + std::to_string(group) + "-" + std::to_string(index);
    Json game = {
        {"id", id},
        {"topic_id", "topic-" + std::to_string(index % 40)},
        {"challenger_can_nudge", index % 2 == 0},
        {"challenge_type", "random-player"},
        {"challenger", index % 3 == 0 ? "me" : "user-" + std::to_string(index)},
        {"challenger_character", "terrible-joe"},
        {"challenger_score", 120 + index},
        {"challenger_state", kStates[(group + index) % 5]},
        {"challenger_result", "undefined"},
        {"challengee", index % 3 == 0 ? "user-" + std::to_string(index) : "me"},
        {"challengee_character", "girl-scientist"},
        {"challengee_score", 80 + index},
        {"challengee_state", kStates[(group + index + 1) % 5]},
        {"challengee_result", "undefined"},
        {"questions_hash", "5d41402abc4b2a76b9719d911017c592"},
        {"winner", nullptr},
        {"forfeit_penalty", Json::parse(R"([{"type": "coins", "amount": -20},
                                            {"type": "league_points", "amount": -15}])")},
    };
    if (index % 4 == 0) {
        game["topic"] = {{"id", "topic-" + std::to_string(index % 40)},
                         {"title", "Topic " + std::to_string(index % 40)},
                         {"image_square", "https://cdn.example/Topic+-+General/" +
                                              std::to_string(index % 40) + ".jpg"},
                         {"category_id", "c1"},
                         {"number_of_questions", 7},
                         {"eligible", true}};
    }
    return game;
}

// Five groups of gamesPerGroup games each.
std::string OverviewText(int gamesPerGroup) {
    Json overview = Json::object();
    const char* groups[] = {"users_turn", "awaiting_match", "pending_match", "opponents_turn",
                            "history"};
    for (int g = 0; g < 5; ++g) {
        Json items = Json::array();
        for (int i = 0; i < gamesPerGroup; ++i)
            items.push_back(Game(g, i));
        overview[groups[g]] = {{"total_items", gamesPerGroup},
                               {"query", std::string("status=") + groups[g]},
                               {"items", items}};
    }
    return overview.dump();
}

// A world for the static registries, with a signed-in player.
struct BenchWorld {
    std::unique_ptr<engine::World> world;
    BenchWorld() {
        world = std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>());
        engine::Debug::SetConsoleOutput(false);
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me";
        UserManager::set_PlayerData(player);
    }
};

void SetCounters(benchmark::State& state, const std::string& text, int games) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    state.counters["games"] = games;
    state.counters["kB"] = static_cast<double>(text.size()) / 1024.0;
}

// The reference: simdjson's own parse of text already padded, with its
// parser reused, as fast as it parses.
void BM_SimdjsonBareParse(benchmark::State& state) {
    const int perGroup = static_cast<int>(state.range(0));
    const std::string text = OverviewText(perGroup);
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("unreadable");
        benchmark::DoNotOptimize(root);
    }
    SetCounters(state, text, perGroup * 5);
}

// Every key, text and number of the document visited by simdjson's own
// accessors: the floor under the record layer's read of the same document.
std::size_t WalkElement(simdjson::dom::element element) {
    std::size_t touched = 0;
    switch (element.type()) {
    case simdjson::dom::element_type::OBJECT:
        for (simdjson::dom::key_value_pair field : simdjson::dom::object(element))
            touched += field.key.size() + WalkElement(field.value);
        return touched;
    case simdjson::dom::element_type::ARRAY:
        for (simdjson::dom::element item : simdjson::dom::array(element))
            touched += WalkElement(item);
        return touched;
    case simdjson::dom::element_type::STRING: return std::string_view(element).size();
    default: return 1;
    }
}

void BM_SimdjsonBareWalk(benchmark::State& state) {
    const int perGroup = static_cast<int>(state.range(0));
    const std::string text = OverviewText(perGroup);
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS)
        state.SkipWithError("unreadable");
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkElement(root));
    SetCounters(state, text, perGroup * 5);
}

// The client's parse alone: copy to a padded buffer, the depth limit, a
// document of its own.
void BM_JsonTextParse(benchmark::State& state) {
    const int perGroup = static_cast<int>(state.range(0));
    const std::string text = OverviewText(perGroup);
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonText::Parse(text));
    SetCounters(state, text, perGroup * 5);
}

void BM_ReadOverviewRecords(benchmark::State& state) {
    BenchWorld bw;
    const int perGroup = static_cast<int>(state.range(0));
    const std::string text = OverviewText(perGroup);
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonRecord::Parse<OverviewData>(text));
    SetCounters(state, text, perGroup * 5);
}

// The record layer alone, on a document parsed once.
void BM_ReadOverviewFromDocument(benchmark::State& state) {
    BenchWorld bw;
    const int perGroup = static_cast<int>(state.range(0));
    const std::string text = OverviewText(perGroup);
    const JsonDocument document = JsonText::Parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonRecord::Read<OverviewData>(document.Root()));
    SetCounters(state, text, perGroup * 5);
}

// Read, then file every game of the overview (the first load fills the
// registry; every later one merges into the filed games).
void BM_ReadAndFileOverview(benchmark::State& state) {
    BenchWorld bw;
    const int perGroup = static_cast<int>(state.range(0));
    const std::string text = OverviewText(perGroup);
    for (auto _ : state) {
        auto overview = JsonRecord::Parse<OverviewData>(text);
        for (const auto& group :
             {overview->users_turn, overview->awaiting_match, overview->pending_match,
              overview->opponents_turn, overview->history}) {
            for (const auto& game : group->items)
                benchmark::DoNotOptimize(GameManager::RegisterNewOrUpdateExistingGame(game));
        }
    }
    SetCounters(state, text, perGroup * 5);
}

}  // namespace

BENCHMARK(BM_SimdjsonBareParse)->Arg(20)->Arg(100)->Arg(200)->Arg(1760)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonBareWalk)->Arg(20)->Arg(100)->Arg(200)->Arg(1760)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonTextParse)->Arg(20)->Arg(100)->Arg(200)->Arg(1760)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOverviewRecords)->Arg(20)->Arg(100)->Arg(200)->Arg(1760)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOverviewFromDocument)->Arg(20)->Arg(100)->Arg(200)->Arg(1760)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndFileOverview)->Arg(20)->Arg(100)->Arg(200)->Arg(1760)->Unit(benchmark::kMillisecond);
