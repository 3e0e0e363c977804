/*
 * Checks how a UIView moves between shown and hidden, at once or through an animation, and what it
 * reports on the way. The fixture puts a named view on a panel under the canvas and subscribes to
 * its four events, so that a callback appends its label and the view's visibility at that moment
 * to one shared list. Tests request a change, advance the world's clock, then compare the list,
 * the layout and the result of taps with what they expect. The list grows through a test, so it
 * has to be cleared before a later sequence is checked on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/Button.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIView.h"

namespace {

using toolkit::RectTransform;
using toolkit::UIView;
using toolkit::ViewAnimation;
using toolkit::VisibilityState;

class UIViewTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        RectTransform* panel = RectTransform::Create("Panel", canvas->gameObject());
        panel->set_sizeDelta({400, 300});
        panel->gameObject()->AddComponent<toolkit::Image>();
        view = panel->gameObject()->AddComponent<UIView>();
        view->set_viewCategory("Screens");
        view->set_viewName("Home");
        Record("show-start", view->OnShowStart);
        Record("show-finish", view->OnShowFinished);
        Record("hide-start", view->OnHideStart);
        Record("hide-finish", view->OnHideFinished);
    }
    // The visibility is read inside the callback, so an entry such as "hide-start:Hiding" pins
    // both the order of events and the state a listener sees. The handler keeps the pointer to the
    // label, not a copy, so pass a string literal.
    void Record(const char* what, engine::Event<>& event) {
        event.Add([this, what] {
            events.push_back(std::string(what) + ":" + ToString(view->visibility()));
        });
    }
    // Gives show and hide the same animation. Move and fade take the whole time, while scale waits
    // for half of it and runs in the other half: with 0.5 it starts at 0.25 and ends at 0.5
    // together with the others.
    void Animate(float seconds) {
        ViewAnimation animation;
        animation.move.enabled = true;
        animation.move.direction = ViewAnimation::Direction::Left;
        animation.move.duration = seconds;
        animation.fade.enabled = true;
        animation.fade.duration = seconds;
        animation.scale.enabled = true;
        animation.scale.scale = {0.5f, 0.5f, 1};
        animation.scale.delay = seconds / 2;
        animation.scale.duration = seconds / 2;
        view->set_showAnimation(animation);
        view->set_hideAnimation(animation);
    }
    // SetUp adds no CanvasGroup, so this relies on the view having brought one.
    toolkit::CanvasGroup* group() {
        return view->gameObject()->GetComponent<toolkit::CanvasGroup>();
    }
    UIView* view = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(UIViewTest, InstantChangesReportStartAndFinishInOrder) {
    view->Hide(true);
    view->Show(true);
    EXPECT_EQ(events, (Events{"hide-start:Hiding", "hide-finish:NotVisible", "show-start:Showing",
                              "show-finish:Visible"}));
}

TEST_F(UIViewTest, AnimatedChangesPassThroughShowingAndHiding) {
    Animate(0.5f);
    view->Hide();
    EXPECT_EQ(view->visibility(), VisibilityState::Hiding);
    // Half of the 0.5 seconds: the fade has begun but the hide may not have finished. The further
    // 0.3 below brings the total to 0.55, just past the end.
    world.RunFor(0.25);
    EXPECT_EQ(view->visibility(), VisibilityState::Hiding);
    EXPECT_LT(group()->alpha(), 1.0f);
    world.RunFor(0.3);
    EXPECT_EQ(view->visibility(), VisibilityState::NotVisible);
    EXPECT_FALSE(view->GetComponent<toolkit::Canvas>()->enabled());

    view->Show();
    world.RunFrames(1);
    EXPECT_EQ(view->visibility(), VisibilityState::Showing);
    // The show enters from the left, so early on the panel is still left of its resting x of 0.
    EXPECT_LT(RectTransform::Of(view->gameObject())->anchoredPosition().x, 0);
    world.RunFor(0.6);
    EXPECT_EQ(events, (Events{"hide-start:Hiding", "hide-finish:NotVisible", "show-start:Showing",
                              "show-finish:Visible"}));
    // Back at rest.
    EXPECT_EQ(RectTransform::Of(view->gameObject())->anchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_FLOAT_EQ(group()->alpha(), 1);
    EXPECT_EQ(view->transform().localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(UIViewTest, HideDuringShowStopsTheShowWithoutItsFinish) {
    Animate(0.5f);
    // Starts the test from a hidden view. The two events of this instant hide are then dropped, so
    // the list below begins with the show.
    view->Hide(true);
    events.clear();
    view->Show();
    world.RunFor(0.2);
    const float alphaWhenInterrupted = group()->alpha();
    EXPECT_GT(alphaWhenInterrupted, 0);
    view->Hide();
    EXPECT_EQ(view->visibility(), VisibilityState::Hiding);
    world.RunFrames(1);
    EXPECT_LE(group()->alpha(), alphaWhenInterrupted);  // turns back from where it was
    // Longer than a full 0.5 second hide, so a late show-finish from the interrupted show would
    // have turned up in the list by now.
    world.RunFor(0.6);
    EXPECT_EQ(events,
              (Events{"show-start:Showing", "hide-start:Hiding", "hide-finish:NotVisible"}));

    // An instant show while showing ends the show at once.
    events.clear();
    view->Show();
    view->Show(true);
    EXPECT_EQ(events, (Events{"show-start:Showing", "show-finish:Visible"}));
    // Runs past the end of the animation that was cut short, to prove that it does not report a
    // second finish.
    world.RunFor(1);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(UIViewTest, RepeatedRequestsChangeNothing) {
    // The view starts out visible, so this request has nothing to do and raises no event.
    view->Show();
    EXPECT_TRUE(events.empty());
    view->Hide(true);
    view->Hide();
    EXPECT_EQ(events, (Events{"hide-start:Hiding", "hide-finish:NotVisible"}));
}

TEST_F(UIViewTest, AnimationsRunOnRealTimeWhenTheGameIsPaused) {
    Animate(0.5f);
    // RunFor still advances real time with the time scale at zero, and the 0.5 second hide must
    // complete on that.
    engine::Time::set_timeScale(0);
    view->Hide();
    world.RunFor(0.6);
    EXPECT_EQ(view->visibility(), VisibilityState::NotVisible);
}

TEST_F(UIViewTest, HidingViewTakesNoTapsAndHideByNameReachesIt) {
    int clicks = 0;
    view->gameObject()->AddComponent<toolkit::Button>()->onClick.Add([&] { ++clicks; });
    Animate(0.5f);
    // Finds the view by the category and name given in SetUp. Without the third argument the hide
    // is animated, so taps can be tried both during it and after it.
    UIView::HideView("Screens", "Home");
    EXPECT_EQ(view->visibility(), VisibilityState::Hiding);
    EXPECT_FALSE(testsupport::TapPath("Canvas/Panel"));
    world.RunFor(0.6);
    EXPECT_FALSE(testsupport::TapPath("Canvas/Panel"));
    // Instant, so the tap below must work without a frame being run first.
    UIView::ShowView("Screens", "Home", true);
    EXPECT_TRUE(testsupport::TapPath("Canvas/Panel"));
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(UIViewTest, ViewUnderAnInactiveParentCanBeHiddenBeforeItEverRan) {
    toolkit::RectTransform* parent = toolkit::RectTransform::Create("Closed", canvas->gameObject());
    parent->gameObject()->SetActive(false);
    engine::GameObject* object =
        toolkit::RectTransform::Create("Sleeping", parent->gameObject())->gameObject();
    object->AddComponent<toolkit::Image>();
    auto* sleeping = object->AddComponent<UIView>();
    int finished = 0;
    sleeping->OnHideFinished.Add([&] { ++finished; });
    // No frame has run and the parent is inactive, yet the hide must take effect and report its
    // finish right away.
    sleeping->Hide(true);
    EXPECT_EQ(finished, 1);
    // Waking the object must not undo the hide: the view stays untappable until it is shown.
    parent->gameObject()->SetActive(true);
    EXPECT_FALSE(testsupport::TapPath("Canvas/Closed/Sleeping"));
    sleeping->Show(true);
    EXPECT_TRUE(sleeping->IsVisible());
    EXPECT_TRUE(testsupport::TapPath("Canvas/Closed/Sleeping"));
}

}  // namespace
