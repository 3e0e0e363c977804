// What bringing a window up to date costs for the boxes an idle home screen
// changes at every frame (its character and a pulsing tile): the 720 x 1280
// frame scaled into a 648 x 1152 window (the screen fitted to a display of
// the frame's own height), at each step width of the sampling. The
// reference in the same run is the same boxes into a window of the frame's
// size, where every window pixel is one frame pixel converted: the floor of
// what a window's pixels cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Texture.h"
#include "toolkit/PixelSpans.h"
#include "toolkit/WindowPicture.h"

namespace {

using toolkit::PixelBox;
using toolkit::PixelSpans;
using toolkit::WindowPicture;

constexpr int kFrameWidth = 720, kFrameHeight = 1280;
// The frame boxes an idle home frame draws again: the character and the tile.
const PixelBox kIdleBoxes[] = {{131, 620, 229, 801}, {352, 407, 534, 589}};

engine::Texture NoiseFrame() {
    engine::Texture frame(kFrameWidth, kFrameHeight);
    std::mt19937 random(3);
    auto* words = reinterpret_cast<std::uint32_t*>(frame.data());
    for (std::size_t i = 0; i < frame.pitch() / 4 * kFrameHeight; ++i)
        words[i] = random() | 0xFF000000u;
    return frame;
}

void DrawIdleBoxes(benchmark::State& state, int windowWidth, int windowHeight,
                   PixelSpans::Width width) {
    PixelSpans::set_width(width);
    const engine::Texture frame = NoiseFrame();
    WindowPicture picture;
    picture.Fit(kFrameWidth, kFrameHeight, windowWidth, windowHeight);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(windowWidth) * windowHeight);
    WindowPicture::Pixels window{reinterpret_cast<std::uint8_t*>(words.data()),
                                 windowWidth * 4,
                                 windowWidth,
                                 windowHeight,
                                 0x00FF0000,
                                 0x0000FF00,
                                 0x000000FF,
                                 0};
    std::vector<PixelBox> boxes;
    long long area = 0;
    for (const PixelBox& box : kIdleBoxes) {
        boxes.push_back(picture.WindowBoxOf(box));
        area += boxes.back().Area();
    }
    for (auto _ : state) {
        for (const PixelBox& box : boxes)
            picture.Draw(frame, box, window);
        benchmark::DoNotOptimize(words.data());
        benchmark::ClobberMemory();
    }
    state.counters["window_pixels"] = static_cast<double>(area);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        static_cast<double>(area), benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
    PixelSpans::set_width(PixelSpans::widest());
}

void BM_IdleBoxesOneToOne(benchmark::State& state) {
    DrawIdleBoxes(state, kFrameWidth, kFrameHeight, PixelSpans::widest());
}
BENCHMARK(BM_IdleBoxesOneToOne)->Unit(benchmark::kMicrosecond);

void BM_IdleBoxesScaledFour(benchmark::State& state) {
    DrawIdleBoxes(state, 648, 1152, PixelSpans::Width::Four);
}
BENCHMARK(BM_IdleBoxesScaledFour)->Unit(benchmark::kMicrosecond);

void BM_IdleBoxesScaledEight(benchmark::State& state) {
    DrawIdleBoxes(state, 648, 1152, PixelSpans::Width::Eight);
}
BENCHMARK(BM_IdleBoxesScaledEight)->Unit(benchmark::kMicrosecond);


}  // namespace
