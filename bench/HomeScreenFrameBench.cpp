// What an idle frame costs on the home screen of the assembled app: a player
// signed up through the screens against the local game server, the first-game
// popup put off, nothing moving. Headless (no pixels are needed), and with
// the window open (run under a display, e.g. xvfb-run; skipped without one).
// The reference in the same run is a frame of a world holding nothing, the
// floor of what a frame can cost.
//
// Memory is reported as counters of the headless run: the process's peak
// resident size (which includes the in-process game server and the benchmark
// library), the resident size and heap in use just before the scene is built,
// and both again at the home screen, so the client's own share shows apart.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>

#include "HomeScreenRoad.h"
#include "Scene.h"
#include "engine/Debug.h"
#include "localserver/GameServer.h"
#include "localserver/SeedData.h"
#include "support/ScriptedPlayer.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "toolkit/DesktopWindow.h"
#include "toolkit/ScreenRepainter.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double HeapInUseMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The app on its home screen, as a new player reaches it.
struct HomeScreenApp {
    testsupport::TempFolder serverFolder;
    localserver::GameServer server{
        localserver::SeedData::Load(localserver::SeedData::DefaultFolder()),
        localserver::ServerSettings{.dataFolder = serverFolder.path()}};
    testsupport::TestWorld world;
    std::unique_ptr<testsupport::ScriptedPlayer> player;
    double residentBeforeScene = 0;
    double heapBeforeScene = 0;

    HomeScreenApp() {
        engine::Debug::SetConsoleOutput(false);
        server.Start();
        benchroad::ConnectAppTo(server);
        residentBeforeScene = ResidentMegabytes();
        heapBeforeScene = HeapInUseMegabytes();
        BuildScene(world.world());
        player = std::make_unique<testsupport::ScriptedPlayer>(world);
        player->WatchScene();
    }

    bool ReachHome() { return benchroad::ReachHomeAsNewPlayer(*player, world, "bench@example.com"); }
};

void RunIdleFrames(benchmark::State& state, testsupport::TestWorld& world) {
    for (auto _ : state)
        world.RunFrames(1);
}

void BM_EmptyWorldFrame(benchmark::State& state) {
    testsupport::TestWorld world;
    engine::Debug::SetConsoleOutput(false);
    RunIdleFrames(state, world);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleHomeFrameHeadless(benchmark::State& state) {
    HomeScreenApp app;
    if (!app.ReachHome()) {
        state.SkipWithError("the road to the home screen stopped");
        return;
    }
    state.counters["rss_before_scene_mb"] = app.residentBeforeScene;
    state.counters["heap_before_scene_mb"] = app.heapBeforeScene;
    state.counters["rss_at_home_mb"] = ResidentMegabytes();
    state.counters["heap_at_home_mb"] = HeapInUseMegabytes();
    RunIdleFrames(state, app.world);
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}
BENCHMARK(BM_IdleHomeFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_IdleHomeFrameWindow(benchmark::State& state) {
    if (!toolkit::DesktopWindow::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    HomeScreenApp app;
    auto window = toolkit::DesktopWindow::OpenIfDisplay(app.world.world());
    if (!window) {
        state.SkipWithError("no window opened");
        return;
    }
    if (!app.ReachHome()) {
        state.SkipWithError("the road to the home screen stopped");
        return;
    }
    RunIdleFrames(state, app.world);
}
BENCHMARK(BM_IdleHomeFrameWindow)->Unit(benchmark::kMicrosecond);
// The same frames counting the CPU of every thread of the process: work a
// display library hands to threads of its own (a software GL's rasterisers)
// is the window's cost too.
BENCHMARK(BM_IdleHomeFrameWindow)
    ->Name("BM_IdleHomeFrameWindowAllThreads")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// The drawing alone of idle home frames into a screen-sized frame, as the
// window does it: only the changed boxes, against the whole frame each time
// (the reference, what the window did before).
void RepaintIdleFrames(benchmark::State& state, bool whole) {
    HomeScreenApp app;
    if (!app.ReachHome()) {
        state.SkipWithError("the road to the home screen stopped");
        return;
    }
    toolkit::ScreenRepainter repainter;
    engine::Texture frame;
    repainter.Repaint(frame);
    long long frames = 0, area = 0;
    for (auto _ : state) {
        app.world.RunFrames(1);
        if (whole)
            repainter.Invalidate();
        for (const toolkit::PixelBox& box : repainter.Repaint(frame))
            area += box.Area();
        ++frames;
    }
    state.counters["drawn_share"] =
        static_cast<double>(area) /
        (static_cast<double>(frames) * frame.width() * frame.height());
}

void BM_IdleHomeRepaintChangedBoxes(benchmark::State& state) {
    RepaintIdleFrames(state, false);
}
BENCHMARK(BM_IdleHomeRepaintChangedBoxes)->Unit(benchmark::kMicrosecond);

void BM_IdleHomeRepaintWhole(benchmark::State& state) {
    RepaintIdleFrames(state, true);
}
BENCHMARK(BM_IdleHomeRepaintWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
