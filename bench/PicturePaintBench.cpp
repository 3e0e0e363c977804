// What a picture painted when first drawn adds to the frame that first shows
// it: the navigation bar's icon in a colour, a medal and a theme's rounded
// shape, each painted anew. The reference in the same run is an idle frame
// of a screen of the same size with the picture already painted: the frame
// the paint is added to.
#include <benchmark/benchmark.h>

#include "GamePictures.h"
#include "Theme.h"
#include "engine/Application.h"
#include "support/RenderCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasRenderer.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"

namespace {

// A colour of its own per run: the pictures are kept by name once made.
engine::Color NextColour() {
    static int serial = 0;
    ++serial;
    return {static_cast<float>(serial % 251) / 251.0f, static_cast<float>(serial / 251 % 251) / 251.0f,
            0.5f, 1};
}

void BM_PaintColouredIcon(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::ColouredIcon(pictures::Icon::Games, NextColour())->texture());
}
BENCHMARK(BM_PaintColouredIcon)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_PaintRoundedShape(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(theme::ColouredRoundedSprite(NextColour(), 28)->texture());
}
BENCHMARK(BM_PaintRoundedShape)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The reference: a 720x1280 screen with the icon on it, drawn whole.
void BM_WholeScreenWithTheIcon(benchmark::State& state) {
    testsupport::TestWorld world;
    engine::Screen::SetResolution(720, 1280);
    toolkit::RectTransform* canvas = toolkit::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<toolkit::Canvas>();
    auto* image = testsupport::RectAt("Icon", canvas->gameObject(), 300, 40, 52, 52)
                      ->gameObject()
                      ->AddComponent<toolkit::Image>();
    pictures::Show(image, pictures::ColouredIcon(pictures::Icon::Games, {0.2f, 0.6f, 1, 1}));
    engine::Texture frame(720, 1280, engine::Color::black());
    for (auto _ : state)
        toolkit::CanvasRenderer::PaintScreen(frame);
}
BENCHMARK(BM_WholeScreenWithTheIcon)->Unit(benchmark::kMicrosecond);

}  // namespace
