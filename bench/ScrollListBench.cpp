// Per-frame cost of scrolling a recyclable list of 10,000 rows: one frame of
// the world with the list moved by a steady drag, rows recycled as they pass.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"

namespace {

using toolkit::RectTransform;

// Keeps the row's Image so that an update needs no component lookup. CollectViews reads root, so
// root must be set first, and the Image must sit on the row's root object, where
// CreateViewsHolder's template puts it.
struct BenchRow : toolkit::ViewsHolder {
    toolkit::Image* background = nullptr;
    void CollectViews() override { background = root->GetComponent<toolkit::Image>(); }
};

class BenchList : public toolkit::ScrollAdapter<BenchRow> {
public:
    toolkit::SimpleDataHolder<int> Data{this};

protected:
    std::unique_ptr<BenchRow> CreateViewsHolder(int itemIndex) override {
        auto holder = std::make_unique<BenchRow>();
        toolkit::RowTemplate row = [](engine::GameObject* parent) {
            RectTransform* rect = RectTransform::Create("Row", parent);
            rect->gameObject()->AddComponent<toolkit::Image>();
            RectTransform::Create("Label", rect->gameObject());
            return rect->gameObject();
        };
        holder->Init(row, content()->gameObject(), itemIndex);
        return holder;
    }
    // The remainder is taken on the int before the division, so a value of 7 gives shade 0.7.
    // ScrollFrame fills the list with zeros, so its rows are all painted black.
    void UpdateViewsHolder(BenchRow& holder) override {
        const float shade = static_cast<float>(Data[holder.itemIndex] % 10) / 10;
        holder.background->set_color({shade, shade, shade, 1});
    }
};

void ScrollFrame(benchmark::State& state, bool measuredRows, bool scrolling = true) {
    testsupport::TestWorld world;
    RectTransform* canvas = RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<toolkit::Canvas>();
    RectTransform* viewport = RectTransform::Create("List", canvas->gameObject());
    viewport->set_sizeDelta({720, 1280});
    auto* list = viewport->gameObject()->AddComponent<BenchList>();
    // The row size, prefetch and measuring mode are set before Init, and the items are added after
    // it.
    list->params.defaultItemSize = 120;
    list->params.prefetchedItems = 2;
    list->params.itemSizesFromRows = measuredRows;
    list->Init();
    list->Data.ResetItems(std::vector<int>(10000, 0));
    double step = 23;  // about 1,400 units a second at 60 frames a second
    if (!scrolling)
        step = 0;  // the frame around the list, for comparison
    const double end = list->contentSize() - list->viewportSize();
    for (auto _ : state) {
        // Back and forth between the ends.
        const double next = list->scrollOffset() + step;
        // The turn is decided before the move: at offset 10 with step -23, next is -13, so the
        // step becomes 23 and this frame already drags the other way.
        if (next > end || next < 0)
            step = -step;
        // The idle run makes no Drag call at all, so its time is that of the world's frame with
        // the list at rest.
        if (step != 0)
            list->Drag({0, static_cast<float>(step)});
        world.RunFrames(1);
    }
    // Counts holders created, not data rows. A 1280 viewport over 120-unit rows shows about 11 at
    // once, so a count far above that means rows are being built rather than recycled.
    state.counters["rows"] = static_cast<double>(list->createdHoldersCount());
}

void BM_ScrollFixedRows(benchmark::State& state) {
    ScrollFrame(state, false);
}
void BM_ScrollMeasuredRows(benchmark::State& state) {
    ScrollFrame(state, true);
}
void BM_IdleListFrame(benchmark::State& state) {
    ScrollFrame(state, false, false);
}

}  // namespace

BENCHMARK(BM_ScrollFixedRows);
BENCHMARK(BM_ScrollMeasuredRows);
BENCHMARK(BM_IdleListFrame);
