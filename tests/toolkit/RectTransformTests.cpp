/*
 * Checks where rectangles end up on a 720 by 1280 screen whose y axis points upwards. The tests
 * set anchors, offsets, pivots or layout components and compare the resulting world rectangles
 * with sums worked out by hand. Plain geometry is read back straight after it is set, whereas
 * results that depend on layout are read after Canvas::ForceUpdateCanvases or after the world has
 * run frames. The last two tests leave geometry aside and follow how canvas groups combine down
 * the tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/UiTest.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/CanvasScaler.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/GridLayoutGroup.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/VerticalLayoutGroup.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace {

using engine::Rect;
using engine::Vector2;
using toolkit::RectTransform;

class RectTransformTest : public testsupport::UiTest {
protected:
    RectTransform* Child(const char* name, RectTransform* parent) {
        return RectTransform::Create(name, parent->gameObject());
    }
};

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
    const Rect r = canvas->worldRect();
    EXPECT_EQ(r, (Rect{0, 0, 720, 1280}));
}

// A template copy is built on its own before it is placed under a canvas: a
// canvas inside it keeps its designed size rather than the screen's.
TEST_F(RectTransformTest, ACanvasInsideADetachedTreeKeepsItsSize) {
    // Made without a parent, so the canvas added further down has a rectangle above it but no
    // canvas.
    RectTransform* cell = RectTransform::Create("Cell");
    cell->set_sizeDelta({200, 240});
    RectTransform* picture = RectTransform::Create("Picture", cell->gameObject());
    picture->set_sizeDelta({180, 180});
    picture->gameObject()->AddComponent<toolkit::Canvas>();
    world.RunFrames(1);
    EXPECT_EQ(picture->rect().width, 180);
    EXPECT_EQ(picture->rect().height, 180);
    // Joining the screen's tree must not resize the picture either, as its canvas is now nested
    // inside another.
    cell->gameObject()->SetParent(canvas->gameObject(), false);
    world.RunFrames(1);
    EXPECT_EQ(picture->rect().width, 180);
    // A canvas standing alone is still a root and covers the screen.
    RectTransform* root = RectTransform::Create("Root");
    root->gameObject()->AddComponent<toolkit::Canvas>();
    EXPECT_EQ(root->worldRect(), (Rect{0, 0, 720, 1280}));
}

// With the anchors at opposite corners the offsets are insets from the parent's edges: 10 and 30
// leave a width of 680, 20 and 40 a height of 1220. No frame runs in this test, so each rectangle
// has to follow from the present state of its parents.
TEST_F(RectTransformTest, StretchedChildFollowsAnchorsOffsetsAndPivot) {
    RectTransform* panel = Child("Panel", canvas);
    panel->set_anchors({0, 0}, {1, 1});
    panel->set_offsetMin({10, 20});
    panel->set_offsetMax({-30, -40});
    EXPECT_EQ(panel->rect().width, 720 - 40);
    EXPECT_EQ(panel->rect().height, 1280 - 60);
    EXPECT_EQ(panel->worldRect(), (Rect{10, 20, 680, 1220}));

    RectTransform* corner = Child("Corner", panel);
    corner->set_anchors({1, 1}, {1, 1});
    corner->set_pivot({1, 1});
    corner->set_sizeDelta({50, 60});
    // The panel's top-right corner is at (690, 1240). The pivot lies 5 inside it at (685, 1235),
    // and a size of 50 by 60 puts the lower left at (635, 1175).
    corner->set_anchoredPosition({-5, -5});
    EXPECT_EQ(corner->worldRect(), (Rect{690 - 55, 1240 - 65, 50, 60}));

    // The parent grows: the corner keeps its anchored position at the new corner.
    panel->set_offsetMax({0, 0});
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-5, -5}));
    EXPECT_EQ(corner->worldRect(), (Rect{720 - 55, 1280 - 65, 50, 60}));
}

TEST_F(RectTransformTest, ScaleAndRotationMoveTheWorldCorners) {
    RectTransform* box = Child("Box", canvas);
    box->set_anchors({0, 0}, {0, 0});
    box->set_sizeDelta({100, 50});
    box->set_anchoredPosition({200, 300});
    box->set_localScale({2, 2, 1});
    // The position is that of the pivot, here the middle of the box. Scaling by 2 about (200, 300)
    // gives 200 by 100, which starts at (100, 250).
    EXPECT_EQ(box->worldRect(), (Rect{100, 250, 200, 100}));
    box->set_localRotation(90);
    const auto corners = box->GetWorldCorners();
    // A quarter turn counterclockwise takes the corner's offset from the pivot from (-100, -50) to
    // (50, -100), which is (250, 200) in the world. The tolerance allows for rounding in the
    // rotation.
    EXPECT_NEAR(corners[0].x, 250, 1e-3);  // bottom-left turned to the right side
    EXPECT_NEAR(corners[0].y, 200, 1e-3);
    EXPECT_TRUE(box->ContainsWorldPoint({200, 300}));
    // This point lay inside before the turn, when the box reached from x = 100 to 300. Now it
    // reaches only from 150 to 250.
    EXPECT_FALSE(box->ContainsWorldPoint({110, 300}));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndParentEdge) {
    RectTransform* bar = Child("Bar", canvas);
    bar->set_anchors({0, 0}, {1, 0});
    bar->SetSizeWithCurrentAnchors(toolkit::Axis::Horizontal, 300);
    EXPECT_EQ(bar->rect().width, 300);
    // The size delta is the size less the distance between the anchors. They span the full 720
    // here, so a width of 300 needs -420.
    EXPECT_EQ(bar->sizeDelta().x, 300 - 720);
    bar->SetInsetAndSizeFromParentEdge(toolkit::Edge::Top, 10, 40);
    // An inset of 10 from the top edge: 1280 - 10 = 1270.
    EXPECT_EQ(bar->worldRect().yMax(), 1270);
    EXPECT_EQ(bar->worldRect().height, 40);
}

TEST_F(RectTransformTest, VerticalGroupStacksChildrenAndFitterSizesToThem) {
    RectTransform* list = Child("List", canvas);
    list->set_anchors({0, 1}, {0, 1});
    list->set_pivot({0, 1});
    list->set_sizeDelta({200, 10});
    auto* group = list->gameObject()->AddComponent<toolkit::VerticalLayoutGroup>();
    // 5 at the left and right, 10 at the top and bottom, which leaves the rows 190 of the list's
    // 200.
    group->set_padding({5, 5, 10, 10});
    group->set_spacing(4);
    group->set_childForceExpandHeight(false);
    auto* fitter = list->gameObject()->AddComponent<toolkit::ContentSizeFitter>();
    fitter->set_verticalFit(toolkit::ContentSizeFitter::FitMode::PreferredSize);
    for (float height : {30.0f, 50.0f, 20.0f}) {
        RectTransform* row = Child("Row", list);
        row->gameObject()->AddComponent<toolkit::LayoutElement>()->set_preferredHeight(height);
    }
    // An inactive child takes up no height and adds no spacing, so the sums below count three rows
    // and two gaps.
    RectTransform* hidden = Child("Hidden", list);
    hidden->gameObject()->SetActive(false);

    toolkit::Canvas::ForceUpdateCanvases();
    // The placeholder height of 10 has become 128, the sum of paddings, rows and gaps.
    EXPECT_EQ(list->rect().height, 10 + 30 + 4 + 50 + 4 + 20 + 10);
    const Rect second = list->gameObject()->GetChild(1)->GetComponent<RectTransform>()->worldRect();
    // Counted down from the top of the screen: the padding, the first row, one gap and the row's
    // own height put its lower edge at 1186.
    EXPECT_EQ(second, (Rect{5, 1280 - 10 - 30 - 4 - 50, 190, 50}));
}

// A wrapping text's height depends on the width the group gives it: a text
// new to the group (still the default width) is measured at its new width,
// so that a long message does not crowd out the title above it.
TEST_F(RectTransformTest, AVerticalGroupMeasuresWrappingTextsAtTheWidthItGivesThem) {
    RectTransform* labels = Child("Labels", canvas);
    labels->set_sizeDelta({600, 300});
    auto* group = labels->gameObject()->AddComponent<toolkit::VerticalLayoutGroup>();
    group->set_childForceExpandHeight(false);
    auto* title = Child("Title", labels)->gameObject()->AddComponent<toolkit::Text>();
    title->set_fontSize(40);
    title->set_text("Notice");
    auto* message = Child("Message", labels)->gameObject()->AddComponent<toolkit::Text>();
    message->set_fontSize(30);
    message->set_text("You can't challenge yourself!\nPlease input a correct username.");

    toolkit::Canvas::ForceUpdateCanvases();
    const float titleHeight = RectTransform::Of(title->gameObject())->rect().height;
    const float messageHeight = RectTransform::Of(message->gameObject())->rect().height;
    // Both texts are expected at the height they ask for at 600, the full width of the group,
    // which has no padding.
    EXPECT_FLOAT_EQ(titleHeight, title->GetPreferredValues(600).y);
    EXPECT_FLOAT_EQ(messageHeight, message->GetPreferredValues(600).y);
    // Together they fit into the group's 300, so neither had to give up height.
    EXPECT_LT(titleHeight + messageHeight, 300);
}

// Turns a layout group on for one frame, as lists do to lay out once.
class OneFrameLayout : public engine::Component {
public:
    // The test sets both pointers after adding the component. They must be in place before the
    // routine uses them, and the component does not own what they point to.
    toolkit::VerticalLayoutGroup* group = nullptr;
    RectTransform* row = nullptr;
    engine::Rect seenAtEndOfFrame{};
    void Start() override { StartRoutine(LayOutOnce()); }

private:
    // Switches the group on, gives up control until the end of the frame and then reads the row.
    // The rectangle is right only if the layout pass runs between those two points. It is read
    // before the group goes off again, so that it shows the layout while the group was still at
    // work.
    engine::Routine LayOutOnce() {
        group->set_enabled(true);
        co_await engine::WaitForEndOfFrame{};
        seenAtEndOfFrame = row->worldRect();
        group->set_enabled(false);
    }
};

TEST_F(RectTransformTest, LayoutRunsBeforeTheEndOfTheFrame) {
    RectTransform* list = Child("List", canvas);
    list->set_anchors({0, 0}, {1, 1});
    list->set_sizeDelta({0, 0});
    auto* group = list->gameObject()->AddComponent<toolkit::VerticalLayoutGroup>();
    // Off from the start, so the group can place the row only once the routine has turned it on.
    group->set_enabled(false);
    RectTransform* row = Child("Row", list);
    row->gameObject()->AddComponent<toolkit::LayoutElement>()->set_preferredHeight(100);
    group->set_childForceExpandHeight(false);
    auto* driver = list->gameObject()->AddComponent<OneFrameLayout>();
    driver->group = group;
    driver->row = row;
    world.RunFrames(2);
    // The row fills the list's width, and its 100 hang from the top at 1280 - 100 = 1180.
    EXPECT_EQ(driver->seenAtEndOfFrame, (Rect{0, 1180, 720, 100}));
    // Shows that the routine went on past its wait and reached its last step.
    EXPECT_FALSE(group->enabled());
}

TEST_F(RectTransformTest, ScalerFitsTheReferenceResolutionToTheScreen) {
    auto* scaler = canvas->gameObject()->AddComponent<toolkit::CanvasScaler>();
    scaler->set_referenceResolution({1080, 1920});
    toolkit::Canvas::ForceUpdateCanvases();
    // 720 / 1080 and 1280 / 1920 are the same ratio, so at this screen size it makes no difference
    // whether width or height is matched.
    EXPECT_FLOAT_EQ(canvas->gameObject()->GetComponent<toolkit::Canvas>()->scaleFactor(),
                    720.0f / 1080);
    // In its own units the canvas is as wide as the reference, while its world rectangle still
    // covers the 720 real pixels.
    EXPECT_NEAR(canvas->rect().width, 1080, 1e-3);
    EXPECT_EQ(canvas->worldRect(), (Rect{0, 0, 720, 1280}));
    engine::Screen::SetResolution(1080, 1080);
    // On a square screen the two ratios differ. Matching the height gives a scale of 1080 / 1920 =
    // 0.5625, at which the canvas is 1920 units high.
    scaler->set_matchWidthOrHeight(1);
    toolkit::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->rect().height, 1920, 1e-3);
}

TEST_F(RectTransformTest, GridFillsRowsOfFixedColumns) {
    RectTransform* grid = Child("Grid", canvas);
    grid->set_anchors({0, 1}, {0, 1});
    grid->set_pivot({0, 1});
    grid->set_sizeDelta({400, 400});
    auto* layout = grid->gameObject()->AddComponent<toolkit::GridLayoutGroup>();
    layout->set_cellSize({100, 80});
    layout->set_spacing({10, 5});
    layout->set_constraint(toolkit::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->set_constraintCount(3);
    for (int i = 0; i < 5; ++i)
        Child("Cell", grid);
    toolkit::Canvas::ForceUpdateCanvases();
    // With three columns, child 4 is in the second column of the second row: x is 100 + 10 = 110,
    // and its top is 80 + 5 = 85 below the top of the grid.
    const Rect fifth = grid->gameObject()->GetChild(4)->GetComponent<RectTransform>()->worldRect();
    EXPECT_EQ(fifth, (Rect{110, 1280 - 85 - 80, 100, 80}));
    // Two rows and the gap between them: 80 + 5 + 80.
    EXPECT_EQ(layout->LayoutPreferredSize(toolkit::Axis::Vertical), 165);
}

TEST_F(RectTransformTest, CanvasGroupsMultiplyUntilOneIgnoresParents) {
    auto* outer = canvas->gameObject()->AddComponent<toolkit::CanvasGroup>();
    RectTransform* panel = Child("Panel", canvas);
    auto* inner = panel->gameObject()->AddComponent<toolkit::CanvasGroup>();
    outer->set_alpha(0.5f);
    inner->set_alpha(0.5f);
    // 0.5 * 0.5, the panel's own group times the one on the canvas.
    EXPECT_FLOAT_EQ(toolkit::CanvasGroup::EffectiveAlpha(panel->gameObject()), 0.25f);
    outer->set_blocksRaycasts(false);
    EXPECT_FALSE(toolkit::CanvasGroup::AllowsRaycasts(panel->gameObject()));
    // Cuts the panel off from the groups above it, so both the outer alpha and the outer refusal
    // of raycasts stop counting.
    inner->set_ignoreParentGroups(true);
    EXPECT_FLOAT_EQ(toolkit::CanvasGroup::EffectiveAlpha(panel->gameObject()), 0.5f);
    EXPECT_TRUE(toolkit::CanvasGroup::AllowsRaycasts(panel->gameObject()));
}

// The groups above an object are asked for often (every graphic drawn, every
// ray) and may be remembered; whatever changes which groups those are shows
// in the next answer.
TEST_F(RectTransformTest, CanvasGroupsFollowWhatChangesAboveAnObject) {
    auto* outer = canvas->gameObject()->AddComponent<toolkit::CanvasGroup>();
    outer->set_alpha(0.5f);
    RectTransform* panel = Child("Panel", canvas);
    RectTransform* label = Child("Label", panel);
    RectTransform* side = Child("Side", canvas);
    // Filled in by the first change and used by later ones, so the entries work only in the order
    // given.
    toolkit::CanvasGroup* added = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
        // The alpha expected for the label, which has no group of its own, so the value comes from
        // its ancestors.
        float alpha;
    };
    // The canvas brings 0.5 throughout. The added group makes that 0.5 * 0.4 = 0.2, or 0.4 alone
    // while it ignores its parents, and under the side object the label has 0.5 * 0.5 = 0.25. The
    // last entry runs a frame after Destroy before the alpha is asked for.
    const std::vector<Change> changes = {
        {"a group added", [&] { added = panel->gameObject()->AddComponent<toolkit::CanvasGroup>(); added->set_alpha(0.4f); }, 0.2f},
        {"a group switched off", [&] { added->set_enabled(false); }, 0.5f},
        {"a group switched on", [&] { added->set_enabled(true); }, 0.2f},
        {"a group that ignores its parents", [&] { added->set_ignoreParentGroups(true); }, 0.4f},
        {"a group that heeds them again", [&] { added->set_ignoreParentGroups(false); }, 0.2f},
        {"a move under a fading object", [&] {
             side->gameObject()->AddComponent<toolkit::CanvasGroup>()->set_alpha(0.5f);
             label->gameObject()->SetParent(side->gameObject(), false);
         }, 0.25f},
        {"a move back", [&] { label->gameObject()->SetParent(panel->gameObject(), false); }, 0.2f},
        {"a group destroyed", [&] { engine::Object::Destroy(added); world.RunFrames(1); }, 0.5f},
    };
    // Asking before the first change gives a remembered answer the chance to exist, so that the
    // changes below have something to make stale.
    EXPECT_FLOAT_EQ(toolkit::CanvasGroup::EffectiveAlpha(label->gameObject()), 0.5f);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_FLOAT_EQ(toolkit::CanvasGroup::EffectiveAlpha(label->gameObject()), change.alpha);
    }
}

}  // namespace
