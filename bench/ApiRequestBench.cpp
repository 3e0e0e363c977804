// Client-side CPU per API request (build, send, map, call back) against the
// bare transfer of the same answer over the same keep-alive HTTPS connection.
// CPU time is the main thread's: the loopback server runs on its own threads.
// Both loops poll the transfer the same way a frame loop does, sleeping 50 us
// between polls, so the difference is the API client's own work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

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

localserver::HttpsServer& Server() {
    static localserver::HttpsServer* server = [] {
        auto* s = new localserver::HttpsServer(/*keepAlive=*/true);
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
    }();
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
        test.clock().Advance(1e-5);
        test.world().Step();
        std::this_thread::sleep_for(kPollPause);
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

// What a frame costs with nothing in flight, to set against the above.
void BM_IdleFrame(benchmark::State& state) {
    ClientWorld world;
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_IdleFrame)->UseRealTime();

}  // namespace
