// Text through fonts of which a face keeps only so many sizes open: labels
// drawn while they scale (a popup growing in asks for a new pixel size every
// frame) and new labels of a screen's few sizes measured for its layout. The
// reference in the same run keeps every size open (a limit of 1,000).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "toolkit/FontLibrary.h"

namespace {

using toolkit::FontLibrary;

const std::vector<std::string> kLabels = {"Play now", "Your turn", "Coins 1,250", "Daily challenge",
                                          "Tournament", "Invite your friends"};
constexpr std::size_t kEveryFont = 1000;

std::size_t LimitOf(const benchmark::State& state) {
    return state.range(0) == 0 ? FontLibrary::kMaxOpenSizesPerFace : kEveryFont;
}

// A popup's labels grown in from 16 to 50 pixels, a size a frame, from closed
// fonts: what the first show of a scaling popup asks of the fonts.
void BM_ScalingLabelsFirstShow(benchmark::State& state) {
    testsupport::TestWorld world;
    FontLibrary::set_maxOpenSizesPerFace(LimitOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        FontLibrary::CloseAll();
        state.ResumeTiming();
        for (int size = 16; size <= 50; ++size)
            for (const std::string& label : kLabels)
                benchmark::DoNotOptimize(FontLibrary::RenderRun(FontLibrary::Face::Regular, size, label));
    }
    state.counters["open_fonts"] = static_cast<double>(FontLibrary::OpenFontCount());
    FontLibrary::CloseAll();
    FontLibrary::set_maxOpenSizesPerFace(FontLibrary::kMaxOpenSizesPerFace);
}
BENCHMARK(BM_ScalingLabelsFirstShow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// New labels measured at a screen's sizes in turn (five, or eight: more than
// a face keeps open), fonts open from before: a layout of texts not seen yet.
void BM_NewLabelsAtTheSizesOfAScreen(benchmark::State& state) {
    testsupport::TestWorld world;
    FontLibrary::set_maxOpenSizesPerFace(LimitOf(state));
    FontLibrary::CloseAll();
    const std::vector<int> sizes = state.range(1) == 5 ? std::vector<int>{20, 24, 30, 36, 48}
                                                       : std::vector<int>{18, 20, 24, 28, 30, 36, 44, 48};
    long serial = 0;
    for (auto _ : state)
        for (const int size : sizes)
            benchmark::DoNotOptimize(FontLibrary::MeasureWidth(
                FontLibrary::Face::Regular, size, "Opponent " + std::to_string(++serial)));
    state.counters["open_fonts"] = static_cast<double>(FontLibrary::OpenFontCount());
    FontLibrary::CloseAll();
    FontLibrary::set_maxOpenSizesPerFace(FontLibrary::kMaxOpenSizesPerFace);
}
BENCHMARK(BM_NewLabelsAtTheSizesOfAScreen)
    ->Args({0, 5})->Args({1, 5})->Args({0, 8})->Args({1, 8})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
