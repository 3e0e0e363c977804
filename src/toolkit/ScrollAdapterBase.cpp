/*
 * Shows a long list through a small set of rows that are bound to the items near the viewport.
 * Item sizes and the scroll offset are the state everything follows from: a change to either leads
 * to ComputeVisibility, which picks the index range, has BindRange supply rows for it and finally
 * places the content. Rows that leave the range are bound to other items or parked in a bin.
 * Measured rows can change sizes and so the range, which is why this runs in passes. Nothing is
 * laid out before Init has run.
 */
#include "toolkit/ScrollAdapterBase.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "toolkit/LayoutRebuilder.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Tweens.h"

namespace toolkit {

namespace {
// A measured size this close to the known one is the same size.
constexpr float kSizeTolerance = 0.01f;
// Measuring rows may move the visible range; it settles within a few passes.
constexpr int kMaxVisibilityPasses = 4;
// Passes that a bind hook cut short by adding or removing items; past this
// many the rows still unbound are left empty until the next layout.
constexpr int kMaxItemChangePasses = 16;
}  // namespace

// May be called early by hand; the later call from Start then does nothing.
void ScrollAdapterBase::Init() {
    if (initialized_)
        return;
    viewport_ = RectTransform::Of(gameObject());
    EnsureContent();
    scrollRect_ = GetComponent<ScrollRect>();
    if (scrollRect_) {
        scrollRect_->set_content(content_);
        // Passes on a flag that may have been set while there was no scroll rect to receive it.
        set_dragEnabled(dragEnabled_);
        scrollRect_->onValueChanged +=
            engine::Delegate<engine::Vector2>::Bind(this, &ScrollAdapterBase::OnScrollRectMoved);
    }
    // Set before the first layout, because ComputeVisibility returns at once while it is false.
    initialized_ = true;
    // Remembered here so that the first Update does not report the initial size as a change.
    lastViewportSize_ = viewportSize();
    offset_ = ClampOffset(offset_);
    ComputeVisibility();
    Initialized.Invoke();
}

void ScrollAdapterBase::Start() {
    Init();
}

void ScrollAdapterBase::EnsureContent() {
    if (content_ != nullptr)
        return;
    engine::GameObject* existing = gameObject()->Find("Content");
    content_ = existing != nullptr ? RectTransform::Of(existing)
                                   : RectTransform::Create("Content", gameObject());
    // The content is pinned to the edge where the list starts and stretched across the other axis.
    // With the pivot on that edge, the anchored position equals the scroll offset, as PlaceContent
    // and FollowContent assume.
    if (params.axis == Axis::Vertical) {
        content_->set_anchors({0, 1}, {1, 1});
        content_->set_pivot({0.5f, 1});
    } else {
        content_->set_anchors({0, 0}, {0, 1});
        content_->set_pivot({0, 0.5f});
    }
    PlaceContent();
}

// ---- geometry

void ScrollAdapterBase::EnsureStarts() const {
    // starts_ holds running sums with one entry more than there are items, and startsValidUpTo_ is
    // the number of leading entries that are still right. With padding 10, sizes 50 and 30 and
    // spacing 5, the entries are 10, 65 and 100. Only the stale tail is added up again.
    const std::size_t count = sizes_.size();
    if (starts_.size() != count + 1)
        starts_.resize(count + 1);
    if (startsValidUpTo_ == 0) {
        starts_[0] = params.paddingStart;
        startsValidUpTo_ = 1;
    }
    for (std::size_t i = startsValidUpTo_; i <= count; ++i)
        starts_[i] = starts_[i - 1] + sizes_[i - 1] + params.spacing;
    startsValidUpTo_ = count + 1;
}

void ScrollAdapterBase::MarkSizesChanged(int fromIndex) {
    // An item's own start does not depend on its size, so it stays valid: a change at item 2 keeps
    // entries 0 to 2, which is a count of 3. The minimum preserves an earlier change nearer the
    // front.
    startsValidUpTo_ =
        std::min(startsValidUpTo_, static_cast<std::size_t>(std::max(fromIndex, 0)) + 1);
}

double ScrollAdapterBase::ItemStart(int index) const {
    EnsureStarts();
    return starts_[static_cast<std::size_t>(index)];
}

// The index must name an existing item; it is not checked here or in ItemStart.
double ScrollAdapterBase::ItemEnd(int index) const {
    return ItemStart(index) + sizes_[static_cast<std::size_t>(index)];
}

double ScrollAdapterBase::contentSize() const {
    if (sizes_.empty())
        return params.paddingStart + params.paddingEnd;
    // Built from the last item's end and not from the extra entry of starts_, which would include
    // a spacing after the last item.
    return ItemEnd(itemsCount() - 1) + params.paddingEnd;
}

double ScrollAdapterBase::viewportSize() const {
    if (viewport_ == nullptr)
        return 0;
    const engine::Rect r = viewport_->rect();
    return params.axis == Axis::Vertical ? r.height : r.width;
}

double ScrollAdapterBase::MaxOffset() const {
    // Content shorter than the viewport gives 0, so such a list cannot scroll.
    return std::max(0.0, contentSize() - viewportSize());
}

double ScrollAdapterBase::ClampOffset(double offset) const {
    return std::clamp(offset, 0.0, MaxOffset());
}

// Binary search that relies on item ends rising with the index. An item that ends exactly at the
// position does not count, so with ends 60 and 95, position 60 gives item 1. Returns the item
// count if none ends later.
int ScrollAdapterBase::FirstItemEndingAfter(double position) const {
    int low = 0;
    int high = itemsCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (ItemEnd(mid) > position)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

int ScrollAdapterBase::LastItemStartingBefore(double position) const {
    EnsureStarts();
    const auto end = starts_.begin() + itemsCount();
    // Finds the first start at or past the position; the one before it is the answer, or -1 if
    // there is none. With starts 10 and 65, position 65 gives item 0. The extra last entry is left
    // out of the search, as no item begins there.
    const auto at = std::lower_bound(starts_.begin(), end, position);
    return static_cast<int>(at - starts_.begin()) - 1;
}

int ScrollAdapterBase::firstVisibleItemIndex() const {
    if (sizes_.empty() || viewportSize() <= 0)
        return -1;
    const int first = FirstItemEndingAfter(offset_);
    // The first can lie past the last when a small viewport sits wholly in the spacing between two
    // items; then no item is visible.
    return first <= LastItemStartingBefore(offset_ + viewportSize()) ? first : -1;
}

int ScrollAdapterBase::lastVisibleItemIndex() const {
    if (firstVisibleItemIndex() < 0)
        return -1;
    return LastItemStartingBefore(offset_ + viewportSize());
}

// ---- item count changes

void ScrollAdapterBase::ResetItems(int count, bool freezeEndEdge) {
    const int before = itemsCount();
    // Taken before sizes_ changes, since the distance belongs to the old content.
    const double fromEnd = DistanceFromEnd();
    sizes_.assign(static_cast<std::size_t>(std::max(count, 0)), params.defaultItemSize);
    // Lets a pass that is under way notice that a bind hook changed the list; the insert and
    // remove methods raise it for the same reason.
    ++countChanges_;
    MarkSizesChanged(0);
    // Every row shows other data now: each is bound again.
    for (const HolderPtr& holder : bound_)
        holder->itemIndex = -1;
    offset_ = ClampOffset(freezeEndEdge ? contentSize() - viewportSize() - fromEnd : offset_);
    ComputeVisibility(freezeEndEdge);
    ItemsRefreshed.Invoke(before, itemsCount());
}

void ScrollAdapterBase::InsertItems(int index, int count, bool freezeEndEdge) {
    if (count <= 0)
        return;
    // An index past the end appends.
    index = std::clamp(index, 0, itemsCount());
    const double fromEnd = DistanceFromEnd();
    sizes_.insert(sizes_.begin() + index, static_cast<std::size_t>(count), params.defaultItemSize);
    ++countChanges_;
    MarkSizesChanged(index);
    // Rows move along with their items and need no new binding: after inserting 2 items at index
    // 3, the row of item 5 belongs to item 7.
    for (const HolderPtr& holder : bound_)
        if (holder->itemIndex >= index)
            holder->itemIndex += count;
    // If fromEnd is 0, content grows from 1000 to 1050 and the viewport is 200, the offset becomes
    // 850, still at the end. Without freezing, the offset stays and items inserted above push the
    // view's content down.
    if (freezeEndEdge)
        offset_ = ClampOffset(contentSize() - viewportSize() - fromEnd);
    ComputeVisibility(freezeEndEdge);
    ItemsRefreshed.Invoke(itemsCount() - count, itemsCount());
}

void ScrollAdapterBase::RemoveItems(int index, int count, bool freezeEndEdge) {
    index = std::clamp(index, 0, itemsCount());
    // Cut to the items that exist from index on, so asking for too many removes the rest of the
    // list.
    count = std::clamp(count, 0, itemsCount() - index);
    if (count == 0)
        return;
    const double fromEnd = DistanceFromEnd();
    sizes_.erase(sizes_.begin() + index, sizes_.begin() + index + count);
    ++countChanges_;
    MarkSizesChanged(index);
    // Removing 2 items at index 3 unbinds the rows of items 3 and 4, and the row of item 5 becomes
    // that of item 3. Index -1 lies outside any range, so BindRange treats such rows as free.
    for (const HolderPtr& holder : bound_) {
        if (holder->itemIndex >= index + count)
            holder->itemIndex -= count;
        else if (holder->itemIndex >= index)
            holder->itemIndex = -1;  // its item is gone
    }
    offset_ = ClampOffset(freezeEndEdge ? contentSize() - viewportSize() - fromEnd : offset_);
    ComputeVisibility(freezeEndEdge);
    ItemsRefreshed.Invoke(itemsCount() + count, itemsCount());
}

// ---- scrolling

void ScrollAdapterBase::ApplyOffset(double offset, bool notify) {
    const double before = offset_;
    offset_ = ClampOffset(offset);
    ComputeVisibility();
    // Compared after the layout, so a request stopped at an edge stays silent, while a shift
    // caused by measuring rows is reported.
    if (notify && offset_ != before)
        ScrollPositionChanged.Invoke(GetNormalizedPosition());
}

void ScrollAdapterBase::SetScrollOffset(double offset) {
    ApplyOffset(offset, true);
}

void ScrollAdapterBase::ScrollBy(double delta) {
    ApplyOffset(offset_ + delta, true);
}

void ScrollAdapterBase::ScrollTo(int index, float viewportOffset, float itemPivot) {
    if (index < 0 || index >= itemsCount())
        return;
    // Brings a point of the item to a point of the viewport. For an item at 500 of size 100 with
    // pivot 0.5, the point is 550; with viewport offset 0.5 and size 200, the scroll offset is
    // 450, which centres the item.
    const double point = ItemStart(index) + itemPivot * itemSize(index);
    ApplyOffset(point - viewportOffset * viewportSize(), true);
}

TweenPtr ScrollAdapterBase::SmoothScrollTo(int index, double seconds, float viewportOffset,
                                           float itemPivot, std::function<void()> onDone) {
    // An index outside the list gives no tween, and onDone is then not called.
    if (index < 0 || index >= itemsCount())
        return nullptr;
    const double point = ItemStart(index) + itemPivot * itemSize(index);
    // Clamped up front so that the animation ends where scrolling can really stop. The target is
    // fixed here and does not follow sizes that are measured on the way.
    const double target = ClampOffset(point - viewportOffset * viewportSize());
    auto tween = Tweens::To<double>([this] { return offset_; },
                                    [this](double offset) { SetScrollOffset(offset); }, target,
                                    seconds, this);
    if (onDone)
        tween->OnComplete(std::move(onDone));
    return tween;
}

double ScrollAdapterBase::GetNormalizedPosition() const {
    const double max = MaxOffset();
    const double along = max > 0 ? offset_ / max : 0;
    // On the vertical axis 1 is the top and 0 the bottom, so offset 0 gives 1. A list that fits
    // its viewport counts as being at its start.
    return params.axis == Axis::Vertical ? 1 - along : along;
}

void ScrollAdapterBase::SetNormalizedPosition(double normalized) {
    const double along = params.axis == Axis::Vertical ? 1 - normalized : normalized;
    // Uses the content size known now; rows measured during the layout may alter the share that
    // results.
    ApplyOffset(std::clamp(along, 0.0, 1.0) * MaxOffset(), true);
}

void ScrollAdapterBase::set_dragEnabled(bool enabled) {
    dragEnabled_ = enabled;
    if (!scrollRect_)
        return;
    scrollRect_->set_vertical(enabled && params.axis == Axis::Vertical);
    scrollRect_->set_horizontal(enabled && params.axis == Axis::Horizontal);
}

void ScrollAdapterBase::FollowContent() {
    const engine::Vector2 at = content_->anchoredPosition();
    // Undoes the signs used by PlaceContent: vertical content moves up with a positive y,
    // horizontal content moves left with a negative x.
    const double offset = params.axis == Axis::Vertical ? at.y : -at.x;
    if (offset == offset_)
        return;
    // Past an edge while the scroll rect springs back: shown as it stands.
    offset_ = offset;
    ComputeVisibility();
    ScrollPositionChanged.Invoke(GetNormalizedPosition());
}

void ScrollAdapterBase::Drag(engine::Vector2 delta) {
    if (!dragEnabled_)
        return;
    // Dragging up (y grows upwards) reveals what lies below; dragging left, what lies right.
    ScrollBy(params.axis == Axis::Vertical ? delta.y : -delta.x);
}

// ---- holders

ViewsHolder* ScrollAdapterBase::GetItemViewsHolderIfVisible(int index) const {
    // Rows bound ahead as prefetched items are not in view, so they are turned away here although
    // a holder exists.
    const int first = firstVisibleItemIndex();
    if (first < 0 || index < first || index > lastVisibleItemIndex())
        return nullptr;
    for (ViewsHolder* holder : boundView_)
        if (holder->itemIndex == index)
            return holder;
    return nullptr;
}

void ScrollAdapterBase::SetPaddingStart(float padding) {
    if (params.paddingStart == padding)
        return;
    params.paddingStart = padding;
    // Every start moves, the first one included.
    startsValidUpTo_ = 0;
    if (!initialized_)
        return;
    offset_ = ClampOffset(offset_);
    PlaceContent();
    ComputeVisibility();
}

void ScrollAdapterBase::ScheduleComputeVisibilityTwinPass(bool preserveEndEdge) {
    twinPassScheduled_ = true;
    // Requests before the next LateUpdate share one pass, and a single one that asks to keep the
    // end edge decides for all.
    twinPassPreserveEndEdge_ = twinPassPreserveEndEdge_ || preserveEndEdge;
}

void ScrollAdapterBase::RequestChangeItemSize(int index, float size) {
    if (index < 0 || index >= itemsCount())
        return;
    // A negative size becomes 0, so that no item ends before it starts.
    sizes_[static_cast<std::size_t>(index)] = std::max(0.0f, size);
    MarkSizesChanged(index);
    ComputeVisibility();
}

// Repeats choosing a range and binding it until a pass neither measures a new size nor is asked
// for another. Calls from inside a bind hook land in the guard below and are served by the running
// loop.
void ScrollAdapterBase::ComputeVisibility(bool preserveEndEdge) {
    if (!initialized_)
        return;
    if (computing_) {
        // A bind hook changed the list: finish this pass, then lay out again.
        recomputeRequested_ = true;
        return;
    }
    computing_ = true;
    // Taken before any row is measured, as new sizes would change the distance that is to be kept.
    const double fromEnd = DistanceFromEnd();
    int itemChangePasses = 0;
    for (int pass = 0; pass < kMaxVisibilityPasses; ++pass) {
        recomputeRequested_ = false;
        const unsigned countChangesBefore = countChanges_;
        // This empty range stands when there are no items, no viewport or nothing in view;
        // BindRange then gives back all rows.
        int first = 0;
        int last = -1;
        const double viewport = viewportSize();
        if (!sizes_.empty() && viewport > 0) {
            const int firstVisible = FirstItemEndingAfter(offset_);
            const int lastVisible = LastItemStartingBefore(offset_ + viewport);
            if (firstVisible <= lastVisible) {
                first = std::max(0, firstVisible - params.prefetchedItems);
                last = std::min(itemsCount() - 1, lastVisible + params.prefetchedItems);
            }
        }
        const bool sizesChanged = BindRange(first, last);
        // Measured sizes changed the content's length, so the offset is either rebuilt from the
        // end or brought back within the new limits.
        if (sizesChanged && preserveEndEdge)
            offset_ = ClampOffset(contentSize() - viewportSize() - fromEnd);
        else if (sizesChanged)
            offset_ = ClampOffset(offset_);
        // A pass that a hook's item change cut short does not count as one
        // of the measuring passes.
        if (countChanges_ != countChangesBefore && ++itemChangePasses <= kMaxItemChangePasses)
            --pass;
        if (!sizesChanged && !recomputeRequested_)
            break;
    }
    // If the passes ran out, rows may be left without an item; they go before the content is
    // shown.
    DropUnboundRows();
    PlaceContent();
    computing_ = false;
}

void ScrollAdapterBase::DropUnboundRows() {
    if (std::none_of(bound_.begin(), bound_.end(),
                     [](const HolderPtr& holder) { return holder->itemIndex < 0; }))
        return;
    std::vector<HolderPtr> unbound;
    for (HolderPtr& holder : bound_)
        if (holder->itemIndex < 0)
            unbound.push_back(std::move(holder));
    // Moving the free rows out left null entries behind, which have to go before the view below is
    // rebuilt from the pointers.
    std::erase(bound_, nullptr);
    for (HolderPtr& holder : unbound)
        Recycle(std::move(holder));
    boundView_.clear();
    for (const HolderPtr& holder : bound_)
        boundView_.push_back(holder.get());
}

ScrollAdapterBase::HolderPtr ScrollAdapterBase::TakeRecyclable(std::vector<HolderPtr>& from,
                                                               int itemIndex, bool rebinding) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        // A derived list can refuse a row for an item, for example when the two need different
        // templates, and the search then goes on to the next row.
        if (!CanRecycle(**it, itemIndex))
            continue;
        HolderPtr holder = std::move(*it);
        from.erase(it);
        // A row taken from the leaving ones is still active and is told its new index. One from
        // the bin had its hook called with -1 when it was parked, so it only has to be switched on
        // again.
        if (rebinding)
            BeforeRecycleOrDisable(*holder, itemIndex);
        else
            holder->root->SetActive(true);
        return holder;
    }
    return nullptr;
}

// Rows already in the range stay bound and are only placed again. With rows 3 to 7 bound and a
// range of 5 to 9, rows 5 to 7 stay, and those of 3 and 4 are bound to 8 and 9 if CanRecycle
// agrees.
bool ScrollAdapterBase::BindRange(int first, int last) {
    std::vector<HolderPtr> kept;
    std::vector<HolderPtr> leaving;
    for (HolderPtr& holder : bound_) {
        if (holder->itemIndex >= first && holder->itemIndex <= last)
            kept.push_back(std::move(holder));
        else
            leaving.push_back(std::move(holder));
    }
    // From here until the new list is stored, bound_ is empty. Item changes made by a hook
    // therefore cannot shift these rows' indices, which is why they are all unbound after such a
    // change.
    bound_.clear();
    std::vector<HolderPtr> next;
    next.reserve(static_cast<std::size_t>(std::max(0, last - first + 1)));
    bool sizesChanged = false;
    const unsigned countChangesBefore = countChanges_;
    std::size_t keptAt = 0;
    for (int index = first; index <= last; ++index) {
        // Relies on the kept rows being in index order, so one cursor is enough to walk them
        // beside the range.
        if (keptAt < kept.size() && kept[keptAt]->itemIndex == index) {
            next.push_back(std::move(kept[keptAt++]));
            PlaceHolder(*next.back(), false);
            continue;
        }
        // Rows just leaving come first, then the bin, and a new one is made only when both have
        // none that fits.
        HolderPtr holder = TakeRecyclable(leaving, index, true);
        if (!holder)
            holder = TakeRecyclable(bin_, index, false);
        if (!holder) {
            holder = MakeHolder(index);
            if (!holder || holder->root == nullptr) {
                engine::Debug::LogError("ScrollAdapter: no row made for item " +
                                        std::to_string(index));
                // The item stays without a row and the rest of the range is still bound.
                continue;
            }
            ++createdHolders_;
            if (holder->root->parent() != content_->gameObject())
                holder->root->SetParent(content_->gameObject(), false);
        }
        // Set before binding, since the hook reads the index to know which item to show.
        holder->itemIndex = index;
        BindHolder(*holder);
        if (countChanges_ != countChangesBefore) {
            // The hook added or removed items: the rows of this pass no longer
            // line up with them (and `last` may be past the end).
            next.push_back(std::move(holder));
            break;
        }
        // Placed before it is measured, because its extent across the list comes from the anchors
        // and can decide how long its layout gets.
        PlaceHolder(*holder, true);
        if (params.itemSizesFromRows && Measure(*holder))
            sizesChanged = true;
        next.push_back(std::move(holder));
    }
    // Rows bound out of order (an insertion in the kept range) go back too.
    for (; keptAt < kept.size(); ++keptAt)
        leaving.push_back(std::move(kept[keptAt]));
    // Every row is bound again in the pass that follows the change.
    if (countChanges_ != countChangesBefore)
        for (HolderPtr& holder : next)
            holder->itemIndex = -1;
    // Given back only now, so that the loop above had the chance to use them without parking them
    // first.
    for (HolderPtr& holder : leaving)
        Recycle(std::move(holder));
    bound_ = std::move(next);
    boundView_.clear();
    for (const HolderPtr& holder : bound_)
        boundView_.push_back(holder.get());
    return sizesChanged;
}

void ScrollAdapterBase::PlaceHolder(ViewsHolder& holder, bool newlyBound) {
    RectTransform* rect = holder.rect;
    const auto start = static_cast<float>(ItemStart(holder.itemIndex));
    const float size = itemSize(holder.itemIndex);
    if (params.axis == Axis::Vertical) {
        if (newlyBound) {
            rect->set_anchors({0, 1}, {1, 1});
            rect->set_pivot({0.5f, 1});
            // When sizes come from the rows, the row keeps its own length until Measure reads it;
            // otherwise the item's known size is imposed.
            const float height = params.itemSizesFromRows ? rect->sizeDelta().y : size;
            rect->set_sizeDelta({0, height});
        } else if (!params.itemSizesFromRows && rect->sizeDelta().y != size) {
            rect->set_sizeDelta({0, size});
        }
        // Negative because y grows upwards while starts count downwards from the content's top.
        rect->set_anchoredPosition({0, -start});
    } else {
        if (newlyBound) {
            rect->set_anchors({0, 0}, {0, 1});
            rect->set_pivot({0, 0.5f});
            const float width = params.itemSizesFromRows ? rect->sizeDelta().x : size;
            rect->set_sizeDelta({width, 0});
        } else if (!params.itemSizesFromRows && rect->sizeDelta().x != size) {
            rect->set_sizeDelta({size, 0});
        }
        rect->set_anchoredPosition({start, 0});
    }
}

void ScrollAdapterBase::PlaceContent() {
    if (content_ == nullptr)
        return;
    const auto size = static_cast<float>(contentSize());
    const auto offset = static_cast<float>(offset_);
    if (params.axis == Axis::Vertical) {
        // The size is written only if it differs, while the position is written each time.
        if (content_->sizeDelta() != engine::Vector2{0, size})
            content_->set_sizeDelta({0, size});
        content_->set_anchoredPosition({0, offset});
    } else {
        if (content_->sizeDelta() != engine::Vector2{size, 0})
            content_->set_sizeDelta({size, 0});
        content_->set_anchoredPosition({-offset, 0});
    }
}

bool ScrollAdapterBase::Measure(ViewsHolder& holder) {
    // The layout has to be brought up to date first, or the rect would still show the length of
    // the item shown before.
    LayoutRebuilder::ForceRebuildLayoutImmediate(holder.root);
    const engine::Rect r = holder.rect->rect();
    const float measured = params.axis == Axis::Vertical ? r.height : r.width;
    const int index = holder.itemIndex;
    const float known = itemSize(index);
    if (std::fabs(measured - known) <= kSizeTolerance)
        return false;
    // A row above the viewport that grows would push the rows in view away:
    // the offset follows it, so that what the player looks at stays put.
    const bool aboveView = ItemEnd(index) <= offset_;
    sizes_[static_cast<std::size_t>(index)] = measured;
    MarkSizesChanged(index);
    if (aboveView)
        offset_ += measured - known;
    PlaceHolder(holder, false);
    // Rows after this one still stand at their old starts; the result tells the caller that
    // another pass must move them.
    return true;
}

void ScrollAdapterBase::Recycle(HolderPtr holder) {
    // The hook runs while the row is still active and before its index is cleared.
    BeforeRecycleOrDisable(*holder, -1);
    holder->root->SetActive(false);
    holder->itemIndex = -1;
    bin_.push_back(std::move(holder));
    // The bin gives up its oldest rows first. With a capacity of 0 or less, the row just parked is
    // destroyed at once.
    while (static_cast<int>(bin_.size()) > std::max(params.recycleBinCapacity, 0)) {
        HolderPtr oldest = std::move(bin_.front());
        bin_.erase(bin_.begin());
        DestroyHolder(std::move(oldest));
    }
}

void ScrollAdapterBase::DestroyHolder(HolderPtr holder) {
    // The hook comes first, while the row's object is still there; the holder itself is freed when
    // this method returns.
    holder->OnBeforeDestroy();
    engine::Object::Destroy(holder->root);
}

// ---- frame hooks

void ScrollAdapterBase::Update() {
    if (!initialized_)
        return;
    const double viewport = viewportSize();
    if (viewport != lastViewportSize_) {
        lastViewportSize_ = viewport;
        ViewportSizeChanged.Invoke();
        // A larger viewport lowers the limit: with content of 1000, growing from 200 to 400 brings
        // the largest offset from 800 down to 600.
        offset_ = ClampOffset(offset_);
        ComputeVisibility();
    }
}

void ScrollAdapterBase::LateUpdate() {
    if (!initialized_ || !twinPassScheduled_)
        return;
    // Both flags are cleared before the work, so a request made by a hook during this pass is kept
    // for a later one.
    twinPassScheduled_ = false;
    const bool preserveEndEdge = twinPassPreserveEndEdge_;
    twinPassPreserveEndEdge_ = false;
    const double fromEnd = DistanceFromEnd();
    bool changed = false;
    // Measure stands first in the expression so that it runs for each row; the other way round,
    // the first change would skip the rest.
    for (const HolderPtr& holder : bound_)
        changed = Measure(*holder) || changed;
    if (!changed)
        return;
    // Replaces the shifts Measure made for rows above the view, as the distance to the end is what
    // counts here.
    if (preserveEndEdge)
        offset_ = ClampOffset(contentSize() - viewportSize() - fromEnd);
    ComputeVisibility(preserveEndEdge);
}

void ScrollAdapterBase::OnDestroy() {
    if (scrollRect_)
        scrollRect_->onValueChanged -=
            engine::Delegate<engine::Vector2>::Bind(this, &ScrollAdapterBase::OnScrollRectMoved);
    // Parked rows get their last hook as well as bound ones. The rows' objects are not destroyed
    // here, unlike in DestroyHolder.
    for (const HolderPtr& holder : bound_)
        holder->OnBeforeDestroy();
    for (const HolderPtr& holder : bin_)
        holder->OnBeforeDestroy();
    bound_.clear();
    boundView_.clear();
    bin_.clear();
}

bool ScrollAdapterBase::WantsMoreItems(int prefetchCount, int capacity) const {
    const int count = itemsCount();
    // An empty list does not ask for more, so its first items have to come from elsewhere.
    if (count == 0)
        return false;
    const int last = lastVisibleItemIndex();
    const int afterLast = last >= 0 ? last + 1 : 0;
    // Counts the items below the view. With 50 items and item 45 the last visible, 4 remain; a
    // prefetch count of 10 is not met, so the target becomes 60.
    if (count - afterLast >= prefetchCount)
        return false;
    int target = count + prefetchCount;
    // A negative capacity means no limit. In that example a capacity of 55 still asks for more,
    // while one of 50 does not.
    if (capacity >= 0)
        target = std::min(target, capacity);
    return count < target;
}

}  // namespace toolkit
