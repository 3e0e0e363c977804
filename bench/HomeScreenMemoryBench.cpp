// Peak resident memory of the client at its home screen, as the app starts:
// the quizclient executable as players run it (the client's own libraries
// linked into it; a shared-library build measures quizclient_static, linked
// from the same objects), on the machine of a player who signed up
// (through the app's own screens, in this process) against the local game
// server that this process keeps serving, run (headless, and in a window
// when there is a display) until its home screen has loaded and stood idle.
// The reference in the same run is the same executable exiting at once
// (--help): the same libraries loaded and relocated, nothing built, the
// floor every start pays.
//
// Counters are megabytes. peak_mb is the process's high-water mark (VmHWM)
// at the home screen; anon_mb and file_mb split what was resident there into
// the heap and other private memory, and mapped files (library code).
// MEMORY_BENCH_SMAPS=<folder> keeps the client's /proc smaps at home there
// (smaps.headless, smaps.window), to see which mappings hold what.
#include <benchmark/benchmark.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HomeScreenRoad.h"
#include "Scene.h"
#include "engine/Debug.h"
#include "localserver/GameServer.h"
#include "localserver/SeedData.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "toolkit/DesktopWindow.h"

namespace {

namespace fs = std::filesystem;

// The screen manager's line once the home screen is the current one.
constexpr const char* kHomeShown = "UI Manager :: Current screen set to: HomeScreen";

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A "Name:   123 kB" line of /proc/<pid>/status, in megabytes.
double StatusMegabytes(const std::string& status, const std::string& name) {
    const std::size_t at = status.find(name + ":");
    if (at == std::string::npos)
        return 0;
    return std::stod(status.substr(at + name.size() + 1)) / 1024.0;
}

// The local server, and a machine on which a player has signed up: the
// client's data and key folders as the app left them when it quit.
class SignedUpMachine {
public:
    SignedUpMachine() { server.Start(); }

    bool Prepare() {
        testsupport::TestWorld world;
        engine::Debug::SetConsoleOutput(false);
        benchroad::ConnectAppTo(server);
        BuildScene(world.world());
        testsupport::ScriptedPlayer player(world);
        player.WatchScene();
        if (!benchroad::ReachHomeAsNewPlayer(player, world, "memory.bench@example.com"))
            return false;
        // The app quits, saving what it has to.
        world.Restart();
        const fs::path kept = world.dataPath();
        fs::create_directories(dataFolder());
        for (const fs::directory_entry& entry : fs::directory_iterator(kept)) {
            if (entry.path().filename() != "keys")
                fs::copy(entry.path(), dataFolder() / entry.path().filename(),
                         fs::copy_options::recursive);
        }
        const fs::path keys = fs::path(home.path()) / "config" / "quizclient" / "keys";
        fs::create_directories(keys.parent_path());
        fs::copy(kept / "keys", keys, fs::copy_options::recursive);
        fs::permissions(keys, fs::perms::owner_all);
        fs::remove(logFile());
        return true;
    }

    fs::path dataFolder() const { return fs::path(home.path()) / "data" / "quizclient"; }
    fs::path logFile() const { return dataFolder() / "quizclient.log"; }
    fs::path console() const { return fs::path(home.path()) / "console.txt"; }

    // The client on this machine as a player starts it (the desktop's own
    // audio and settings), in a window on the display or headless.
    std::unique_ptr<testsupport::ChildProcess> StartClient(bool window) {
        std::vector<std::string> unset = {"WAYLAND_DISPLAY"};
        std::vector<std::string> args = {"--seconds", "0"};
        if (!window) {
            unset.push_back("DISPLAY");
            args.push_back("--headless");
        }
        const std::vector<std::string> environment = testsupport::EnvironmentWith(
            {{"HOME", home.path()},
             {"XDG_DATA_HOME", (fs::path(home.path()) / "data").string()},
             {"XDG_CONFIG_HOME", (fs::path(home.path()) / "config").string()},
             {"CLIENT_API_URL", server.baseUrl()},
             {"CLIENT_CA_BUNDLE", localserver::GameServer::caFile()}},
            unset);
        return std::make_unique<testsupport::ChildProcess>(QUIZCLIENT_PROGRAM, args, environment,
                                                           console().string());
    }

    // Waits until the client's log holds the text; false after maxRealSeconds.
    bool WaitForLog(const std::string& text, double maxRealSeconds) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
        while (ReadAll(logFile()).find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Waits until the server has had no request for a whole quiet period:
    // the home screen's answers and pictures are in.
    void WaitForServerQuiet(double quietSeconds, double maxRealSeconds) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
        std::size_t seen = server.log().Count();
        auto lastChange = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::size_t now = server.log().Count();
            if (now != seen) {
                seen = now;
                lastChange = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - lastChange >
                       std::chrono::duration<double>(quietSeconds)) {
                return;
            }
        }
    }

    testsupport::TempFolder home;
    testsupport::TempFolder serverFolder;
    localserver::GameServer server{
        localserver::SeedData::Load(localserver::SeedData::DefaultFolder()),
        localserver::ServerSettings{.dataFolder = serverFolder.path()}};
};

// The reference: the executable with its libraries loaded, exiting in main.
void BM_BareClientProcess(benchmark::State& state) {
    testsupport::TempFolder folder;
    double peak = 0;
    for (auto _ : state) {
        testsupport::ChildProcess bare(QUIZCLIENT_PROGRAM, {"--help"},
                                       testsupport::EnvironmentWith({}),
                                       folder.path() + "/console.txt");
        if (!bare.WaitForExit(60) || bare.exitCode() != 0) {
            state.SkipWithError("quizclient --help did not run");
            return;
        }
        peak = static_cast<double>(bare.peakResidentKilobytes()) / 1024.0;
    }
    state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_BareClientProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument 0: headless; 1: in a window (run under a display, e.g. xvfb-run;
// skipped without one).
void BM_HomeScreenClientProcess(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && !toolkit::DesktopWindow::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    SignedUpMachine machine;
    if (!machine.Prepare()) {
        state.SkipWithError("the sign-up through the screens stopped");
        return;
    }
    std::string status;
    for (auto _ : state) {
        auto client = machine.StartClient(window);
        if (!client->started() || !machine.WaitForLog(kHomeShown, 120)) {
            state.SkipWithError(("the client did not reach its home screen: " +
                                 ReadAll(machine.console()))
                                    .c_str());
            return;
        }
        machine.WaitForServerQuiet(2, 60);
        status = ReadAll("/proc/" + std::to_string(client->pid()) + "/status");
        if (const char* keep = std::getenv("MEMORY_BENCH_SMAPS"))
            std::ofstream(fs::path(keep) / (window ? "smaps.window" : "smaps.headless"))
                << ReadAll("/proc/" + std::to_string(client->pid()) + "/smaps");
        client->Signal(SIGTERM);
        client->WaitForExit(60);
    }
    state.counters["peak_mb"] = StatusMegabytes(status, "VmHWM");
    state.counters["anon_mb"] = StatusMegabytes(status, "RssAnon");
    state.counters["file_mb"] = StatusMegabytes(status, "RssFile");
}
BENCHMARK(BM_HomeScreenClientProcess)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
