// Per-frame cost of the routine host: catchers called every frame, routines
// waiting across frames, and starting and stopping routines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/UpdateManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

// The counter gives the virtual call one observable write, so the dispatch has an effect to
// perform and little work besides.
struct Counter : IUpdateCatcher {
    long long calls = 0;
    void ReceiveUpdate() override { ++calls; }
};

struct BenchWorld {
    engine::VirtualClock* clock;
    std::unique_ptr<engine::World> world;
    BenchWorld() {
        auto c = std::make_unique<engine::VirtualClock>();
        // The raw pointer is taken before the move hands the clock to the world; it lets Frame
        // advance time and is valid only as long as that world.
        clock = c.get();
        world = std::make_unique<engine::World>(std::move(c));
        engine::Debug::SetConsoleOutput(false);
        engine::GameObject::Create("Managers")->AddComponent<UpdateManager>();
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        world->Step();
    }
};

void BM_FrameWithCatchers(benchmark::State& state) {
    BenchWorld bw;
    // Sized once and never grown, so the addresses registered below stay valid throughout the
    // timed loop.
    std::vector<Counter> catchers(static_cast<std::size_t>(state.range(0)));
    for (auto& c : catchers) UpdateManager::AddUpdateCatcher(&c);
    for (auto _ : state) bw.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithCatchers)->Arg(10)->Arg(1000)->Arg(10000);

// At 1/60 s a frame this wait needs 6e10 frames, so it stays pending for the whole run.
engine::Routine WaitLong() { co_await engine::WaitForSeconds(1e9); }
engine::Routine EveryFrame() {
    for (;;) co_await engine::NextFrame{};
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    BenchWorld bw;
    // Even indices wait on time, odd ones resume every frame: Arg(10) gives five of each.
    for (int i = 0; i < state.range(0); ++i)
        UpdateManager::PerformRoutine(i % 2 == 0 ? WaitLong() : EveryFrame());
    for (auto _ : state) bw.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10)->Arg(1000)->Arg(10000);

void BM_StartAndStopRoutine(benchmark::State& state) {
    BenchWorld bw;
    // No frame is stepped here, so only starting and cancelling are timed.
    for (auto _ : state) {
        engine::RoutineHandle h = UpdateManager::PerformRoutine(WaitLong());
        UpdateManager::CancelRoutine(h);
    }
}
BENCHMARK(BM_StartAndStopRoutine);

}  // namespace
