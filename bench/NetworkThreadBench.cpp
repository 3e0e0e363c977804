// The network off the frame loop.
//
// Main-thread CPU per 1 KB HTTPS request against a bare libcurl multi loop
// doing the same transfer over the same kind of keep-alive connection, the two
// interleaved in one benchmark so that both see the same machine: the bare
// loop's thread does all of the transfer's work, the client's main thread only
// hands the request over and takes the answer. CPU time is the benchmark
// thread's own (the loopback server and the client's network thread are other
// threads).
//
// The frames of the assembled app on its home screen while 50 requests are
// issued in one of them to a server the client has no connection to yet (each
// needs its own TLS handshake: that server closes connections after
// answering), against the idle home-screen frames measured the same way in the
// same run.
//
// A hand-over to a thread that sleeps costs the waking thread one wake-up:
// measured beside the client, it is the floor of the client's share.
//
// The servers run in a process of their own (this program, started again
// with kServeSwitch): their handshakes, threads and memory returned to the
// system are not charged to the frames measured here.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "HomeScreenRoad.h"
#include "Scene.h"
#include "device/HttpClient.h"
#include "device/HttpRequest.h"
#include "engine/Debug.h"
#include "localserver/GameServer.h"
#include "localserver/HttpsServer.h"
#include "localserver/LoopbackCertificate.h"
#include "localserver/SeedData.h"
#include "support/ScriptedPlayer.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

// What a frame loop leaves between two frames (a real one leaves 16 ms).
constexpr auto kFramePause = std::chrono::microseconds(50);

const std::string& Kilobyte() {
    static const std::string body = "{\"padding\": \"" + std::string(1024 - 15, 'x') + "\"}";
    return body;
}

// 50 GETs at once on one multi handle, each on a connection of its own.
bool BareFiftyAtOnce(const std::string& url, const std::string& caFile);

// The bench's servers, in this program started again as a process of its
// own. It reads one command a line and answers each with one line:
//   kb keep | kb close   a new server of GET /kb (connections kept alive, or
//                        closed after each answer): its base URL
//   game                 a new local game server: its base URL
//   stop <url>           stops that server: "stopped"
//   fifty <url>          50 new connections at once to it: "ok" or "failed"
// It starts by saying the CA file every server's certificate comes from, and
// ends when its input does.
constexpr std::string_view kServeSwitch = "--serve-for-bench";

int ServeForBench(const std::string& folder) {
    engine::Debug::SetConsoleOutput(false);
    localserver::LoopbackCertificate::KeepAuthorityIn(folder);
    std::cout << localserver::HttpsServer::caFile() << std::endl;
    std::map<std::string, std::unique_ptr<localserver::HttpsServer>> kilobyteServers;
    std::map<std::string, std::unique_ptr<localserver::GameServer>> gameServers;
    int worlds = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        std::string argument;
        words >> command >> argument;
        if (command == "kb") {
            auto server = std::make_unique<localserver::HttpsServer>(argument == "keep");
            server->router().Add("GET", "/kb", [](const localserver::ReceivedRequest&) {
                return localserver::ServerAnswer::Json(200, Kilobyte());
            });
            server->Start();
            const std::string url = server->baseUrl();
            kilobyteServers[url] = std::move(server);
            std::cout << url << std::endl;
        } else if (command == "game") {
            auto server = std::make_unique<localserver::GameServer>(
                localserver::SeedData::Load(localserver::SeedData::DefaultFolder()),
                localserver::ServerSettings{.dataFolder =
                                                folder + "/world" + std::to_string(++worlds)});
            server->Start();
            const std::string url = server->baseUrl();
            gameServers[url] = std::move(server);
            std::cout << url << std::endl;
        } else if (command == "stop") {
            kilobyteServers.erase(argument);
            gameServers.erase(argument);
            std::cout << "stopped" << std::endl;
        } else if (command == "fifty") {
            std::cout << (BareFiftyAtOnce(argument + "/kb", localserver::HttpsServer::caFile())
                              ? "ok"
                              : "failed")
                      << std::endl;
        } else {
            std::cout << "unknown" << std::endl;
        }
    }
    return 0;
}

// The parent's side: the server process, started with the first use and
// ended with the program.
class ServerProcess {
public:
    static ServerProcess& Shared() {
        static ServerProcess process;
        return process;
    }

    const std::string& caFile() const { return caFile_; }

    // A line sent, its one-line answer.
    std::string Ask(const std::string& command) {
        const std::string line = command + "\n";
        if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return {};
        return ReadLine();
    }

    std::string NewKilobyteServer(bool keepAlive) {
        return Ask(keepAlive ? "kb keep" : "kb close");
    }
    void Stop(const std::string& url) { Ask("stop " + url); }

    ~ServerProcess() {
        close(toChild_);
        close(fromChild_);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

private:
    ServerProcess() {
        int commands[2];
        int answers[2];
        if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, answers[1], STDOUT_FILENO);
        std::string program = "/proc/self/exe";
        std::string serve(kServeSwitch);
        std::string folder = folder_.path();
        char* arguments[] = {program.data(), serve.data(), folder.data(), nullptr};
        posix_spawn(&child_, program.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(commands[0]);
        close(answers[1]);
        toChild_ = commands[1];
        fromChild_ = answers[0];
        caFile_ = ReadLine();
    }

    std::string ReadLine() {
        std::string line;
        char c = 0;
        while (read(fromChild_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    testsupport::TempFolder folder_;
    pid_t child_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string caFile_;
};

// A kilobyte server of the server process while this lives.
class KilobyteServer {
public:
    explicit KilobyteServer(bool keepAlive)
        : url_(ServerProcess::Shared().NewKilobyteServer(keepAlive)) {}
    ~KilobyteServer() { ServerProcess::Shared().Stop(url_); }
    KilobyteServer(const KilobyteServer&) = delete;
    KilobyteServer& operator=(const KilobyteServer&) = delete;

    const std::string& baseUrl() const { return url_; }

private:
    std::string url_;
};

const KilobyteServer& SharedServer() {
    static KilobyteServer* server = new KilobyteServer(/*keepAlive=*/true);
    return *server;
}

const std::string& CaFile() {
    return ServerProcess::Shared().caFile();
}

// A system call (the thread's clock is the kernel's): a measurement reads it
// around a batch, not around each small step.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A GET of the kilobyte with the options the client sets, collected into body.
CURL* NewKilobyteGet(const std::string& url, const std::string& caFile, std::string* body) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, body);
    return easy;
}

// The reference: one thread, one multi handle, the same options the client
// sets, waiting in curl_multi_poll.
class BareCurlLoop {
public:
    BareCurlLoop() : url_(SharedServer().baseUrl() + "/kb") {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~BareCurlLoop() { curl_multi_cleanup(multi_); }
    BareCurlLoop(const BareCurlLoop&) = delete;
    BareCurlLoop& operator=(const BareCurlLoop&) = delete;

    // One 1 KB GET to its end; false when it failed.
    bool Transfer() {
        std::string body;
        CURL* easy = NewKilobyteGet(url_, CaFile(), &body);
        curl_multi_add_handle(multi_, easy);
        int running = 1;
        while (running > 0) {
            curl_multi_perform(multi_, &running);
            if (running > 0)
                curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        return status == 200 && body.size() == Kilobyte().size();
    }

private:
    std::string url_;
    CURLM* multi_ = nullptr;
};

bool BareFiftyAtOnce(const std::string& url, const std::string& caFile) {
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    std::vector<std::string> bodies(50);
    for (std::string& body : bodies) {
        CURL* easy = NewKilobyteGet(url, caFile, &body);
        curl_multi_add_handle(multi, easy);
        handles.push_back(easy);
    }
    int running = 1;
    while (running > 0) {
        curl_multi_perform(multi, &running);
        if (running > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    bool ok = true;
    for (CURL* easy : handles) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        ok = ok && status == 200;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
    return ok;
}

void BM_BareCurlMultiLoop(benchmark::State& state) {
    BareCurlLoop loop;
    for (auto _ : state)
        if (!loop.Transfer())
            state.SkipWithError("transfer failed");
}
BENCHMARK(BM_BareCurlMultiLoop)->UseRealTime();

// A frame's own CPU and its wall time (which also counts being descheduled:
// the server's handshakes run on this machine too).
struct FrameCost {
    double cpu = 0;
    double wall = 0;
};

template <typename Work>
FrameCost Measure(Work&& work) {
    const double cpu = ThreadCpuSeconds();
    const double wall = WallSeconds();
    work();
    return {ThreadCpuSeconds() - cpu, WallSeconds() - wall};
}

// Per iteration, the same number of transfers two ways: a batch of the bare
// loop between two reads of the thread's clock; then the client, request by
// request, as a frame loop runs it: the request made and sent, frames stepped
// with the frame loop's pause between them until it is answered, the request
// read and let go. Only the client's own steps are timed, each between two
// reads of the clock, never the pauses. Then as many frames again without a
// request, timed the same way, and two empty pairs of clock reads after the
// same pause: the client's share of a request is what its steps cost beyond
// those (the frame loop pays its frames and its clock reads with or without
// requests).
void BM_RequestMainThreadVsBareLoop(benchmark::State& state) {
    constexpr int kBatch = 50;
    BareCurlLoop bare;
    testsupport::TestWorld test;
    device::HttpClient::SetCaBundle(CaFile());
    const std::string url = SharedServer().baseUrl() + "/kb";
    double bareCpu = 0;
    double sendCpu = 0;
    double requestFramesCpu = 0;
    double releaseCpu = 0;
    double framesCpu = 0;
    double readsCpu = 0;
    int64_t frames = 0;
    auto step = [&test] {
        test.clock().Advance(1e-5);
        test.world().Step();
    };
    for (auto _ : state) {
        const double begin = ThreadCpuSeconds();
        for (int i = 0; i < kBatch; ++i)
            if (!bare.Transfer())
                state.SkipWithError("bare transfer failed");
        bareCpu += ThreadCpuSeconds() - begin;

        for (int i = 0; i < kBatch; ++i) {
            std::unique_ptr<device::HttpRequest> request;
            sendCpu += Measure([&] {
                             request = std::make_unique<device::HttpRequest>(
                                 device::HttpMethod::Get, url);
                             request->Send();
                         }).cpu;
            int requestFrames = 0;
            while (!request->isDone()) {
                std::this_thread::sleep_for(kFramePause);
                requestFramesCpu += Measure(step).cpu;
                ++requestFrames;
            }
            releaseCpu += Measure([&] {
                             if (request->responseCode() != 200 ||
                                 request->text().size() != Kilobyte().size())
                                 state.SkipWithError("transfer failed");
                             request.reset();
                         }).cpu;
            for (int frame = 0; frame < requestFrames; ++frame) {
                std::this_thread::sleep_for(kFramePause);
                framesCpu += Measure(step).cpu;
            }
            for (int pair = 0; pair < 2; ++pair) {
                std::this_thread::sleep_for(kFramePause);
                readsCpu += Measure([] {}).cpu;
            }
            frames += requestFrames;
        }
    }
    const double requests = static_cast<double>(state.iterations()) * kBatch;
    const double bareUs = bareCpu * 1e6 / requests;
    const double readUs = readsCpu * 1e6 / requests / 2;
    const double clientUs =
        (sendCpu + requestFramesCpu + releaseCpu - framesCpu - readsCpu) * 1e6 / requests;
    state.counters["bare_loop_cpu_us"] = bareUs;
    state.counters["client_cpu_us"] = clientUs;
    state.counters["client_vs_bare"] = clientUs / bareUs;
    state.counters["frames_per_request"] = static_cast<double>(frames) / requests;
    // Where the share goes: making and sending the request (the wake-up of
    // the network thread included), what the frames it was in flight cost
    // beyond frames without it (taking the answer), reading the answer and
    // letting the request go; and a pair of clock reads, taken off each.
    state.counters["send_us"] = sendCpu * 1e6 / requests - readUs;
    state.counters["in_flight_frames_us"] = (requestFramesCpu - framesCpu) * 1e6 / requests;
    state.counters["release_us"] = releaseCpu * 1e6 / requests - readUs;
    state.counters["clock_read_pair_us"] = readUs;
}
BENCHMARK(BM_RequestMainThreadVsBareLoop)->Iterations(60)->Unit(benchmark::kMillisecond);

// The floor of any hand-over to a thread that sleeps between transfers: the
// waking thread's CPU for one wake-up of a thread asleep in curl_multi_poll (a
// system call, and on a virtual machine an interrupt sent to another core),
// with the same pause between wake-ups as between frames. Two clock reads
// stand around each wake-up; what two reads with nothing between them cost,
// measured the same way after the same pause, is taken off.
template <typename Wake, typename Sleep>
void MeasureWakeUps(benchmark::State& state, Wake wake, Sleep sleep) {
    std::atomic<int> wakeUps{0};
    std::atomic<bool> stop{false};
    std::thread sleeper([&] {
        while (!stop.load()) {
            sleep();
            wakeUps.fetch_add(1);
        }
    });
    double wakingCpu = 0;
    double readsCpu = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(kFramePause);
        double begin = ThreadCpuSeconds();
        readsCpu += ThreadCpuSeconds() - begin;
        std::this_thread::sleep_for(kFramePause);
        const int before = wakeUps.load();
        begin = ThreadCpuSeconds();
        wake();
        wakingCpu += ThreadCpuSeconds() - begin;
        while (wakeUps.load() == before)
            std::this_thread::yield();
    }
    state.counters["wake_cpu_us"] =
        (wakingCpu - readsCpu) * 1e6 / static_cast<double>(state.iterations());
    state.counters["clock_reads_us"] = readsCpu * 1e6 / static_cast<double>(state.iterations());
    stop.store(true);
    wake();
    sleeper.join();
}

// A thread asleep in curl_multi_poll woken by curl_multi_wakeup, as the
// network thread is.
void MeasureMultiPollWakeUps(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    MeasureWakeUps(
        state, [multi] { curl_multi_wakeup(multi); },
        [multi] { curl_multi_poll(multi, nullptr, 0, 1000, nullptr); });
    curl_multi_cleanup(multi);
}

void BM_WakeThreadAsleepInMultiPoll(benchmark::State& state) { MeasureMultiPollWakeUps(state); }
BENCHMARK(BM_WakeThreadAsleepInMultiPoll)->Iterations(5000);

// The same poll woken through an eventfd of its own among the poll's extra
// descriptors: a counter's write in place of the write to libcurl's wake-up
// socket.
void BM_WakeThreadAsleepInMultiPollByEventFd(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    const int wakeUp = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    MeasureWakeUps(
        state,
        [wakeUp] {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(wakeUp, &one, sizeof one);
        },
        [multi, wakeUp] {
            curl_waitfd extra{wakeUp, CURL_WAIT_POLLIN, 0};
            curl_multi_poll(multi, &extra, 1, 1000, nullptr);
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeUp, &count, sizeof count);
        });
    close(wakeUp);
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_WakeThreadAsleepInMultiPollByEventFd)->Iterations(5000);

// The same with the sleeper on a futex: the kernel's wake-up alone, without
// the write to libcurl's wake-up socket and the poll's return through it.
void BM_WakeThreadAsleepOnFutex(benchmark::State& state) {
    std::atomic<uint32_t> word{0};
    MeasureWakeUps(
        state,
        [&word] {
            word.store(1, std::memory_order_release);
            syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
        },
        [&word] {
            while (word.exchange(0, std::memory_order_acquire) == 0)
                syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
        });
}
BENCHMARK(BM_WakeThreadAsleepOnFutex)->Iterations(5000);

// Both threads held to the core the waking thread runs on: the wake-up needs
// no interrupt sent to another core.
void BM_WakeThreadAsleepInMultiPollOnSameCore(benchmark::State& state) {
    cpu_set_t before;
    pthread_getaffinity_np(pthread_self(), sizeof before, &before);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    MeasureMultiPollWakeUps(state);
    pthread_setaffinity_np(pthread_self(), sizeof before, &before);
}
BENCHMARK(BM_WakeThreadAsleepInMultiPollOnSameCore)->Iterations(5000);


// The assembled app on its home screen, as a new player reaches it, with its
// game server in the server process.
struct AppAtHome {
    std::string serverUrl = ServerProcess::Shared().Ask("game");
    testsupport::TestWorld test;
    std::unique_ptr<testsupport::ScriptedPlayer> player;

    bool Reach() {
        engine::Debug::SetConsoleOutput(false);
        benchroad::ConnectAppTo(serverUrl, CaFile());
        BuildScene(test.world());
        player = std::make_unique<testsupport::ScriptedPlayer>(test);
        player->WatchScene();
        return benchroad::ReachHomeAsNewPlayer(*player, test, "network@example.com");
    }
};

// The longest of the home-screen frames stepped while 50 new connections are
// made at once to a new server by a bare libcurl loop: `inProcess`, on a
// thread of this process (as the client's network thread makes them), else
// in the server process (what the machine's load alone does to a frame that
// issues nothing).
double LongestFrameWhileFiftyElsewhere(testsupport::TestWorld& test, bool inProcess) {
    KilobyteServer server(/*keepAlive=*/false);
    std::atomic<bool> done{false};
    std::thread elsewhere([&] {
        if (inProcess)
            BareFiftyAtOnce(server.baseUrl() + "/kb", CaFile());
        else
            ServerProcess::Shared().Ask("fifty " + server.baseUrl());
        done.store(true);
    });
    double longest = 0;
    while (!done.load()) {
        std::this_thread::sleep_for(kFramePause);
        longest = std::max(longest, Measure([&] { test.RunFrames(1, 0); }).cpu);
    }
    elsewhere.join();
    return longest;
}

// Each iteration: idle home-screen frames; the same frames while a bare loop
// makes 50 new connections in the server process, and again on a thread of
// this process; then a server the client has never
// connected to, 50 requests issued within one frame and frames stepped until
// all are answered. The time reported is the longest of those frames' CPU
// (the issuing frame included); the counters compare it, and the issuing
// frame, with the idle frames' mean, give the sends' own share of the issuing
// frame, and the wall times apart.
void BM_HomeFrameWith50NewRequests(benchmark::State& state) {
    constexpr int kIdleFrames = 200;
    AppAtHome app;
    if (!app.Reach()) {
        state.SkipWithError("the road to the home screen stopped");
        return;
    }
    testsupport::TestWorld& test = app.test;
    double idleCpu = 0;
    double idleWallLongest = 0;
    double idleLongestCpu = 0;
    double otherProcessLongest = 0;
    double elsewhereLongest = 0;
    double sendsCpu = 0;
    double issuingCpu = 0;
    double issuingWallLongest = 0;
    double longestCpu = 0;
    double laterWallLongest = 0;
    int64_t laterFrames = 0;
    for (auto _ : state) {
        double iterationIdleLongest = 0;
        for (int i = 0; i < kIdleFrames; ++i) {
            std::this_thread::sleep_for(kFramePause);
            const FrameCost idle = Measure([&] { test.RunFrames(1); });
            idleCpu += idle.cpu;
            idleWallLongest = std::max(idleWallLongest, idle.wall);
            iterationIdleLongest = std::max(iterationIdleLongest, idle.cpu);
        }
        idleLongestCpu += iterationIdleLongest;
        otherProcessLongest += LongestFrameWhileFiftyElsewhere(test, /*inProcess=*/false);
        elsewhereLongest += LongestFrameWhileFiftyElsewhere(test, /*inProcess=*/true);

        auto server = std::make_unique<KilobyteServer>(/*keepAlive=*/false);
        const std::string url = server->baseUrl() + "/kb";
        std::vector<std::unique_ptr<device::HttpRequest>> requests;
        requests.reserve(50);
        std::this_thread::sleep_for(kFramePause);
        const FrameCost issuing = Measure([&] {
            test.clock().Advance(testsupport::TestWorld::kFrame);
            sendsCpu += Measure([&] {
                            for (int i = 0; i < 50; ++i) {
                                requests.push_back(std::make_unique<device::HttpRequest>(
                                    device::HttpMethod::Get, url));
                                requests.back()->Send();
                            }
                        }).cpu;
            test.world().Step();
        });
        double iterationLongest = issuing.cpu;
        auto answered = [&] {
            return std::all_of(requests.begin(), requests.end(),
                               [](const auto& r) { return r->isDone(); });
        };
        while (!answered()) {
            std::this_thread::sleep_for(kFramePause);
            // The clock stands still: no time-out fires while the machine is slow.
            const FrameCost later = Measure([&] { test.RunFrames(1, 0); });
            iterationLongest = std::max(iterationLongest, later.cpu);
            ++laterFrames;
            laterWallLongest = std::max(laterWallLongest, later.wall);
        }
        for (const auto& r : requests)
            if (r->responseCode() != 200)
                state.SkipWithError("transfer failed");
        state.SetIterationTime(iterationLongest);
        issuingCpu += issuing.cpu;
        issuingWallLongest = std::max(issuingWallLongest, issuing.wall);
        longestCpu += iterationLongest;
        requests.clear();
        server.reset();
    }
    const auto iterations = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const double idleUs = idleCpu * 1e6 / (iterations * kIdleFrames);
    const double longestUs = longestCpu * 1e6 / iterations;
    state.counters["idle_frame_cpu_us"] = idleUs;
    state.counters["idle_longest_cpu_us"] = idleLongestCpu * 1e6 / iterations;
    state.counters["frames_until_answered"] = static_cast<double>(laterFrames) / iterations;
    state.counters["other_process_longest_cpu_us"] = otherProcessLongest * 1e6 / iterations;
    state.counters["elsewhere_longest_cpu_us"] = elsewhereLongest * 1e6 / iterations;
    state.counters["sends_cpu_us"] = sendsCpu * 1e6 / iterations;
    state.counters["issuing_frame_cpu_us"] = issuingCpu * 1e6 / iterations;
    state.counters["issuing_vs_idle"] = issuingCpu * 1e6 / iterations / idleUs;
    state.counters["longest_frame_cpu_us"] = longestUs;
    state.counters["longest_vs_idle"] = longestUs / idleUs;
    // Against frames that issue nothing: the longest of the idle ones, and the
    // longest while another process makes the 50 connections (what the
    // machine alone does to the longest frame).
    state.counters["idle_longest_vs_idle"] = idleLongestCpu * 1e6 / iterations / idleUs;
    state.counters["longest_vs_other_process"] = longestCpu / otherProcessLongest;
    // The worst wall times seen: idle, issuing and later frames apart.
    state.counters["idle_wall_max_us"] = idleWallLongest * 1e6;
    state.counters["issuing_wall_max_us"] = issuingWallLongest * 1e6;
    state.counters["later_wall_max_us"] = laterWallLongest * 1e6;
}
BENCHMARK(BM_HomeFrameWith50NewRequests)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The server process is this program started again with kServeSwitch.
int main(int argc, char** argv) {
    if (argc == 3 && argv[1] == kServeSwitch)
        return ServeForBench(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
