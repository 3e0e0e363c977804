#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Tween.h"
#include "toolkit/ViewsHolder.h"

namespace toolkit {

class ScrollRect;

// The editor values of a recyclable list.
struct ScrollAdapterParams {
    Axis axis = Axis::Vertical;   // vertical lists run top to bottom, horizontal ones left to right
    float defaultItemSize = 100;  // along the axis, until a row is measured
    float spacing = 0;
    float paddingStart = 0;
    float paddingEnd = 0;
    // Rows bound beyond each edge of the viewport, ready before they scroll in.
    int prefetchedItems = 1;
    // Hidden rows kept for reuse; more are destroyed.
    int recycleBinCapacity = 4;
    // Rows size themselves (a content-size fitter on the row): every bound row
    // is measured and the list re-laid-out around its size.
    bool itemSizesFromRows = false;
    // When items are added or removed, the content's end edge keeps its place
    // in the viewport (a chat that grows at the bottom).
    bool freezeContentEndEdgeOnCountChange = false;
};

// A scroll list that shows any number of items with only as many row objects
// as fit its viewport (plus the prefetched ones): rows that scroll out are
// recycled for the items that scroll in. The component sits on the viewport
// object (its rectangle is the visible area) and lays its rows out in a
// content child of its own; scrolling moves that content.
//
// A derived list makes holders (CreateViewsHolder, from a row template), binds
// them (UpdateViewsHolder) and may refuse a holder for an item of another kind
// (IsRecyclable). Item data stays with the derived list, usually in a
// SimpleDataHolder bound to it; the adapter knows only the count.
//
// With a ScrollRect on the same object, the player drags the list through it
// (with its inertia and elastic edges): the adapter hands it the content and
// follows wherever it moves it.
//
// Scrolling is an offset in canvas units from the content's start, 0 at the
// first item. The normalised position follows the scroll view's convention:
// vertically 1 at the top and 0 at the bottom, horizontally 0 at the start.
class ScrollAdapterBase : public engine::Component {
public:
    ScrollAdapterParams params;

    void Init();
    bool IsInitialized() const { return initialized_; }
    engine::Event<> Initialized;
    // Raised with the normalised position whenever the list scrolls.
    engine::Event<double> ScrollPositionChanged;
    // The viewport's size changed; raised before the rows are laid out again.
    engine::Event<> ViewportSizeChanged;
    // The item count changed (old count, new count), after the rows were bound.
    engine::Event<int, int> ItemsRefreshed;

    // The item count changed wholesale (every row is bound again), or in part.
    void ResetItems(int count, bool freezeEndEdge = false);
    void InsertItems(int index, int count, bool freezeEndEdge = false);
    void RemoveItems(int index, int count, bool freezeEndEdge = false);
    int itemsCount() const { return static_cast<int>(sizes_.size()); }

    // Scrolls so that the point at itemPivot (0 start edge, 1 end edge) of the
    // item lies at viewportOffset (0 start edge, 1 end edge) of the viewport.
    void ScrollTo(int index, float viewportOffset = 0, float itemPivot = 0);
    // The same over `seconds` (a tween on game time); onDone when it arrives.
    TweenPtr SmoothScrollTo(int index, double seconds, float viewportOffset = 0,
                            float itemPivot = 0, std::function<void()> onDone = {});
    void ScrollBy(double delta);
    double scrollOffset() const { return offset_; }
    void SetScrollOffset(double offset);
    double GetNormalizedPosition() const;
    void SetNormalizedPosition(double normalized);
    // Room before the first item (a header scrolling with the rows); the rows
    // and the content follow at once.
    void SetPaddingStart(float padding);
    bool dragEnabled() const { return dragEnabled_; }
    void set_dragEnabled(bool enabled);
    // A drag by `delta` canvas units, for lists without a scroll rect
    // (ignored while dragging is off).
    void Drag(engine::Vector2 delta);

    // The holder showing the item, when the item is at least partly in view.
    ViewsHolder* GetItemViewsHolderIfVisible(int index) const;
    // Every bound row, prefetched ones included, by item index.
    const std::vector<ViewsHolder*>& boundHolders() const { return boundView_; }
    // The last item at least partly in view, or -1.
    int lastVisibleItemIndex() const;
    // Whether a paged list should ask for more items: fewer than
    // prefetchCount of them lie beyond the last visible one and the list is
    // below its capacity (below 0: no limit). An empty list asks for nothing.
    bool WantsMoreItems(int prefetchCount, int capacity) const;
    int firstVisibleItemIndex() const;

    // Measures the bound rows again after the next layout pass (this frame's
    // end); with preserveEndEdge the content's end edge keeps its place.
    void ScheduleComputeVisibilityTwinPass(bool preserveEndEdge = false);
    // Sets an item's size along the axis and lays the list out again.
    void RequestChangeItemSize(int index, float size);
    float itemSize(int index) const { return sizes_.at(static_cast<std::size_t>(index)); }
    double contentSize() const;
    double viewportSize() const;
    RectTransform* content() const { return content_; }

    // Counts for tests and benchmarks: rows ever created and recyclings.
    int createdHoldersCount() const { return createdHolders_; }
    std::size_t recycleBinCount() const { return bin_.size(); }

protected:
    // The row hooks, typed by ScrollAdapter<THolder>.
    virtual std::unique_ptr<ViewsHolder> MakeHolder(int itemIndex) = 0;
    virtual void BindHolder(ViewsHolder& holder) = 0;
    virtual bool CanRecycle(ViewsHolder& /*holder*/, int /*itemIndex*/) { return true; }
    virtual void BeforeRecycleOrDisable(ViewsHolder& /*holder*/, int /*newItemIndex*/) {}

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    using HolderPtr = std::unique_ptr<ViewsHolder>;

    void EnsureContent();
    void EnsureStarts() const;
    double ItemStart(int index) const;
    double ItemEnd(int index) const;
    double MaxOffset() const;
    double ClampOffset(double offset) const;
    int FirstItemEndingAfter(double position) const;
    int LastItemStartingBefore(double position) const;
    // Binds exactly the rows the current offset needs, recycling the others.
    void ComputeVisibility(bool preserveEndEdge = false);
    bool BindRange(int first, int last);
    // Recycles the rows that a cut-short pass left without an item.
    void DropUnboundRows();
    HolderPtr TakeRecyclable(std::vector<HolderPtr>& from, int itemIndex, bool rebinding);
    void PlaceHolder(ViewsHolder& holder, bool newlyBound);
    void PlaceContent();
    // Reads the row's own size; true when it differs from the item's.
    bool Measure(ViewsHolder& holder);
    void Recycle(HolderPtr holder);
    void DestroyHolder(HolderPtr holder);
    void MarkSizesChanged(int fromIndex);
    void ApplyOffset(double offset, bool notify);
    // The scroll rect moved the content: take its place as the offset.
    void FollowContent();
    void OnScrollRectMoved(engine::Vector2 /*normalized*/) { FollowContent(); }
    double DistanceFromEnd() const { return contentSize() - viewportSize() - offset_; }

    RectTransform* viewport_ = nullptr;
    RectTransform* content_ = nullptr;
    engine::Ref<ScrollRect> scrollRect_;
    bool initialized_ = false;
    bool dragEnabled_ = true;
    double offset_ = 0;
    std::vector<float> sizes_;
    mutable std::vector<double> starts_;  // item starts, with one past the end
    mutable std::size_t startsValidUpTo_ = 0;
    std::vector<HolderPtr> bound_;  // ordered by item index, a contiguous range
    std::vector<ViewsHolder*> boundView_;
    std::vector<HolderPtr> bin_;
    double lastViewportSize_ = -1;
    bool twinPassScheduled_ = false;
    bool twinPassPreserveEndEdge_ = false;
    bool computing_ = false;
    bool recomputeRequested_ = false;
    // Bumped by every change of the item count, so that a pass can tell
    // that a bind hook changed the items under it.
    unsigned countChanges_ = 0;
    int createdHolders_ = 0;
};

}  // namespace toolkit
