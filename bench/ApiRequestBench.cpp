// Client-side CPU per API request (build, send, map, call back) against the
// bare transfer of the same answer over the same keep-alive HTTPS connection.
// CPU time is the main thread's: the loopback server runs on its own threads.
// Both loops poll the transfer the same way a frame loop does, sleeping 50 us
// between polls, so the difference is the API client's own work.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/UserFullData.h"
#include "device/HttpClient.h"
#include "device/HttpRequest.h"
#include "engine/GameObject.h"
#include "localserver/HttpsServer.h"
#include "support/TestWorld.h"

namespace {

constexpr auto kPollPause = std::chrono::microseconds(50);

std::string GameBody(size_t size) {
    std::string body = R"({"id": "g1", "topic_id": "t1", "challenge_type": "friend", "padding": ")";
    body.append(size > body.size() + 3 ? size - body.size() - 3 : 0, 'x');
    return body + "\"}";
}

localserver::HttpsServer* NewServer(bool keepAlive) {
    auto* s = new localserver::HttpsServer(keepAlive);
    s->router().Add("GET", "/games/{id}", [](const localserver::ReceivedRequest& request) {
        const size_t size = request.params.at("id") == "large" ? 64 * 1024 : 1024;
        static const std::string small = GameBody(1024);
        static const std::string large = GameBody(64 * 1024);
        return localserver::ServerAnswer::Json(200, size > 1024 ? large : small);
    });
    s->router().Add("POST", "/games/{id}/guess", [](const localserver::ReceivedRequest&) {
        static const std::string small = GameBody(1024);
        return localserver::ServerAnswer::Json(200, small);
    });
    s->Start();
    return s;
}

localserver::HttpsServer& Server() {
    static localserver::HttpsServer* server = NewServer(/*keepAlive=*/true);
    return *server;
}

// For many requests at once: a server that keeps connections alive holds one
// of its threads per connection, and 50 connections are more than it has.
localserver::HttpsServer& ClosingServer() {
    static localserver::HttpsServer* server = NewServer(/*keepAlive=*/false);
    return *server;
}

const char* GameId(const benchmark::State& state) {
    return state.range(0) > 1024 ? "large" : "g1";
}

class ClientWorld {
public:
    ClientWorld() {
        device::HttpClient::SetCaBundle(localserver::HttpsServer::caFile());
        ApiManager::SetApiUrl(Server().baseUrl());
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        auto player = std::make_shared<UserFullData>();
        player->access_token = "bench-token";
        player->user = std::make_shared<UserData>();
        player->user->id = "me";
        UserManager::set_PlayerData(player);
    }
    // One frame of a frame loop: the clock moves a little, the world steps.
    void Frame() {
        Step();
        std::this_thread::sleep_for(kPollPause);
    }
    void Step() {
        test.clock().Advance(1e-5);
        test.world().Step();
    }

private:
    testsupport::TestWorld test;
};

void BM_BareTransfer(benchmark::State& state) {
    ClientWorld world;
    const std::string url = Server().baseUrl() + "/games/" + GameId(state);
    for (auto _ : state) {
        device::HttpRequest request(device::HttpMethod::Get, url);
        request.Send();
        while (!request.isDone()) {
            device::HttpClient::Poll();
            std::this_thread::sleep_for(kPollPause);
        }
        if (request.responseCode() != 200)
            state.SkipWithError("transfer failed");
        benchmark::DoNotOptimize(request.text().data());
    }
}
BENCHMARK(BM_BareTransfer)->Arg(1024)->Arg(64 * 1024)->UseRealTime();

void BM_ApiRequestGame(benchmark::State& state) {
    ClientWorld world;
    const std::string gameId = GameId(state);
    for (auto _ : state) {
        bool answered = false;
        ApiManager::RequestGame(gameId, [&answered, &state](ServerResponse response) {
            if (response.Result != ServerResponse::ServerResult::Completed)
                state.SkipWithError("request failed");
            benchmark::DoNotOptimize(response.Data.has_value());
            answered = true;
        });
        while (!answered)
            world.Frame();
    }
}
BENCHMARK(BM_ApiRequestGame)->Arg(1024)->Arg(64 * 1024)->UseRealTime();

void BM_ApiRequestGuessWithBody(benchmark::State& state) {
    ClientWorld world;
    for (auto _ : state) {
        bool answered = false;
        ApiManager::RequestGuessQuestion("g1", "q1", 1234, "o2",
                                         [&answered](ServerResponse response) {
                                             benchmark::DoNotOptimize(response.Data.has_value());
                                             answered = true;
                                         });
        while (!answered)
            world.Frame();
    }
}
BENCHMARK(BM_ApiRequestGuessWithBody)->Arg(1024)->UseRealTime();

// Building alone: address, headers, bearer token and the indented JSON body.
void BM_BuildGuessRequest(benchmark::State& state) {
    ClientWorld world;
    for (auto _ : state) {
        auto request = ApiManager::NewApiRequest(
            device::HttpMethod::Post, ApiManager::Path(ApiManager::POSTFIX_GUESS_QUESTION, "g1"));
        request->SetBody(ApiManager::IndentedJson(
            {{"question_id", "q1"}, {"option_id", "o2"}, {"time_taken_to_guess", 1234}}));
        benchmark::DoNotOptimize(request.get());
    }
}
BENCHMARK(BM_BuildGuessRequest);

// The 50 requests a frame may issue, made and let go: as the API makes them
// (address, general headers, content type, bearer token), against bare
// requests of the same addresses with nothing set (the reference: what any
// request costs). Per request.
void MakeFiftyRequests(benchmark::State& state, bool throughApi) {
    ClientWorld world;
    const std::string url = Server().baseUrl();
    std::vector<std::string> paths;
    for (int i = 0; i < 50; ++i)
        paths.push_back(ApiManager::Path(ApiManager::POSTFIX_SPECIFIC_GAME, "g" + std::to_string(i)));
    std::vector<std::unique_ptr<device::HttpRequest>> requests;
    requests.reserve(paths.size());
    for (auto _ : state) {
        for (const std::string& path : paths)
            requests.push_back(throughApi ? ApiManager::NewApiRequest(device::HttpMethod::Get, path)
                                          : std::make_unique<device::HttpRequest>(
                                                device::HttpMethod::Get, url + path));
        benchmark::DoNotOptimize(requests.data());
        requests.clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}

void BM_MakeFiftyApiRequests(benchmark::State& state) { MakeFiftyRequests(state, true); }
BENCHMARK(BM_MakeFiftyApiRequests);

void BM_MakeFiftyBareRequests(benchmark::State& state) { MakeFiftyRequests(state, false); }
BENCHMARK(BM_MakeFiftyBareRequests);

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The frames in which answers reach their callers: 50 API requests of a
// game (1 KB answers) sent in one frame, then frames stepped until every
// callback ran; the frames in which callbacks ran are timed, and as many
// frames without requests after them, stepped the same way. Reported per
// answer beyond those frames; beside it, the same for bare requests whose
// answers are only read (what delivery itself costs).
void AnswerFrames(benchmark::State& state, bool throughApi) {
    ClientWorld world;
    ApiManager::SetApiUrl(ClosingServer().baseUrl());
    const std::string url = ClosingServer().baseUrl() + "/games/g1";
    double answerCpu = 0;
    double idleCpu = 0;
    int64_t answers = 0;
    for (auto _ : state) {
        int answered = 0;
        std::vector<std::unique_ptr<device::HttpRequest>> bare;
        for (int i = 0; i < 50; ++i) {
            if (throughApi) {
                ApiManager::RequestGame("g1", [&answered, &state](ServerResponse response) {
                    if (response.Result != ServerResponse::ServerResult::Completed)
                        state.SkipWithError("request failed");
                    benchmark::DoNotOptimize(response.Data.has_value());
                    ++answered;
                });
            } else {
                bare.push_back(std::make_unique<device::HttpRequest>(device::HttpMethod::Get, url));
                bare.back()->Send();
            }
        }
        int answerFrames = 0;
        while (answered < 50) {
            const int before = answered;
            const double begin = ThreadCpuSeconds();
            world.Step();
            if (!throughApi)
                for (auto& request : bare)
                    if (request && request->isDone()) {
                        if (request->responseCode() != 200)
                            state.SkipWithError("transfer failed");
                        benchmark::DoNotOptimize(request->text().data());
                        request.reset();
                        ++answered;
                    }
            const double spent = ThreadCpuSeconds() - begin;
            if (answered > before) {
                answerCpu += spent;
                ++answerFrames;
            }
            std::this_thread::sleep_for(kPollPause);
        }
        for (int i = 0; i < answerFrames; ++i) {
            const double begin = ThreadCpuSeconds();
            world.Step();
            idleCpu += ThreadCpuSeconds() - begin;
            std::this_thread::sleep_for(kPollPause);
        }
        answers += 50;
    }
    state.counters["answer_us"] = (answerCpu - idleCpu) * 1e6 / static_cast<double>(answers);
}

void BM_ApiAnswerFrames(benchmark::State& state) { AnswerFrames(state, true); }
BENCHMARK(BM_ApiAnswerFrames)->Iterations(40)->UseRealTime();

void BM_BareAnswerFrames(benchmark::State& state) { AnswerFrames(state, false); }
BENCHMARK(BM_BareAnswerFrames)->Iterations(40)->UseRealTime();

// What a frame costs with nothing in flight, to set against the above.
void BM_IdleFrame(benchmark::State& state) {
    ClientWorld world;
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_IdleFrame)->UseRealTime();

}  // namespace
