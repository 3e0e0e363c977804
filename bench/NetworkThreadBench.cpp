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
// answering), against idle home-screen frames stepped the same way in the
// same run: medians over repetitions, so that one preemption does not decide
// the figure.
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
#include <array>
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
#include "api/ApiManager.h"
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

// The cores this program may run on, as it started.
cpu_set_t& AnyCore() {
    static cpu_set_t cores = [] {
        cpu_set_t all;
        sched_getaffinity(0, sizeof all, &all);
        return all;
    }();
    return cores;
}

// While this lives, the calling thread runs on the core it runs on now (or,
// `held` false, wherever it may).
class HeldToThisCore {
public:
    explicit HeldToThisCore(bool held) : held_(held) {
        if (!held_)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    }
    ~HeldToThisCore() {
        if (held_)
            pthread_setaffinity_np(pthread_self(), sizeof AnyCore(), &AnyCore());
    }
    HeldToThisCore(const HeldToThisCore&) = delete;
    HeldToThisCore& operator=(const HeldToThisCore&) = delete;

private:
    bool held_;
};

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
    // Of those, the first frame after each send (the one that hands it over
    // and wakes the network thread).
    double firstFramesCpu = 0;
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
                const double frameCpu = Measure(step).cpu;
                requestFramesCpu += frameCpu;
                if (requestFrames == 0)
                    firstFramesCpu += frameCpu;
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
    // The in-flight share split: the first frame after the send (the wake
    // and whatever it leaves behind) and the later ones until the answer is
    // taken (the network thread's work near the frame's core, the answer
    // filled in), each against as many frames without a request.
    const double idleFrameCpu = framesCpu / static_cast<double>(std::max<int64_t>(1, frames));
    state.counters["first_frame_us"] = (firstFramesCpu / requests - idleFrameCpu) * 1e6;
    state.counters["later_frames_us"] =
        (requestFramesCpu - firstFramesCpu - framesCpu) * 1e6 / requests + idleFrameCpu * 1e6;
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

// The middle of a list of figures (the mean of the two middle ones); 0 for none.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A frame of the scene as the frame loop steps it after its pause: the first
// of a scene moves the clock on by a frame (as the frame that issues the
// requests does); the rest leave it standing, so that no time-out on the
// world clock fires however slow the machine is while answers are awaited.
FrameCost SceneFrame(testsupport::TestWorld& test, bool first) {
    std::this_thread::sleep_for(kFramePause);
    return Measure([&] { test.RunFrames(1, first ? testsupport::TestWorld::kFrame : 0); });
}

// The longest of the home-screen frames stepped while 50 new connections are
// made at once to a new server by a bare libcurl loop: `inProcess`, on a
// thread of this process (as the client's network thread makes them), else
// in the server process (what the machine's load alone does to a frame that
// issues nothing).
double LongestFrameWhileFiftyElsewhere(testsupport::TestWorld& test, bool inProcess) {
    KilobyteServer server(/*keepAlive=*/false);
    std::atomic<bool> done{false};
    std::thread elsewhere([&] {
        // Free of the core the frames may be held to.
        pthread_setaffinity_np(pthread_self(), sizeof AnyCore(), &AnyCore());
        if (inProcess)
            BareFiftyAtOnce(server.baseUrl() + "/kb", CaFile());
        else
            ServerProcess::Shared().Ask("fifty " + server.baseUrl());
        done.store(true);
    });
    double longest = 0;
    for (bool first = true; !done.load(); first = false)
        longest = std::max(longest, SceneFrame(test, first).cpu);
    elsewhere.join();
    return longest;
}

// What one repetition of the scene measured.
struct SceneRun {
    double longest = 0;       // its longest frame, the issuing one included
    double issuing = 0;       // the frame that issued the 50 requests
    double sends = 0;         // the 50 requests made and sent, within it
    double making = 0;        // of those, the caller's making of the requests
    double sendCalls = 0;     // and the client's Send() calls (wall time, all three)
    int frames = 0;           // frames after the issuing one until all were answered
    bool longestIssuing = false;
    bool longestAnswering = false;  // the longest frame took answers in
    double wallLongest = 0;
    bool failed = false;
};

// A server the client has never connected to (it closes every connection
// after its answer, so each request needs a TLS handshake of its own); 50
// requests made and sent within one frame, as the app's API makes them
// (address, the shared headers, the bearer token of the signed-in player;
// then `timeoutSeconds`), then frames until all are answered. The API
// speaks to that server only while the 50 are made: no frame runs meanwhile.
SceneRun FiftyNewRequests(testsupport::TestWorld& test, int timeoutSeconds) {
    auto server = std::make_unique<KilobyteServer>(/*keepAlive=*/false);
    const std::string gameServer = ApiManager::API_URL();
    std::vector<std::unique_ptr<device::HttpRequest>> requests;
    requests.reserve(50);
    SceneRun run;
    std::this_thread::sleep_for(kFramePause);
    // The sends are split by the wall clock, one read between each two steps
    // (the end of a send is the start of the next request): the frame is
    // charged 51 reads of the vDSO clock beside its own work, and no system
    // call of the thread's clock.
    std::array<double, 50> madeAt{};
    std::array<double, 51> sentAt{};
    const FrameCost issuing = Measure([&] {
        test.clock().Advance(testsupport::TestWorld::kFrame);
        ApiManager::SetApiUrl(server->baseUrl());
        sentAt[0] = WallSeconds();
        for (int i = 0; i < 50; ++i) {
            requests.push_back(ApiManager::NewApiRequest(device::HttpMethod::Get, "/kb"));
            requests.back()->SetTimeout(timeoutSeconds);
            madeAt[i] = WallSeconds();
            requests.back()->Send();
            sentAt[i + 1] = WallSeconds();
        }
        ApiManager::SetApiUrl(gameServer);
        test.world().Step();
    });
    run.sends = sentAt[50] - sentAt[0];
    for (int i = 0; i < 50; ++i) {
        run.making += madeAt[i] - sentAt[i];
        run.sendCalls += sentAt[i + 1] - madeAt[i];
    }
    run.issuing = run.longest = issuing.cpu;
    run.longestIssuing = true;
    run.wallLongest = issuing.wall;
    std::size_t answered = 0;
    auto countAnswered = [&] {
        return static_cast<std::size_t>(std::count_if(
            requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); }));
    };
    while ((answered = countAnswered()) < requests.size()) {
        const FrameCost later = SceneFrame(test, /*first=*/false);
        ++run.frames;
        run.wallLongest = std::max(run.wallLongest, later.wall);
        if (later.cpu > run.longest) {
            run.longest = later.cpu;
            run.longestIssuing = false;
            run.longestAnswering = countAnswered() > answered;
        }
    }
    for (const auto& r : requests)
        run.failed = run.failed || r->responseCode() != 200;
    return run;
}

// Each iteration (a repetition of the scene): the 50-request scene; then as
// many idle home-screen frames as the scene had, stepped the same way (the
// first moving the clock on, the same pause before each); the same frames
// while a bare loop makes 50 new connections in the server process, and
// again on a thread of this process; and 200 idle frames as the app runs
// them at 60 fps, each moving the clock on.
//
// One preemption or interrupt may make any frame the longest of its
// repetition, so the figures are medians over the repetitions: of each one's
// longest frame of the scene, against the median of each one's longest of as
// many idle frames stepped the same way, and against the mean idle frame.
// The time reported per iteration is the scene's longest frame.
//
// "An idle frame" honestly compared is the longest of as many idle frames
// stepped the same way (longest_vs_idle_longest): the scene's longest is the
// worst of several hundred frames, and the worst of as many idle frames is
// itself 11-18x their mean on a shared machine (a frame after the loop's
// pause may run on another core, its caches cold). Against the mean idle
// frame (longest_vs_idle) a tail is set against an average; against the
// longest frame while another process makes the same 50 connections
// (longest_vs_other_process) the machine's own share shows.
//
// A frame after the frame loop's pause often runs on another core than the
// last one, its caches cold: with `main_on_one_core` the frames (scene and
// references alike) are held to one core, which shows the frames apart from
// the scheduler's moves; the client's network thread may still run anywhere.
void BM_HomeFrameWith50NewRequests(benchmark::State& state) {
    constexpr int kMovingIdleFrames = 200;
    const int timeoutSeconds = static_cast<int>(state.range(0));
    AppAtHome app;
    if (!app.Reach()) {
        state.SkipWithError("the road to the home screen stopped");
        return;
    }
    const HeldToThisCore held(state.range(1) != 0);
    testsupport::TestWorld& test = app.test;
    std::vector<double> longest, issuing, sends, making, sendCalls, idleFirst, idleLongest,
        otherProcess, elsewhere, frames;
    double idleCpu = 0;
    int64_t idleFrames = 0;
    double movingIdleCpu = 0;
    int longestIssuing = 0;
    int longestAnswering = 0;
    double sceneWallLongest = 0;
    double idleWallLongest = 0;
    for (auto _ : state) {
        const SceneRun run = FiftyNewRequests(test, timeoutSeconds);
        if (run.failed)
            state.SkipWithError("transfer failed");
        longest.push_back(run.longest);
        issuing.push_back(run.issuing);
        sends.push_back(run.sends);
        making.push_back(run.making);
        sendCalls.push_back(run.sendCalls);
        frames.push_back(run.frames);
        longestIssuing += run.longestIssuing ? 1 : 0;
        longestAnswering += run.longestAnswering ? 1 : 0;
        sceneWallLongest = std::max(sceneWallLongest, run.wallLongest);
        state.SetIterationTime(run.longest);

        double idleRunLongest = 0;
        for (int i = 0; i <= run.frames; ++i) {
            const FrameCost idle = SceneFrame(test, /*first=*/i == 0);
            if (i == 0)
                idleFirst.push_back(idle.cpu);
            idleCpu += idle.cpu;
            idleRunLongest = std::max(idleRunLongest, idle.cpu);
            idleWallLongest = std::max(idleWallLongest, idle.wall);
        }
        idleFrames += run.frames + 1;
        idleLongest.push_back(idleRunLongest);

        otherProcess.push_back(LongestFrameWhileFiftyElsewhere(test, /*inProcess=*/false));
        elsewhere.push_back(LongestFrameWhileFiftyElsewhere(test, /*inProcess=*/true));
        for (int i = 0; i < kMovingIdleFrames; ++i) {
            std::this_thread::sleep_for(kFramePause);
            movingIdleCpu += Measure([&] { test.RunFrames(1); }).cpu;
        }
    }
    const double repetitions = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const double idleUs = idleCpu * 1e6 / static_cast<double>(std::max<int64_t>(1, idleFrames));
    const double movingIdleUs = movingIdleCpu * 1e6 / (repetitions * kMovingIdleFrames);
    const double longestUs = Median(longest) * 1e6;
    const double idleLongestUs = Median(idleLongest) * 1e6;
    const double otherProcessUs = Median(otherProcess) * 1e6;
    // The idle frames: stepped as the scene's (the reference of the target),
    // and as the app at 60 fps runs them.
    state.counters["idle_frame_cpu_us"] = idleUs;
    state.counters["moving_idle_frame_cpu_us"] = movingIdleUs;
    // Medians over the repetitions: the scene's longest frame, the issuing
    // frame and the sends within it; the longest of as many idle frames; the
    // longest while 50 connections are made in the server process or on a
    // thread of this process.
    state.counters["longest_frame_cpu_us"] = longestUs;
    state.counters["issuing_frame_cpu_us"] = Median(issuing) * 1e6;
    state.counters["sends_us"] = Median(sends) * 1e6;
    state.counters["making_requests_us"] = Median(making) * 1e6;
    state.counters["send_calls_us"] = Median(sendCalls) * 1e6;
    // The idle sequence's first frame, which moves the clock on after frames
    // that did not, as the issuing frame does: what that frame costs without
    // the requests.
    state.counters["idle_first_frame_cpu_us"] = Median(idleFirst) * 1e6;
    state.counters["idle_longest_cpu_us"] = idleLongestUs;
    state.counters["other_process_longest_cpu_us"] = otherProcessUs;
    state.counters["elsewhere_longest_cpu_us"] = Median(elsewhere) * 1e6;
    state.counters["frames_until_answered"] = Median(frames);
    // The target's ratio, and the longest against the other references.
    state.counters["longest_vs_idle"] = longestUs / idleUs;
    state.counters["longest_vs_moving_idle"] = longestUs / movingIdleUs;
    state.counters["longest_vs_idle_longest"] = longestUs / idleLongestUs;
    state.counters["longest_vs_other_process"] = longestUs / otherProcessUs;
    state.counters["issuing_vs_idle"] = Median(issuing) * 1e6 / idleUs;
    state.counters["issuing_vs_idle_first"] = Median(issuing) / Median(idleFirst);
    state.counters["idle_longest_vs_idle"] = idleLongestUs / idleUs;
    // Which frame was the longest: the issuing one, one that took answers in
    // (shares of the repetitions; the rest took nothing in).
    state.counters["longest_is_issuing"] = longestIssuing / repetitions;
    state.counters["longest_takes_answers"] = longestAnswering / repetitions;
    // The worst wall times seen (which also count being descheduled).
    state.counters["scene_wall_max_us"] = sceneWallLongest * 1e6;
    state.counters["idle_wall_max_us"] = idleWallLongest * 1e6;
}
BENCHMARK(BM_HomeFrameWith50NewRequests)
    ->ArgNames({"timeout_s", "main_on_one_core"})
    ->Args({ApiManager::DEFAULT_TIMEOUT, 0})
    ->Args({0, 0})
    ->Args({ApiManager::DEFAULT_TIMEOUT, 1})
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The server process is this program started again with kServeSwitch.
int main(int argc, char** argv) {
    if (argc == 3 && argv[1] == kServeSwitch)
        return ServeForBench(argv[2]);
    AnyCore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
