/*
 * Checks a scrolling list that binds rows only for the items near its viewport and reuses those
 * rows as it moves. NumberList supplies the rows: it creates a NumberRow, fills it from Data and
 * counts how rows are handed on. The fixture builds a 400 x 500 viewport; a test sets params and
 * flags before Init, or before the first frame, which starts the list too, and then fills,
 * scrolls, drags or edits it. ExpectRowsInStep compares the bound rows with the data and with the
 * summed item sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestWorld.h"
#include "support/UiTap.h"
#include "toolkit/Canvas.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/SimpleDataHolder.h"

namespace {

using toolkit::RectTransform;

// A row that remembers what it shows.
struct NumberRow : toolkit::ViewsHolder {
    // SetNumbers makes no negative numbers, so a row that was created but not yet filled fails the
    // comparison with its item.
    int shownValue = -1;
    // Fixed when the row is created and left alone on rebinding, so it tells whether a reused row
    // went to an item of its kind.
    bool odd = false;
    int collects = 0;
    void CollectViews() override { ++collects; }
};

// A list of numbers; odd and even numbers use rows of their own kind, and a
// row's height can depend on its number.
class NumberList : public toolkit::ScrollAdapter<NumberRow> {
public:
    toolkit::SimpleDataHolder<int> Data{this};
    bool rowsOfTwoKinds = false;
    bool heightsByValue = false;
    // Both counters are fed by OnBeforeRecycleOrDisableViewsHolder: this one when the row goes
    // straight on to another item, the other when it is put away.
    int recycledForNewItem = 0;
    int disabled = 0;

    void SetNumbers(int count) {
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i)
            numbers.push_back(i);
        Data.ResetItems(numbers);
    }

protected:
    std::unique_ptr<NumberRow> CreateViewsHolder(int itemIndex) override {
        auto holder = std::make_unique<NumberRow>();
        // Only the kind is taken from the item here; the shown number is filled in by
        // UpdateViewsHolder, which runs again for each new item.
        holder->odd = Data[itemIndex] % 2 == 1;
        toolkit::RowTemplate row = [](engine::GameObject* parent) {
            return RectTransform::Create("Row", parent)->gameObject();
        };
        holder->Init(row, content()->gameObject(), itemIndex);
        return holder;
    }
    void UpdateViewsHolder(NumberRow& holder) override {
        holder.shownValue = Data[holder.itemIndex];
        // The heights are 40, 60 and 80 for numbers whose remainder by 3 is 0, 1 and 2. The
        // adapter takes them over when itemSizesFromRows is set.
        if (heightsByValue)
            holder.rect->set_sizeDelta({0, 40.0f + static_cast<float>(holder.shownValue % 3) * 20});
    }
    bool IsRecyclable(NumberRow& holder, int itemIndex) override {
        // Without two kinds, each row suits each item. With them, a row made for 7 may go on to 9
        // but not to 8.
        return !rowsOfTwoKinds || holder.odd == (Data[itemIndex] % 2 == 1);
    }
    void OnBeforeRecycleOrDisableViewsHolder(NumberRow&, int newItemIndex) override {
        // An index of 0 or more names the item that the row will show next; a negative one means
        // that no item is waiting for it.
        if (newItemIndex >= 0)
            ++recycledForNewItem;
        else
            ++disabled;
    }
};

class ScrollAdapterTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<toolkit::Canvas>();
        viewport = RectTransform::Create("List", canvas->gameObject());
        viewport->set_sizeDelta({400, 500});
        list = viewport->gameObject()->AddComponent<NumberList>();
        // Adding the component does not start the list, so a test can still change these params
        // before Init or the first frame.
        list->params.defaultItemSize = 50;
        list->params.prefetchedItems = 2;
    }

    // Every bound row shows the item of its index and stands where that item is.
    void ExpectRowsInStep() {
        // Adds up the sizes of all the items before a row, so it holds for rows of unequal height
        // too. It measures downwards from the top of the content and therefore fits vertical lists
        // only.
        for (toolkit::ViewsHolder* holder : list->boundHolders()) {
            // The cast is valid because CreateViewsHolder makes nothing but NumberRow objects.
            auto* row = static_cast<NumberRow*>(holder);
            EXPECT_EQ(row->shownValue, list->Data[row->itemIndex]);
            const float rowTop = row->rect->worldRect().yMax();
            const float contentTop = list->content()->worldRect().yMax();
            double expectedStart = 0;
            for (int i = 0; i < row->itemIndex; ++i)
                expectedStart += list->itemSize(i);
            // The tolerance leaves room for float rounding: near the end of 10000 rows of 50,
            // positions are close to 500000, where neighbouring floats are about 0.03 apart.
            EXPECT_NEAR(contentTop - rowTop, expectedStart, 0.5) << "row " << row->itemIndex;
        }
    }

    RectTransform* viewport = nullptr;
    NumberList* list = nullptr;
};

TEST_F(ScrollAdapterTest, TenThousandRowsMakeOnlyTheRowsInViewPlusThePrefetchAndRecycleThem) {
    list->Init();
    list->SetNumbers(10000);
    // 500 units of viewport hold 10 rows of 50; two more wait below.
    EXPECT_EQ(list->createdHoldersCount(), 12);
    EXPECT_EQ(list->boundHolders().size(), 12u);
    EXPECT_EQ(list->lastVisibleItemIndex(), 9);

    // 2000 steps of 37 move the list 74000 units, which is 1480 rows of 50. Nearly every row that
    // comes into view must therefore be a reused one, hence the bound of 1400 below.
    for (int frame = 0; frame < 2000; ++frame) {
        list->ScrollBy(37);
        world.RunFrames(1);
    }
    // In view at most 11 rows (two partly), two prefetched at each side.
    EXPECT_LE(list->createdHoldersCount(), 11 + 2 * 2);
    EXPECT_GT(list->recycledForNewItem, 1400);
    EXPECT_EQ(list->firstVisibleItemIndex(), static_cast<int>(2000 * 37 / 50));
    ExpectRowsInStep();

    // In a vertical list 1 is the top and 0 the bottom. The jump skips thousands of rows and still
    // must not create more than the 15 that scrolling may need.
    list->SetNormalizedPosition(0);
    EXPECT_EQ(list->lastVisibleItemIndex(), 9999);
    EXPECT_LE(list->createdHoldersCount(), 15);
    ExpectRowsInStep();
}

TEST_F(ScrollAdapterTest, AHorizontalListRunsLeftToRight) {
    list->params.axis = toolkit::Axis::Horizontal;
    list->params.defaultItemSize = 80;
    list->Init();
    list->SetNumbers(100);
    // 400 units of width hold 5 rows of 80, and two more are prefetched after them.
    EXPECT_EQ(list->boundHolders().size(), 5u + 2u);
    // Horizontally the start is 0, the reverse of a vertical list, where 0 is the end.
    EXPECT_DOUBLE_EQ(list->GetNormalizedPosition(), 0);
    list->ScrollTo(10);
    NumberRow* row = list->GetItemViewsHolderIfVisible(10);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->rect->worldRect().x, viewport->worldRect().x, 0.01);
    // Across the scrolling direction a row fills the viewport, here its height of 500.
    EXPECT_NEAR(row->rect->worldRect().height, 500, 0.01);
    // Row 10 starts at 800; dragging 40 to the left moves the list on to 840.
    list->Drag({-40, 0});
    EXPECT_DOUBLE_EQ(list->scrollOffset(), 840);
}

TEST_F(ScrollAdapterTest, ScrollToPutsARowsEndAtTheBottomEdge) {
    list->Init();
    list->SetNumbers(300);
    // Row 120 ends at 121 * 50 = 6050, so the offset becomes 6050 - 500 = 5550 and rows 111 to 120
    // fill the view.
    list->ScrollTo(120, 1, 1);
    EXPECT_EQ(list->lastVisibleItemIndex(), 120);
    NumberRow* row = list->GetItemViewsHolderIfVisible(120);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->shownValue, 120);
    EXPECT_NEAR(row->rect->worldRect().y, viewport->worldRect().y, 0.01);
    EXPECT_EQ(list->GetItemViewsHolderIfVisible(121), nullptr);  // prefetched, not in view
    EXPECT_NEAR(list->GetNormalizedPosition(), 1 - (121 * 50.0 - 500) / (300 * 50.0 - 500), 1e-9);

    // Centring row 299 would need an offset of 14975 - 250 = 14725, but the content of 15000
    // allows no more than 14500.
    list->ScrollTo(299, 0.5f, 0.5f);  // beyond the end: held at the end
    EXPECT_DOUBLE_EQ(list->GetNormalizedPosition(), 0);
}

TEST_F(ScrollAdapterTest, RowsOfAKindAreRecycledOnlyForItemsOfTheirKind) {
    list->rowsOfTwoKinds = true;
    list->Init();
    list->SetNumbers(500);
    // The list moves 9000 units, or 180 rows, so both kinds are reused many times.
    for (int frame = 0; frame < 200; ++frame)
        list->ScrollBy(45);
    for (toolkit::ViewsHolder* holder : list->boundHolders()) {
        auto* row = static_cast<NumberRow*>(holder);
        EXPECT_EQ(row->odd, row->shownValue % 2 == 1);
        // Views are collected once for each holder; a reused row is refilled without collecting
        // again.
        EXPECT_EQ(row->collects, 1);
    }
    // In the worst case each kind needs a full set of 15 rows, since neither can stand in for the
    // other.
    EXPECT_LE(list->createdHoldersCount(), 2 * 15);
}

TEST_F(ScrollAdapterTest, RowsThatSizeThemselvesAreMeasuredAndLaidOut) {
    list->params.itemSizesFromRows = true;
    list->heightsByValue = true;
    list->Init();
    list->SetNumbers(1000);
    // A step of 31 is less than the smallest height of 40, so no row is jumped over before it has
    // been measured.
    for (int frame = 0; frame < 100; ++frame)
        list->ScrollBy(31);
    ExpectRowsInStep();
    // Rows 0, 1, 2 measure 40, 60, 80: the fourth row starts at 180.
    EXPECT_FLOAT_EQ(list->itemSize(1), 60);
    list->ScrollTo(3);
    // The measured 40 + 60 + 80 gives 180 and must be remembered after those rows have left the
    // view; the default size would give 150.
    EXPECT_DOUBLE_EQ(list->scrollOffset(), 180);
    EXPECT_EQ(list->firstVisibleItemIndex(), 3);
}

TEST_F(ScrollAdapterTest, InsertAndRemoveKeepRowsOnTheirItems) {
    list->Init();
    list->SetNumbers(100);
    std::vector<std::pair<int, int>> refreshes;
    list->ItemsRefreshed.Add([&](int before, int after) { refreshes.emplace_back(before, after); });
    // The items are now 0, 1, 5, 6 and so on, so index 2 shows 5. The insertion at the front then
    // moves 5 to index 3, and the count goes from 100 to 97 to 98.
    list->Data.RemoveItems(2, 3);
    EXPECT_EQ(list->GetItemViewsHolderIfVisible(2)->shownValue, 5);
    list->Data.InsertOne(0, -1);
    EXPECT_EQ(list->GetItemViewsHolderIfVisible(0)->shownValue, -1);
    EXPECT_EQ(list->GetItemViewsHolderIfVisible(3)->shownValue, 5);
    EXPECT_EQ(list->itemsCount(), 98);
    EXPECT_EQ(refreshes, (std::vector<std::pair<int, int>>{{100, 97}, {97, 98}}));
    ExpectRowsInStep();

    // An empty list has no last visible item, which is reported as -1. The rows it lets go may
    // stay in the recycle bin up to its capacity.
    list->Data.ResetItems({});
    EXPECT_TRUE(list->boundHolders().empty());
    EXPECT_EQ(list->lastVisibleItemIndex(), -1);
    EXPECT_LE(static_cast<int>(list->recycleBinCount()), list->params.recycleBinCapacity);
}

TEST_F(ScrollAdapterTest, ABottomHeldListKeepsItsEndEdgeWhileRowsAreAdded) {
    list->params.freezeContentEndEdgeOnCountChange = true;
    list->Init();
    list->SetNumbers(30);
    list->SetNormalizedPosition(0);
    EXPECT_EQ(list->lastVisibleItemIndex(), 29);

    // The second argument asks this one change to hold the end edge. The last call of the test
    // omits it and the view stays put, although the param is still set.
    list->Data.InsertItemsAtEnd({30, 31}, true);
    EXPECT_EQ(list->lastVisibleItemIndex(), 31);
    EXPECT_DOUBLE_EQ(list->GetNormalizedPosition(), 0);
    // Two items at the front raise each index by 2, so the item that was last at 31 is now at 33
    // and still stands at the bottom.
    list->Data.InsertItemsAtStart({-2, -1}, true);
    EXPECT_EQ(list->lastVisibleItemIndex(), 33);
    ExpectRowsInStep();

    // Without holding the edge, the rows in view stay and the new ones wait below.
    list->Data.InsertItemsAtEnd({32, 33});
    EXPECT_EQ(list->lastVisibleItemIndex(), 33);
}

TEST_F(ScrollAdapterTest, DraggingScrollsUnlessSwitchedOffAndReportsThePosition) {
    list->Init();
    list->SetNumbers(100);
    std::vector<double> positions;
    list->ScrollPositionChanged.Add([&](double p) { positions.push_back(p); });
    // Dragging up moves further down the list, so the offset grows by the same 100 units.
    list->Drag({0, 100});
    EXPECT_DOUBLE_EQ(list->scrollOffset(), 100);
    list->set_dragEnabled(false);
    list->Drag({0, 100});
    EXPECT_DOUBLE_EQ(list->scrollOffset(), 100);
    // The drag that was switched off moves nothing and reports nothing. The first one reports 1 -
    // 100 / 4500, where 4500 is the content of 5000 less the viewport of 500.
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions[0], 1 - 100.0 / 4500, 1e-9);
}

TEST_F(ScrollAdapterTest, SmoothScrollArrivesAndCallsBack) {
    list->Init();
    list->SetNumbers(100);
    bool arrived = false;
    list->SmoothScrollTo(40, 0.5, 0, 0, [&] { arrived = true; });
    // Runs a little past the 0.5 s of the scroll, so the last step and the callback are both
    // behind it.
    world.RunFor(0.6);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(list->firstVisibleItemIndex(), 40);
}

TEST_F(ScrollAdapterTest, TheListStartsWithItsObjectAndFollowsTheViewportSize) {
    list->SetNumbers(100);  // before the list has started: only counted
    EXPECT_FALSE(list->IsInitialized());
    world.RunFrames(1);
    EXPECT_TRUE(list->IsInitialized());
    EXPECT_EQ(list->boundHolders().size(), 12u);
    int viewportChanges = 0;
    list->ViewportSizeChanged.Add([&] { ++viewportChanges; });
    // Twice the height shows 1000 / 50 = 20 rows, the last at index 19. The change is reported
    // once, though two frames pass.
    viewport->set_sizeDelta({400, 1000});
    world.RunFrames(2);
    EXPECT_EQ(viewportChanges, 1);
    EXPECT_EQ(list->lastVisibleItemIndex(), 19);
    ExpectRowsInStep();
}

TEST_F(ScrollAdapterTest, DraggedThroughItsScrollRectTheListFollowsTheContent) {
    viewport->gameObject()->AddComponent<toolkit::Image>();  // catches the pointer
    auto* scrollRect = viewport->gameObject()->AddComponent<toolkit::ScrollRect>();
    // Without inertia the content stops where the pointer lets go, which gives a fixed offset to
    // compare with.
    scrollRect->set_inertia(false);
    list->SetNumbers(1000);
    world.RunFrames(1);
    const engine::Vector2 centre = testsupport::ScreenCenterOf(viewport->gameObject());
    toolkit::EventSystem::Drag(centre, {centre.x, centre.y + 300}, 10);
    world.RunFrames(1);
    EXPECT_NEAR(list->scrollOffset(), 300, 1);
    // At an offset of 300 the view runs from 300 to 800, which is rows 6 to 15.
    EXPECT_EQ(list->firstVisibleItemIndex(), 6);
    EXPECT_NE(list->GetItemViewsHolderIfVisible(15), nullptr);
    ExpectRowsInStep();

    // The switch must also stop drags that arrive through the ScrollRect, not just calls to the
    // list's own Drag.
    list->set_dragEnabled(false);
    toolkit::EventSystem::Drag(centre, {centre.x, centre.y + 300}, 10);
    world.RunFrames(1);
    EXPECT_NEAR(list->scrollOffset(), 300, 1);
}

}  // namespace

// A chat-like list that loads older items when its first row is bound, and
// drops the placeholders (negative numbers) that it finds bound.
class OlderOnFirstRowList : public NumberList {
public:
    bool loadedOlder = false;

protected:
    void UpdateViewsHolder(NumberRow& holder) override {
        // Runs first because the branches below read shownValue, which it sets for the item now
        // bound.
        NumberList::UpdateViewsHolder(holder);
        if (holder.itemIndex == 0 && !loadedOlder) {
            // Set before the insertion, so that if item 0 is bound again because of it, the older
            // items are not loaded twice.
            loadedOlder = true;
            // The new items are negative, so they count as placeholders and are removed in their
            // turn when they are bound. Nothing after this line touches the holder, whose item has
            // just moved.
            Data.InsertItemsAtStart({-3, -2, -1});
        } else if (holder.shownValue < 0) {
            Data.RemoveOne(holder.itemIndex);
        }
    }
};

TEST_F(ScrollAdapterTest, ABindHookThatChangesTheItemsLeavesEveryRowOnItsItem) {
    RectTransform* chat = RectTransform::Create("Chat", viewport->gameObject()->parent());
    chat->set_sizeDelta({400, 500});
    auto* loading = chat->gameObject()->AddComponent<OlderOnFirstRowList>();
    loading->params.defaultItemSize = 50;
    // Points the fixture's list at the new one, because ExpectRowsInStep reads it from there.
    list = loading;
    list->Init();
    list->SetNumbers(30);
    EXPECT_TRUE(loading->loadedOlder);
    ExpectRowsInStep();

    // The placeholders remove themselves as they are bound, one per pass.
    list->Data.InsertItemsAtEnd({-5, -6});
    list->ScrollTo(list->itemsCount() - 1);
    ExpectRowsInStep();
    // The two placeholders were the last items, so a last number of 0 or more shows that both are
    // gone.
    EXPECT_GE(list->Data[list->itemsCount() - 1], 0);
}
