// The frame's layout pass lays out only what changed: an idle scene is left
// alone, and after any change the scene stands where a pass over everything
// would have put it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ScenePicture.h"
#include "support/UiTest.h"
#include "toolkit/Canvas.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/HorizontalLayoutGroup.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/LayoutRebuilder.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/VerticalLayoutGroup.h"

namespace {

using engine::GameObject;
using engine::Rect;
using toolkit::RectTransform;

// A fitted column of rows under the root canvas: each row a horizontal group
// of a label and a fixed-width badge, so changes travel up two groups and a
// fitter.
class LayoutPassTest : public testsupport::UiTest {
protected:
    // The list's anchors and pivot all sit at the canvas's top-left corner, so its upper edge
    // stays put while the fitter makes it taller or shorter downwards.
    void SetUp() override {
        list = RectTransform::Create("List", canvas->gameObject());
        list->set_anchors({0, 1}, {0, 1});
        list->set_pivot({0, 1});
        // With both anchors on one point the size delta is the size itself. The width of 400
        // stays, while the height of 10 is a placeholder that the vertical fit replaces.
        list->set_sizeDelta({400, 10});
        auto* group = list->gameObject()->AddComponent<toolkit::VerticalLayoutGroup>();
        group->set_spacing(4);
        group->set_childForceExpandHeight(false);
        list->gameObject()
            ->AddComponent<toolkit::ContentSizeFitter>()
            ->set_verticalFit(toolkit::ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 4; ++i)
            AddRow("Row" + std::to_string(i), "Player " + std::to_string(i));
        // Lets the new rows settle, so that each test starts from a scene at rest.
        world.RunFrames(2);
    }

    // The row comes back not yet laid out: its place and size, and the list's new height, come
    // with the next layout pass, so a caller runs frames before measuring. The group does not
    // share out spare width or height, so the badge keeps its preferred 40 by 30.
    GameObject* AddRow(const std::string& name, const std::string& caption) {
        RectTransform* row = RectTransform::Create(name, list->gameObject());
        auto* group = row->gameObject()->AddComponent<toolkit::HorizontalLayoutGroup>();
        group->set_childForceExpandWidth(false);
        group->set_childForceExpandHeight(false);
        RectTransform* label = RectTransform::Create("Label", row->gameObject());
        auto* text = label->gameObject()->AddComponent<toolkit::Text>();
        text->set_fontSize(24);
        text->set_text(caption);
        RectTransform* badge = RectTransform::Create("Badge", row->gameObject());
        auto* element = badge->gameObject()->AddComponent<toolkit::LayoutElement>();
        element->set_preferredWidth(40);
        element->set_preferredHeight(30);
        return row->gameObject();
    }

    // The index is the present place among the list's children, not the number in the name. Once
    // Row3 has moved to the top, Row(0) is Row3 and Row(2) is Row1.
    GameObject* Row(int i) const { return list->gameObject()->GetChild(static_cast<std::size_t>(i)); }

    // Every rectangle of the list, in scene order.
    std::vector<Rect> Rects() const {
        std::vector<Rect> rects;
        // Depth first, each parent ahead of its children. The lambda is held in a std::function so
        // that it can call itself. Inactive objects are not skipped, so hiding a row does not
        // change the number of rectangles.
        std::function<void(GameObject*)> collect = [&](GameObject* go) {
            if (auto* rt = go->GetComponent<RectTransform>())
                rects.push_back(rt->worldRect());
            for (std::size_t i = 0; i < go->childCount(); ++i)
                collect(go->GetChild(i));
        };
        collect(list->gameObject());
        return rects;
    }

    RectTransform* list = nullptr;
};

TEST_F(LayoutPassTest, AnIdleSceneIsNeitherLaidOutNorChanged) {
    // Read after SetUp has brought the scene to rest, so that a newer version could come only from
    // the idle frames.
    const std::uint64_t picture = engine::ScenePicture::version();
    world.RunFrames(3);
    EXPECT_FALSE(canvas->gameObject()->layoutPending());
    EXPECT_EQ(engine::ScenePicture::version(), picture) << "nothing moved, so the picture stands";
}

// The changes build on one another, each starting from the scene the one before it left. The
// rectangles that the frame's own pass arrives at are kept, and a rebuild from the canvas down
// must then give exactly the same ones.
TEST_F(LayoutPassTest, AfterAChangeTheSceneStandsWhereAWholePassPutsIt) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        // False when layout undoes it (a row under a group keeps its place).
        bool shows = true;
    };
    // Row(i) is looked up when a change is applied, not when this table is built, so the order of
    // the entries matters. Showing a row again relies on the hidden one still being child 1, and
    // the row moved by hand is Row3, which an earlier entry brought to the top.
    const std::vector<Change> changes = {
        {"a longer text", [&] {
             Row(1)->Find("Label")->GetComponent<toolkit::Text>()->set_text(
                 "A much longer player name\nover two lines");
         }},
        {"a bigger font", [&] { Row(2)->Find("Label")->GetComponent<toolkit::Text>()->set_fontSize(40); }},
        {"a taller badge", [&] {
             Row(0)->Find("Badge")->GetComponent<toolkit::LayoutElement>()->set_preferredHeight(90);
         }},
        {"a row hidden", [&] { Row(1)->SetActive(false); }},
        {"the row shown again", [&] { Row(1)->SetActive(true); }},
        {"a row added", [&] { AddRow("Added", "New player"); }},
        {"a row moved to the top", [&] { Row(3)->SetSiblingIndex(0); }},
        {"a row destroyed", [&] { engine::Object::Destroy(Row(2)); }},
        {"a row moved by hand", [&] {
             Row(0)->GetComponent<RectTransform>()->set_anchoredPosition({300, -500});
         },
         false},
        {"the list resized", [&] { list->set_sizeDelta({250, 10}); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Taken afresh for each change, so the comparison shows the effect of this change alone.
        const std::vector<Rect> before = Rects();
        change.apply();
        // What layout moves is laid out again in the next frame, as the
        // pass over everything did: a few frames bring the scene to rest.
        world.RunFrames(3);
        EXPECT_FALSE(canvas->gameObject()->layoutPending()) << "the scene is at rest";
        const std::vector<Rect> settled = Rects();
        if (change.shows)
            EXPECT_NE(settled, before) << "the change shows";
        else
            EXPECT_EQ(settled, before) << "layout puts it back";
        toolkit::LayoutRebuilder::Rebuild(canvas->gameObject());
        EXPECT_EQ(Rects(), settled) << "a whole pass finds everything in place";
    }
}

TEST_F(LayoutPassTest, CanvasesMadeLaterAreLaidOutAndDestroyedOnesDropped) {
    RectTransform* second = RectTransform::Create("Second");
    second->gameObject()->AddComponent<toolkit::Canvas>();
    RectTransform* column = RectTransform::Create("Column", second->gameObject());
    column->set_anchors({0, 0}, {1, 1});
    column->set_sizeDelta({0, 0});
    column->gameObject()->AddComponent<toolkit::VerticalLayoutGroup>()->set_childForceExpandHeight(
        false);
    RectTransform* cell = RectTransform::Create("Cell", column->gameObject());
    cell->gameObject()->AddComponent<toolkit::LayoutElement>()->set_preferredHeight(100);
    world.RunFrames(1);
    // The column fills the 720 by 1280 screen and stacks from the top, with y counted upwards, so
    // the cell's lower edge lies at 1280 - 100 = 1180.
    EXPECT_EQ(cell->worldRect(), (Rect{0, 1180, 720, 100}));

    // A frame runs with the second canvas gone before the first one gets a change of its own.
    engine::Object::Destroy(second->gameObject());
    world.RunFrames(1);
    list->set_sizeDelta({300, 10});
    world.RunFrames(1);
    EXPECT_EQ(list->rect().width, 300) << "the remaining canvas is still laid out";
}

// The list is anchored and pivoted at the top, so its upper edge goes from 1280 to 640 along with
// the canvas, whatever height the fitter gives it.
TEST_F(LayoutPassTest, AScreenResizeRefitsTheRootCanvas) {
    engine::Screen::SetResolution(360, 640);
    world.RunFrames(1);
    EXPECT_EQ(canvas->worldRect(), (Rect{0, 0, 360, 640}));
    EXPECT_EQ(list->worldRect().yMax(), 640) << "the list hangs from the new top";
}

}  // namespace
