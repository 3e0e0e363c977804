/*
 * Drives the widgets through simulated taps, drags, typing and key presses, and checks their state
 * and the events they raise. Tests build small layouts under the canvas, hook listeners that count
 * or collect into local variables, and send input by object path or by screen point. Input goes
 * through the EventSystem's static calls, so focus and the interaction switch carry over from one
 * call to the next within a test. The scroll tests add a masked list on top of the common fixture
 * and need frames to run, since gliding, springing back and change reports happen over time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/Button.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/EventSystem.h"
#include "toolkit/GraphicRaycaster.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Slider.h"
#include "toolkit/SwipeDetector.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using toolkit::RectTransform;

class WidgetTest : public testsupport::UiTest {
protected:
    // Buttons made here share one rectangle, 200 x 80 at (100, 100), so two of them under
    // different canvases overlap fully. The handler keeps the pointer to the counter, which must
    // outlive the last tap.
    toolkit::Button* MakeButton(const char* name, GameObject* parent, int* clicks) {
        RectTransform* rt = Box(name, parent, 100, 100, 200, 80);
        auto* button = rt->gameObject()->AddComponent<toolkit::Button>();
        button->onClick.Add([clicks] { ++*clicks; });
        return button;
    }
};

TEST_F(WidgetTest, TapByPathReachesTheButton) {
    int clicks = 0;
    MakeButton("Play", canvas->gameObject(), &clicks);
    EXPECT_TRUE(testsupport::TapPath("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TapIsTakenByWhatLiesOnTop) {
    int clicks = 0;
    toolkit::Button* button = MakeButton("Play", canvas->gameObject(), &clicks);

    // A full-screen blocker drawn after the button takes the ray while its group blocks rays.
    RectTransform* blocker = Box("Blocker", canvas->gameObject(), 0, 0, 720, 1280);
    auto* group = blocker->gameObject()->AddComponent<toolkit::CanvasGroup>();
    // TapPath is false when something other than the named object takes the tap.
    EXPECT_FALSE(testsupport::TapPath("Canvas/Play"));
    EXPECT_EQ(clicks, 0);

    // Once the group lets rays through, the button below gets the tap.
    group->set_blocksRaycasts(false);
    EXPECT_TRUE(testsupport::TapPath("Canvas/Play"));
    EXPECT_EQ(clicks, 1);

    // A non-interactable button is hit but does not act.
    button->set_interactable(false);
    // True means the button was what the tap hit, not that it acted, which is why the click count
    // is checked separately.
    EXPECT_TRUE(testsupport::TapPath("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, GroupsAboveTheButtonDecideWhetherItIsReached) {
    int clicks = 0;
    RectTransform* panel = Box("Panel", canvas->gameObject(), 0, 0, 720, 1280);
    // The panel's own image is taken out of the raycast, so the results below come from the group,
    // the active flag and the canvas rather than from the image.
    panel->gameObject()->GetComponent<toolkit::Image>()->set_raycastTarget(false);
    auto* group = panel->gameObject()->AddComponent<toolkit::CanvasGroup>();
    MakeButton("Ok", panel->gameObject(), &clicks);

    // The two group flags differ: without blocksRaycasts the button below is not hit at all, while
    // without interactable it is hit but does not click.
    group->set_blocksRaycasts(false);
    EXPECT_FALSE(testsupport::TapPath("Canvas/Panel/Ok"));
    group->set_blocksRaycasts(true);
    group->set_interactable(false);
    EXPECT_TRUE(testsupport::TapPath("Canvas/Panel/Ok"));
    EXPECT_EQ(clicks, 0);
    group->set_interactable(true);
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(testsupport::TapPath("Canvas/Panel/Ok"));
    // The previous obstacle is undone before the next is set, so the last failure can come only
    // from the disabled canvas.
    panel->gameObject()->SetActive(true);
    canvas->gameObject()->GetComponent<toolkit::Canvas>()->set_enabled(false);
    EXPECT_FALSE(testsupport::TapPath("Canvas/Panel/Ok"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, GlobalInteractionSwitchHoldsUntilEverySwitchOffIsUndone) {
    int clicks = 0;
    MakeButton("Play", canvas->gameObject(), &clicks);
    // Switching off twice needs switching on twice. After the single switch on below, one switch
    // off is still outstanding and the tap does nothing.
    toolkit::EventSystem::SetInteractionEnabled(false);
    toolkit::EventSystem::SetInteractionEnabled(false);
    testsupport::TapPath("Canvas/Play");
    toolkit::EventSystem::SetInteractionEnabled(true);
    testsupport::TapPath("Canvas/Play");
    EXPECT_EQ(clicks, 0);
    // Makes two outstanding again, which the forced call clears in one go.
    toolkit::EventSystem::SetInteractionEnabled(false);
    toolkit::EventSystem::SetInteractionEnabled(true, true);  // forced: on at once
    testsupport::TapPath("Canvas/Play");
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, DisabledRaycasterStopsItsCanvasTakingTaps) {
    int clicks = 0;
    MakeButton("Play", canvas->gameObject(), &clicks);
    // Taps reach the canvas before any raycaster is added to it, so the refusal below comes from
    // this one being disabled.
    auto* raycaster = canvas->gameObject()->AddComponent<toolkit::GraphicRaycaster>();
    raycaster->set_enabled(false);
    EXPECT_FALSE(testsupport::TapPath("Canvas/Play"));
    raycaster->set_enabled(true);
    EXPECT_TRUE(testsupport::TapPath("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, HigherSortingCanvasWinsOverDrawOrder) {
    int lowClicks = 0, highClicks = 0;
    // Top is created first and so comes earlier in draw order. Its sorting order of 10 must still
    // put it above Bottom, whose button covers the same rectangle.
    RectTransform* top = RectTransform::Create("Top");
    top->gameObject()->AddComponent<toolkit::Canvas>()->set_sortingOrder(10);
    MakeButton("High", top->gameObject(), &highClicks);
    RectTransform* bottom = RectTransform::Create("Bottom");
    bottom->gameObject()->AddComponent<toolkit::Canvas>();
    MakeButton("Low", bottom->gameObject(), &lowClicks);
    // Aims at the lower button, yet the click must land on the one above it.
    testsupport::TapPath("Bottom/Low");
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    auto* groupObject = RectTransform::Create("Group", canvas->gameObject());
    auto* group = groupObject->gameObject()->AddComponent<toolkit::ToggleGroup>();
    std::vector<toolkit::Toggle*> toggles;
    std::vector<std::string> changes;
    // The handlers keep the pointer to the name beyond the loop, which works because it points at
    // a string literal.
    for (const char* name : {"A", "B"}) {
        auto* toggle = RectTransform::Create(name, groupObject->gameObject())
                           ->gameObject()
                           ->AddComponent<toolkit::Toggle>();
        toggle->set_group(group);
        toggle->onValueChanged.Add(
            [&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    toggles[0]->set_isOn(true);
    // Turning B on first turns A off, so A's "off" is reported before B's "on".
    toggles[1]->set_isOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-", "B+"}));
    toggles[1]->set_isOn(false);  // the last one on stays on
    EXPECT_TRUE(toggles[1]->isOn());

    changes.clear();
    // The silent setter still obeys the group: B goes off as A comes on, and neither change is
    // reported.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(toggles[1]->isOn());

    group->set_allowSwitchOff(true);
    // With switching off allowed, the last toggle that is on can go off too, leaving the group
    // with none.
    toggles[0]->set_isOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"A-"}));
}

TEST_F(WidgetTest, InputFieldFiltersLimitsAndReportsEdits) {
    RectTransform* rt = Box("Name", canvas->gameObject(), 0, 600, 400, 80);
    auto* field = rt->gameObject()->AddComponent<toolkit::InputField>();
    RectTransform* labelRect = RectTransform::Create("Text", rt->gameObject());
    labelRect->set_anchors({0, 0}, {1, 1});  // the label fills the field
    labelRect->set_sizeDelta({0, 0});
    auto* label = labelRect->gameObject()->AddComponent<toolkit::Text>();
    field->set_textComponent(label);
    // The limit counts characters, not bytes: "<b>é" is four characters but five bytes in UTF-8,
    // so there is still room for the x, while y and z are dropped.
    field->set_characterLimit(5);
    std::vector<std::string> changed, ended;
    field->onValueChanged.Add([&](const std::string& t) { changed.push_back(t); });
    field->onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

    EXPECT_TRUE(testsupport::TapPath("Canvas/Name"));
    EXPECT_TRUE(field->isFocused());
    toolkit::EventSystem::TypeText("<b>é");
    toolkit::EventSystem::TypeText("xyz");  // over the limit of 5 characters
    EXPECT_EQ(field->text(), "<b>éx");
    EXPECT_EQ(label->plainText(), "<b>éx");  // typed markup is shown, not applied
    // Removes the x, so the edit ends with "<b>é". Return ends the edit and adds no change report:
    // the three come from the two typed strings and this key.
    toolkit::EventSystem::PressKey(toolkit::Key::Backspace);
    toolkit::EventSystem::PressKey(toolkit::Key::Return);
    EXPECT_EQ(ended, (std::vector<std::string>{"<b>é"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changed.size(), 3u);

    field->SetTextWithoutNotify("quiet");
    EXPECT_EQ(changed.size(), 3u);
    field->set_contentType(toolkit::InputField::ContentType::IntegerNumber);
    // The letter and the second minus are filtered out before the limit of 5 applies. Cutting to
    // "-12a3" first would have left "-123" instead of "-1234".
    field->set_text("-12a3-4");
    EXPECT_EQ(field->text(), "-1234");
    field->set_contentType(toolkit::InputField::ContentType::Password);
    // One star for each of the five characters of "-1234".
    EXPECT_EQ(field->displayText(), "*****");
}

TEST_F(WidgetTest, ASingleLineTooLongForItsBoxShowsItsEndWhileTyped) {
    RectTransform* rt = Box("Email", canvas->gameObject(), 0, 600, 300, 70);
    auto* field = rt->gameObject()->AddComponent<toolkit::InputField>();
    RectTransform* labelRect = RectTransform::Create("Text", rt->gameObject());
    labelRect->set_anchors({0, 0}, {1, 1});
    labelRect->set_sizeDelta({0, 0});
    auto* label = labelRect->gameObject()->AddComponent<toolkit::Text>();
    label->set_fontSize(30);
    // Without wrapping the text stays on one line, so its preferred width can be compared with the
    // 300 pixel box.
    label->set_enableWordWrapping(false);
    field->set_textComponent(label);
    const std::string address = "a.rather.long.address.for.a.name@example.com";
    const std::string ellipsis = "\xE2\x80\xA6";
    // Measures what the label shows at the time of the call, so it can be used again after more
    // typing.
    auto shownWidth = [&] { return label->GetPreferredValues(0).x; };

    testsupport::TapPath("Canvas/Email");
    toolkit::EventSystem::TypeText("short");
    EXPECT_EQ(label->plainText(), "short");  // what fits shows whole

    toolkit::EventSystem::TypeText(address);
    const std::string typing = label->plainText();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with the ellipsis.
    ASSERT_EQ(typing.rfind(ellipsis, 0), 0u) << typing;
    EXPECT_TRUE(typing.ends_with("example.com")) << typing;
    EXPECT_LE(shownWidth(), 300);
    EXPECT_EQ(field->text(), "short" + address);  // only the label is cut

    // One more character still shows, the box stays filled.
    toolkit::EventSystem::TypeText("!");
    EXPECT_TRUE(label->plainText().ends_with("example.com!"));
    EXPECT_LE(shownWidth(), 300);

    // Once the edit ends the text reads from its start.
    toolkit::EventSystem::PressKey(toolkit::Key::Return);
    EXPECT_EQ(label->plainText(), "short" + address + "!");

    // A password is cut the same way, still masked.
    field->set_contentType(toolkit::InputField::ContentType::Password);
    testsupport::TapPath("Canvas/Email");
    // Moves the caret to the end, so that the start of the masked text is what gets cut, as it was
    // while typing.
    toolkit::EventSystem::PressKey(toolkit::Key::End);
    const std::string masked = label->plainText();
    EXPECT_EQ(masked.rfind(ellipsis, 0), 0u) << masked;
    // The search begins after the bytes of the ellipsis. Finding nothing but stars there shows
    // that no character of the password leaks into the label.
    EXPECT_EQ(masked.find_first_not_of('*', ellipsis.size()), std::string::npos) << masked;
}

TEST_F(WidgetTest, TappingElsewhereEndsTheEdit) {
    RectTransform* rt = Box("Name", canvas->gameObject(), 0, 600, 400, 80);
    auto* field = rt->gameObject()->AddComponent<toolkit::InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });
    testsupport::TapPath("Canvas/Name");
    toolkit::EventSystem::TypeText("hi");
    // The field spans x 0 to 400 and y 600 to 680, so this point is outside it. The edit ends with
    // a report, and the text typed next goes nowhere.
    toolkit::EventSystem::Tap({700, 10});
    EXPECT_EQ(ended, (std::vector<std::string>{"hi"}));
    toolkit::EventSystem::TypeText("more");
    EXPECT_EQ(field->text(), "hi");
}

// A vertical list of content 2000 high in a view 500 high, which leaves 1500 to scroll. The
// content hangs from the view's top edge, so its anchored y is the distance scrolled: 0 at the
// top, 1500 at the bottom.
class ScrollTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform* view = Box("Scroll", canvas->gameObject(), 0, 0, 400, 500);
        view->gameObject()->AddComponent<toolkit::RectMask2D>();
        scroll = view->gameObject()->AddComponent<toolkit::ScrollRect>();
        scroll->set_horizontal(false);
        scroll->set_movementType(toolkit::ScrollRect::MovementType::Clamped);
        content = RectTransform::Create("Content", view->gameObject());
        // Anchored across the full width, so a size delta of 0 in x means as wide as the view,
        // while the y value is the plain height.
        content->set_anchors({0, 1}, {1, 1});
        content->set_pivot({0.5f, 1});
        content->set_sizeDelta({0, 2000});
        content->set_anchoredPosition({0, 0});
        scroll->set_content(content);
        scroll->onValueChanged.Add([this](Vector2 p) { reported.push_back(p.y); });
        world.RunFrames(1);
    }
    // A row of the list, its top the given distance below the content's top.
    RectTransform* Row(float fromTop) {
        // The anchors and pivot are moved to the top left corner after the box is made, so the
        // position has to be set again. Y grows upwards, hence the minus sign.
        RectTransform* row = Box("Row", content->gameObject(), 0, 0, 400, 100);
        row->set_anchors({0, 1}, {0, 1});
        row->set_pivot({0, 1});
        row->set_anchoredPosition({0, -fromTop});
        return row;
    }
    toolkit::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> reported;
};

TEST_F(ScrollTest, NormalizedPositionMapsTopToOneAndBottomToZero) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->set_verticalNormalizedPosition(0);
    // The 2000 of content less the 500 of view. Half way is 750.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1500);
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 750);
    // Both positions were set before this frame, so there is a single report and it carries the
    // last one.
    world.RunFrames(1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0], 0.5f);
}

// Where content that does not fill its 400 x 500 view sits reads as the
// setter would put it there: its top edge at the view's top is 1, at the
// bottom 0; left is 0 and right 1. Content that fits exactly reads as at the
// start.
TEST_F(ScrollTest, ContentShorterThanTheViewReadsWhereItSits) {
    struct Case {
        const char* name;
        Vector2 size;
        // Given as positive distances down, and turned into a negative anchored y in the loop.
        Vector2 topLeftFromViewTopLeft;  // how far right and down it sits
        Vector2 expected;
    };
    for (const Case& c : {Case{"short, at the top", {400, 300}, {0, 0}, {0, 1}},
                          Case{"short, at the bottom", {400, 300}, {0, 200}, {0, 0}},
                          Case{"short, half way", {400, 300}, {0, 100}, {0, 0.5f}},
                          Case{"narrow, at the right", {300, 500}, {100, 0}, {1, 1}},
                          Case{"exactly the view", {400, 500}, {0, 0}, {0, 1}},
                          Case{"long, at the top", {400, 2000}, {0, 0}, {0, 1}}}) {
        SCOPED_TRACE(c.name);
        // Replaces the fixture's stretched anchors, so that the size of a case is the content's
        // real size in both directions. With the stretched ones, a width of 300 would be added to
        // the view's 400.
        content->set_anchors({0, 1}, {0, 1});
        content->set_pivot({0, 1});
        content->set_sizeDelta(c.size);
        content->set_anchoredPosition({c.topLeftFromViewTopLeft.x, -c.topLeftFromViewTopLeft.y});
        // Reads where the content sits within the spare room. A height of 300 leaves 200 free, so
        // 100 down is half way and reads 0.5, while a width of 300 leaves 100, so 100 to the right
        // reads 1. No frame runs in between, so the value has to come from the present layout.
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.expected.x, 1e-5);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.expected.y, 1e-5);
    }
    // Read back, a position set on short content is the one set.
    content->set_sizeDelta({400, 300});
    // With 200 of spare room, 0.25 puts the content's top 150 below the view's top, and reading
    // must lead back to 0.25.
    for (float position : {0.0f, 0.25f, 1.0f}) {
        scroll->set_verticalNormalizedPosition(position);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), position, 1e-5);
    }
}

TEST_F(ScrollTest, DraggingMovesTheContentWithinItsBoundsAndKeepsMomentum) {
    int clicks = 0;
    // Covers 100 to 200 below the top, well inside the 500 high view, so the drag can start on it.
    RectTransform* row = Row(100);
    auto* button = row->gameObject()->AddComponent<toolkit::Button>();
    button->onClick.Add([&] { ++clicks; });
    world.RunFrames(1);

    // Dragging up on a row scrolls the list and does not click the row.
    const Vector2 start = testsupport::ScreenCenterOf(row->gameObject());
    toolkit::EventSystem::PointerDown(start);
    // Ten moves of 20 add up to 200, the distance the content must have followed. A frame after
    // each move gives the scroll view a speed to carry on with after the release.
    for (int i = 1; i <= 10; ++i) {
        toolkit::EventSystem::PointerMove(start + Vector2{0, 20.0f * i});
        world.RunFrames(1);
    }
    // Released at the point of the last move, so the release itself adds no distance.
    toolkit::EventSystem::PointerUp(start + Vector2{0, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
    // Long enough for the glide to die out, so the velocity can be compared with exactly zero.
    world.RunFor(5);
    EXPECT_GT(content->anchoredPosition().y, 200);  // it glides on after the release
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);

    // Dragging down past the top stops at the top.
    toolkit::EventSystem::Drag({200, 450}, {200, -1550}, 10);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

// A view that has come to rest keeps following whatever moves its content
// or its view: each change below leaves the content past an end, and an
// elastic view springs back from it and reports where it went.
TEST_F(ScrollTest, AViewAtRestSpringsBackFromWhateverMovesItPastAnEnd) {
    scroll->set_movementType(toolkit::ScrollRect::MovementType::Elastic);
    RectTransform* view = scroll->viewport();
    const Vector2 viewSize = view->sizeDelta();
    // Moves the content past the top just long enough to note its world position there, which one
    // of the cases uses. The loop puts it back before that case runs.
    content->set_anchoredPosition({0, -500});
    const engine::Vector3 pastTheTop = content->transform().position();
    struct Case {
        const char* name;
        std::function<void()> disturb;
        // The end the content returns to is its height less the view's: 2000 - 500 = 1500, 1000 -
        // 500 = 500 when it is shortened, and 2000 - 800 = 1200 when the view grows. Past the
        // start it returns to 0.
        float restsAt;  // the content's top below the view's top
    };
    const Case cases[] = {
        {"pulled past the end", [&] { content->set_anchoredPosition({0, 1700}); }, 1500},
        {"moved in world terms past the start",
         [&] { content->transform().set_position(pastTheTop); }, 0},
        {"content shortened", [&] { content->set_sizeDelta({0, 1000}); }, 500},
        {"view made taller", [&] { view->set_sizeDelta({viewSize.x, 800}); }, 1200},
        {"the elastic turned on again",
         [&] {
             // Unrestricted movement lets the content stay at 1600, past the end, while the frames
             // run. The pull back to 1500 has to start from the change of type alone.
             scroll->set_movementType(toolkit::ScrollRect::MovementType::Unrestricted);
             content->set_anchoredPosition({0, 1600});
             world.RunFrames(3);
             scroll->set_movementType(toolkit::ScrollRect::MovementType::Elastic);
         },
         1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the size changes of the previous case and parks the content at the bottom end.
        // The second that follows lets the view come to rest, which is the state under test.
        content->set_sizeDelta({0, 2000});
        view->set_sizeDelta(viewSize);
        content->set_anchoredPosition({0, 1500});
        world.RunFor(1);
        ASSERT_FLOAT_EQ(content->anchoredPosition().y, 1500);
        // Drops reports caused by the reset, so that one found later must come from the
        // disturbance.
        reported.clear();
        c.disturb();
        world.RunFor(2);
        // The spring closes in on its target gradually, hence the small tolerance.
        EXPECT_NEAR(content->anchoredPosition().y, c.restsAt, 0.01);
        EXPECT_FALSE(reported.empty());
        EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    }
    // At rest, a velocity given to it sends it gliding.
    world.RunFor(1);
    // The last case left the content at 1500, so a negative velocity sends it back towards the top
    // and its y must fall.
    scroll->set_velocity({0, -2000});
    world.RunFrames(2);
    EXPECT_LT(content->anchoredPosition().y, 1500);
}

TEST_F(ScrollTest, RowsOutsideTheMaskAreNotHit) {
    int clicks = 0;
    // Starts 1000 below the top while the view shows the first 500, so the row lies wholly outside
    // the mask though it is active and has a button.
    RectTransform* row = Row(1000);
    row->gameObject()->AddComponent<toolkit::Button>()->onClick.Add([&] { ++clicks; });
    EXPECT_FALSE(testsupport::TapPath("Canvas/Scroll/Content/Row"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, SwipesReportTheirDirection) {
    std::vector<toolkit::SwipeDirection> swipes;
    toolkit::SwipeDetector::OnSwipeEnded.Add(
        [&](const toolkit::Swipe& s) { swipes.push_back(s.direction); });
    // In turn: 300 left with 10 up counts as Left, 400 straight up as Up, and 200 across with 200
    // down as Diagonal, since neither direction outweighs the other.
    toolkit::EventSystem::Drag({400, 400}, {100, 410});
    toolkit::EventSystem::Drag({400, 400}, {400, 800});
    toolkit::EventSystem::Drag({400, 400}, {600, 200});
    toolkit::EventSystem::Drag({400, 400}, {410, 410});  // too short to be a swipe
    using D = toolkit::SwipeDirection;
    EXPECT_EQ(swipes, (std::vector<D>{D::Left, D::Up, D::Diagonal}));
}

TEST_F(WidgetTest, LinksAreFoundUnderThePointer) {
    RectTransform* box = Box("Terms", canvas->gameObject(), 0, 1000, 1000, 100);
    auto* label = RectTransform::Create("Label", box->gameObject())
                      ->gameObject()
                      ->AddComponent<toolkit::Text>();
    RectTransform::Of(label->gameObject())->set_anchors({0, 0}, {1, 1});
    RectTransform::Of(label->gameObject())->set_sizeDelta({0, 0});
    label->set_fontSize(20);  // 10 pixels a character in the estimate
    // The id of a link may be written with or without quotes, and the quotes are not part of it.
    label->set_text("Read the <link=terms>terms</link> and <link=\"privacy\">privacy</link>");
    EXPECT_EQ(label->links(), (std::vector<std::string>{"terms", "privacy"}));
    // Tags take no width, so at 10 pixels a character "Read the " fills 0 to 90, "terms" 90 to
    // 140, " and " runs to 190 and "privacy" to 260. That puts x 100 and 200 on the links and 30
    // on plain text.
    EXPECT_EQ(label->FindIntersectingLink({100, 1090}), "terms");
    EXPECT_EQ(label->FindIntersectingLink({200, 1090}), "privacy");
    EXPECT_EQ(label->FindIntersectingLink({30, 1090}), "");
    // The box spans y 1000 to 1100 and the text is one line at its top, so this point is under the
    // link but below the line.
    EXPECT_EQ(label->FindIntersectingLink({100, 1010}), "");
}

TEST_F(WidgetTest, SliderClampsAndDrivesItsFill) {
    RectTransform* bar = Box("Bar", canvas->gameObject(), 0, 0, 400, 40);
    auto* slider = bar->gameObject()->AddComponent<toolkit::Slider>();
    RectTransform* fill = RectTransform::Create("Fill", bar->gameObject());
    slider->set_fillRect(fill);
    slider->set_maxValue(10);
    slider->set_wholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    // Rounded to 3 because of whole numbers, and the 42 after it is cut to the maximum of 10.
    // Listeners get the corrected values, not the ones asked for.
    slider->set_value(3.4f);
    slider->set_value(42);
    // Raises no event, so 5 is missing from the list, but the fill still follows: 5 of 10 puts its
    // right anchor at 0.5.
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    // 300 along a bar 400 wide is three quarters, or 7.5 of 10, which rounds to 8.
    toolkit::EventSystem::Tap({300, 20});
    EXPECT_FLOAT_EQ(slider->value(), 8);
}

}  // namespace
