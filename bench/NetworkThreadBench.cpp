// The network off the frame loop.
//
// Main-thread CPU per 1 KB HTTPS request against a bare libcurl multi loop
// doing the same transfer over the same kind of keep-alive connection in the
// same run: the bare loop's thread does all of the transfer's work, the
// client's main thread only hands the request over and takes the answer.
// CPU time is the benchmark thread's own (the loopback server and the
// client's network thread are other threads).
//
// The longest frame while 50 requests are issued in one frame to a server the
// client has no connection to yet (each needs its own TLS handshake: that
// server closes connections after answering), against an idle frame measured
// the same way.
//
// A hand-over to a thread that sleeps costs the waking thread one wake-up:
// measured beside the client, it is the floor of the client's share.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/HttpClient.h"
#include "device/HttpRequest.h"
#include "localserver/HttpsServer.h"
#include "support/TestWorld.h"

namespace {

constexpr auto kFramePause = std::chrono::microseconds(50);

const std::string& Kilobyte() {
    static const std::string body = "{\"padding\": \"" + std::string(1024 - 15, 'x') + "\"}";
    return body;
}

std::unique_ptr<localserver::HttpsServer> NewServer(bool keepAlive) {
    auto server = std::make_unique<localserver::HttpsServer>(keepAlive);
    server->router().Add("GET", "/kb", [](const localserver::ReceivedRequest&) {
        return localserver::ServerAnswer::Json(200, Kilobyte());
    });
    server->Start();
    return server;
}

localserver::HttpsServer& SharedServer() {
    static localserver::HttpsServer* server = NewServer(/*keepAlive=*/true).release();
    return *server;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The reference: one thread, one multi handle, the same options the client
// sets, waiting in curl_multi_poll.
void BM_BareCurlMultiLoop(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    const std::string url = SharedServer().baseUrl() + "/kb";
    const std::string& ca = localserver::HttpsServer::caFile();
    for (auto _ : state) {
        std::string body;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_multi_add_handle(multi, easy);
        int running = 1;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        if (status != 200 || body.size() != Kilobyte().size())
            state.SkipWithError("transfer failed");
    }
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_BareCurlMultiLoop)->UseRealTime();

// The floor of any hand-over to a thread that sleeps between transfers: the
// waking thread's CPU for one curl_multi_wakeup of a thread asleep in
// curl_multi_poll (a system call, and on a virtual machine an interrupt sent
// to another core), with the same pause between wake-ups as between frames.
void BM_WakeThreadAsleepInMultiPoll(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    std::atomic<int> wakeUps{0};
    std::atomic<bool> stop{false};
    std::thread sleeper([&] {
        while (!stop.load()) {
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            wakeUps.fetch_add(1);
        }
    });
    for (auto _ : state) {
        std::this_thread::sleep_for(kFramePause);
        const int before = wakeUps.load();
        const double begin = ThreadCpuSeconds();
        curl_multi_wakeup(multi);
        state.SetIterationTime(ThreadCpuSeconds() - begin);
        while (wakeUps.load() == before)
            std::this_thread::yield();
    }
    stop.store(true);
    curl_multi_wakeup(multi);
    sleeper.join();
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_WakeThreadAsleepInMultiPoll)->UseManualTime()->Iterations(5000);

// The client: a request sent from the frame, frames stepped (with a short
// pause between them, as a frame loop waits for its next frame) until it is
// answered. The time reported is the main thread's CPU outside those pauses
// (building and sending the request, the frames that take it back): the
// pause stands for the frame loop's wait for its next frame, which it pays
// with or without requests. The CPU column includes the pauses.
//
// After each request as many frames again run without one, measured the same
// way: `frame_loop_us` is what those frames (and the clock reads that measure
// them) cost per request, `request_net_us` what the request added to them.
void BM_ClientRequestMainThread(benchmark::State& state) {
    testsupport::TestWorld test;
    device::HttpClient::SetCaBundle(localserver::HttpsServer::caFile());
    const std::string url = SharedServer().baseUrl() + "/kb";
    int64_t frames = 0;
    double loopCpu = 0;
    double requestCpu = 0;
    for (auto _ : state) {
        const int64_t framesBefore = frames;
        double cpu = 0;
        double begin = ThreadCpuSeconds();
        {
            device::HttpRequest request(device::HttpMethod::Get, url);
            request.Send();
            while (!request.isDone()) {
                cpu += ThreadCpuSeconds() - begin;
                std::this_thread::sleep_for(kFramePause);
                begin = ThreadCpuSeconds();
                test.clock().Advance(1e-5);
                test.world().Step();
                ++frames;
            }
            if (request.responseCode() != 200 || request.text().size() != Kilobyte().size())
                state.SkipWithError("transfer failed");
        }
        cpu += ThreadCpuSeconds() - begin;
        state.SetIterationTime(cpu);
        requestCpu += cpu;
        state.PauseTiming();
        begin = ThreadCpuSeconds();
        for (int64_t frame = framesBefore; frame < frames; ++frame) {
            loopCpu += ThreadCpuSeconds() - begin;
            std::this_thread::sleep_for(kFramePause);
            begin = ThreadCpuSeconds();
            test.clock().Advance(1e-5);
            test.world().Step();
        }
        loopCpu += ThreadCpuSeconds() - begin;
        state.ResumeTiming();
    }
    const auto requests = static_cast<double>(state.iterations());
    state.counters["frames_per_request"] = static_cast<double>(frames) / requests;
    state.counters["frame_loop_us"] = loopCpu * 1e6 / requests;
    state.counters["request_net_us"] = (requestCpu - loopCpu) * 1e6 / requests;
}
BENCHMARK(BM_ClientRequestMainThread)->UseManualTime()->Iterations(5000);

double StepSeconds(testsupport::TestWorld& test) {
    test.clock().Advance(1.0 / 60);
    const auto begin = std::chrono::steady_clock::now();
    test.world().Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// An idle frame's own time (the pause between frames not counted).
void BM_IdleFrame(benchmark::State& state) {
    testsupport::TestWorld test;
    double longest = 0;
    for (auto _ : state) {
        const double seconds = StepSeconds(test);
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
        std::this_thread::sleep_for(kFramePause);
    }
    // A frame's wall time includes being descheduled: the longest idle frame
    // is what the longest busy frame compares with on a loaded machine.
    state.counters["longest_us"] = longest * 1e6;
}
BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(5000);

// Each iteration: a server the client has never connected to, 50 requests
// issued within one frame, frames stepped until all are answered. The time
// reported is the longest of those frames, the issuing frame included.
void BM_LongestFrameWith50NewRequests(benchmark::State& state) {
    testsupport::TestWorld test;
    device::HttpClient::SetCaBundle(localserver::HttpsServer::caFile());
    double issuingMax = 0;
    double laterMax = 0;
    double issuingCpu = 0;
    for (auto _ : state) {
        auto server = NewServer(/*keepAlive=*/false);
        const std::string url = server->baseUrl() + "/kb";
        std::vector<std::unique_ptr<device::HttpRequest>> requests;
        test.clock().Advance(1.0 / 60);
        const double cpuBegin = ThreadCpuSeconds();
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) {
            requests.push_back(std::make_unique<device::HttpRequest>(device::HttpMethod::Get, url));
            requests.back()->Send();
        }
        test.world().Step();
        const double issuing =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        issuingCpu += ThreadCpuSeconds() - cpuBegin;
        double later = 0;
        auto answered = [&] {
            return std::all_of(requests.begin(), requests.end(),
                               [](const auto& r) { return r->isDone(); });
        };
        while (!answered()) {
            std::this_thread::sleep_for(kFramePause);
            later = std::max(later, StepSeconds(test));
        }
        for (const auto& r : requests)
            if (r->responseCode() != 200)
                state.SkipWithError("transfer failed");
        state.SetIterationTime(std::max(issuing, later));
        issuingMax = std::max(issuingMax, issuing);
        laterMax = std::max(laterMax, later);
        requests.clear();
        server.reset();
    }
    // The worst issuing frame (50 sends) and the worst frame after it, apart.
    state.counters["issuing_frame_us"] = issuingMax * 1e6;
    state.counters["later_frame_us"] = laterMax * 1e6;
    // The issuing frame's own CPU, on average: its wall time less being
    // descheduled (the server's 50 handshakes run on this machine too).
    state.counters["issuing_cpu_us"] =
        issuingCpu * 1e6 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_LongestFrameWith50NewRequests)->UseManualTime()->Iterations(20);

}  // namespace
