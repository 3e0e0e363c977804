/*
 * Opens popups from templates and checks what they show and how they close, mostly by taps on a
 * simulated screen. The fixture registers two small templates with known texts and fades of 0.3 s,
 * so the tests can tell a popup that is still fading from one that is done. Popups shown through
 * the queue take turns, and a popup shown directly ignores it. Later tests load the client's own
 * templates and check their behaviour and layout, and the last one feeds faulty template data to
 * the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiSceneData.h"
#include "support/LayoutCheck.h"
#include "support/LogRecorder.h"
#include "support/PopupRecorder.h"
#include "support/TestWorld.h"
#include "support/UiTap.h"
#include "toolkit/Canvas.h"
#include "toolkit/EventSystem.h"
#include "toolkit/InputField.h"
#include "toolkit/PopupTemplate.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Sprite.h"
#include "engine/Texture.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

#include <nlohmann/json.hpp>

namespace {

using toolkit::PopupTemplate;
using toolkit::UIPopup;
using toolkit::VisibilityState;

// Only the fade is switched on; the other parts of the animation keep their defaults.
toolkit::ViewAnimation Fade(float seconds) {
    toolkit::ViewAnimation animation;
    animation.fade.enabled = true;
    animation.fade.duration = seconds;
    return animation;
}

class PopupTest : public testsupport::WorldTest {
protected:
    // Runs before each test. Both templates come from the same data and differ only in the name
    // and in whether a tap on the overlay closes them.
    void SetUp() override {
        PopupTemplate data;
        data.name = "Question";
        data.labels = {{"Title", "Designed title"}, {"Message", "Designed message"}};
        // The last value of a button says whether a click on it closes the popup: "stay" leaves it
        // open, "close" hides it.
        data.buttons = {{"stay", "Stay", false}, {"close", "Close", true}};
        data.showAnimation = Fade(0.3f);
        data.hideAnimation = Fade(0.3f);
        Register(data);
        data.name = "Dismissable";
        data.hideOnClickOverlay = true;
        Register(data);
    }
    // The builder captures the data by value, so SetUp can go on changing its own copy for the
    // next template. Every call of the builder makes a new popup under the given parent.
    static void Register(const PopupTemplate& data) {
        toolkit::PopupTemplates::Register(
            data.name, [data](engine::GameObject* parent) { return data.Build(parent); });
    }
    // Starts from the popup's own path, since a tap is addressed by the full path from the scene's
    // root.
    static std::string Path(UIPopup* popup, const std::string& rest) {
        return popup->gameObject()->path() + "/" + rest;
    }
};

TEST_F(PopupTest, EachOpeningIsAFreshPopupOfItsOwn) {
    UIPopup* first = UIPopup::GetPopup("Question");
    UIPopup* second = UIPopup::GetPopup("Question");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->visibility(), VisibilityState::NotVisible);

    int firstClicks = 0;
    // From here on only the first popup is changed; the checks on the second show that it still
    // has the template's texts, names and settings.
    first->SetLabelsTexts({"Connection issue", "Please check your connection and try again..."});
    first->SetButtonsNames({"quit", "retry"});
    first->SetButtonsLabels({"Quit", "Try again"});
    // A null entry leaves its button without an action while keeping the order of the others.
    first->SetButtonsCallbacks({[&] { ++firstClicks; }, nullptr});
    first->set_hideOnClickOverlay(true);

    EXPECT_EQ(second->labelsTexts(),
              (std::vector<std::string>{"Designed title", "Designed message"}));
    EXPECT_EQ(second->GetButton(0)->buttonName(), "stay");
    EXPECT_EQ(second->GetButton(1)->labelText(), "Close");
    EXPECT_FALSE(second->hideOnClickOverlay());
    // Clicks the button at the same position on the other popup; a shared callback would count
    // here.
    second->GetButton(0)->ExecuteClick();
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(first->GetButton("retry")->labelText(), "Try again");
}

TEST_F(PopupTest, ClosingButtonClosesAfterItsActionRan) {
    UIPopup* popup = UIPopup::GetPopup("Question");
    std::vector<std::string> seen;
    // Each action notes the popup's state as it runs, which shows whether hiding has already begun
    // by then.
    popup->SetButtonsCallbacks(
        {[&] { seen.push_back(std::string("stay:") + ToString(popup->visibility())); },
         [&] { seen.push_back(std::string("close:") + ToString(popup->visibility())); }});
    popup->OnHideStart.Add([&] { seen.push_back("hide-start"); });
    // Showing with true skips the animation, so the popup is Visible without a frame and can be
    // tapped at once.
    popup->Show(true);

    EXPECT_TRUE(testsupport::TapPath(Path(popup, "Container/Buttons/stay")));
    EXPECT_EQ(popup->visibility(), VisibilityState::Visible);
    EXPECT_TRUE(testsupport::TapPath(Path(popup, "Container/Buttons/close")));
    // The closing button's action still sees the popup Visible, and the hide starts only after it.
    // An action may therefore read the popup's content or fields.
    EXPECT_EQ(seen, (std::vector<std::string>{"stay:Visible", "close:Visible", "hide-start"}));
    EXPECT_EQ(popup->visibility(), VisibilityState::Hiding);
}

TEST_F(PopupTest, AnyButtonAndDelayedActionsAndBackButton) {
    UIPopup* popup = UIPopup::GetPopup("Question");
    // With this set, "stay" closes the popup too, although the template does not mark it as
    // closing.
    popup->set_hideOnAnyButton(true);
    int actions = 0;
    popup->SetButtonsCallbacks({[&] { ++actions; }});
    popup->GetButton(0)->set_onClickDelay(0.4f);
    popup->Show(true);
    testsupport::TapPath(Path(popup, "Container/Buttons/stay"));
    world.RunFor(0.2);
    EXPECT_EQ(actions, 0);  // the click animation plays first
    EXPECT_TRUE(popup->IsVisible());
    // In all 0.5 s have passed: the action ran after the delay of 0.4 s and the hide began then,
    // so its 0.3 s fade is still running.
    world.RunFor(0.3);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(popup->visibility(), VisibilityState::Hiding);

    UIPopup* lower = UIPopup::GetPopup("Question");
    UIPopup* upper = UIPopup::GetPopup("Question");
    lower->Show(true);
    upper->Show(true);
    // The upper popup opts out, so the back button passes it by and closes the one below. The
    // result is true because a popup took the press.
    upper->set_hideOnBackButton(false);
    EXPECT_TRUE(UIPopup::HandleBackButton());
    EXPECT_TRUE(upper->IsVisible());
    EXPECT_FALSE(lower->IsVisible());
}

TEST_F(PopupTest, OverlayTapClosesOnlyTemplatesThatAllowIt) {
    UIPopup* strict = UIPopup::GetPopup("Question");
    strict->Show(true);
    // The overlay covers the screen; its corner lies outside the container.
    toolkit::EventSystem::Tap({5, 5});
    EXPECT_EQ(strict->visibility(), VisibilityState::Visible);
    // Hidden at once so that its overlay does not catch the tap meant for the next popup.
    strict->Hide(true);

    UIPopup* dismissable = UIPopup::GetPopup("Dismissable");
    dismissable->Show(true);
    toolkit::EventSystem::Tap({5, 5});
    EXPECT_EQ(dismissable->visibility(), VisibilityState::Hiding);
    // A tap on the container itself is no overlay tap.
    UIPopup* other = UIPopup::GetPopup("Dismissable");
    other->Show(true);
    // The container lies over the overlay and keeps the tap to itself, even in a template that
    // closes on overlay taps.
    testsupport::TapPath(Path(other, "Container"));
    EXPECT_EQ(other->visibility(), VisibilityState::Visible);
}

TEST_F(PopupTest, QueueShowsTheNextOnlyWhenTheVisibleOneHasFinishedHiding) {
    UIPopup* first = UIPopup::GetPopup("Question");
    UIPopup* second = UIPopup::GetPopup("Question");
    first->AddToQueue();
    second->AddToQueue();
    EXPECT_EQ(first->visibility(), VisibilityState::Showing);
    EXPECT_EQ(second->visibility(), VisibilityState::NotVisible);
    // The popup on screen no longer counts as queued; only the waiting one does.
    EXPECT_EQ(UIPopup::QueuedPopupsCount(), 1u);
    world.RunFor(0.5);
    EXPECT_TRUE(UIPopup::IsAnyQueuedPopupVisible());
    EXPECT_EQ(UIPopup::VisibleQueuedPopup(), first);

    // The popup is destroyed after hiding, so a plain pointer could not be asked afterwards. The
    // Ref turns false once its object is gone.
    engine::Ref<UIPopup> firstRef(first);
    first->Hide();
    // Half of the hide fade: the first popup still holds the queue.
    world.RunFor(0.15);
    EXPECT_EQ(first->visibility(), VisibilityState::Hiding);
    EXPECT_EQ(second->visibility(), VisibilityState::NotVisible);
    // In all 0.45 s after Hide, past the 0.3 s fade. The second popup has begun its own fade but
    // cannot have finished it, hence Showing.
    world.RunFor(0.3);
    EXPECT_FALSE(firstRef);  // made from a template: gone once hidden
    EXPECT_EQ(second->visibility(), VisibilityState::Showing);

    // A popup shown at once does not hold up the queue, nor wait for it.
    UIPopup* direct = UIPopup::GetPopup("Question");
    direct->Show();
    EXPECT_EQ(direct->visibility(), VisibilityState::Showing);
}

TEST_F(PopupTest, EveryPopupActionIsRecordedWithItsContent) {
    // Made before the popup, since it has to be listening when the Created action is sent.
    testsupport::PopupRecorder recorder;
    UIPopup* popup = UIPopup::GetPopup("Question");
    popup->SetLabelsTexts({"Skip fight", "Do you really want to skip this fight?"});
    popup->SetButtonsNames({"cancel", "skip"});
    // The texts and button names are set before queuing because the record holds the content as it
    // is at that moment.
    popup->AddToQueue();
    world.RunFor(0.5);
    using A = UIPopup::Action;
    const auto queued = recorder.Of(A::Queued);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].templateName, "Question");
    EXPECT_EQ(queued[0].labels,
              (std::vector<std::string>{"Skip fight", "Do you really want to skip this fight?"}));
    EXPECT_EQ(queued[0].buttons, (std::vector<std::string>{"cancel", "skip"}));
    std::vector<A> actions;
    for (const auto& e : recorder.entries())
        actions.push_back(e.action);
    // Waiting 0.5 s lets the show fade end, which is when Shown follows ShowStarted.
    EXPECT_EQ(actions, (std::vector<A>{A::Created, A::Queued, A::ShowStarted, A::Shown}));
}

TEST_F(PopupTest, QueueMovesOnWhenTheVisiblePopupIsDestroyed) {
    UIPopup* first = UIPopup::GetPopup("Question");
    UIPopup* second = UIPopup::GetPopup("Question");
    first->AddToQueue();
    second->AddToQueue();
    // Destroyed without Hide, so no hide animation or finished event can be what releases the
    // queue.
    engine::Object::Destroy(first->gameObject());
    world.RunFrames(2);
    EXPECT_EQ(second->visibility(), VisibilityState::Showing);
}

// A popup that answers the one on screen is queued next: it shows before a
// popup that was waiting already, which then follows it.
TEST_F(PopupTest, APopupQueuedNextGoesBeforeThoseWaiting) {
    UIPopup* onScreen = UIPopup::GetPopup("Question");
    UIPopup* waiting = UIPopup::GetPopup("Question");
    UIPopup* followUp = UIPopup::GetPopup("Question");
    onScreen->AddToQueue();
    waiting->AddToQueue();
    // Goes to the head of the waiting popups but does not push aside the one on screen, so nothing
    // changes until that one is gone.
    followUp->AddToQueueNext();
    EXPECT_EQ(followUp->visibility(), VisibilityState::NotVisible);
    EXPECT_EQ(UIPopup::QueuedPopupsCount(), 2u);

    engine::Object::Destroy(onScreen->gameObject());
    world.RunFrames(2);
    EXPECT_EQ(followUp->visibility(), VisibilityState::Showing);
    EXPECT_EQ(waiting->visibility(), VisibilityState::NotVisible);
    engine::Object::Destroy(followUp->gameObject());
    world.RunFrames(2);
    // The popup that was overtaken keeps its place and comes up after the follow-up.
    EXPECT_EQ(waiting->visibility(), VisibilityState::Showing);
}

TEST_F(PopupTest, HideFinishedListenersRunBeforeThePopupGoes) {
    UIPopup* popup = UIPopup::GetPopup("Question");
    int finished = 0;
    // Add returns a handle, and Remove needs it to take off this one listener and leave the other.
    auto handler = popup->OnHideFinished.Add([&] { ++finished; });
    popup->OnHideFinished.Add([&] { ++finished; });
    EXPECT_EQ(popup->OnHideFinished.Count(), 2u);
    popup->OnHideFinished.Remove(handler);
    EXPECT_EQ(popup->OnHideFinished.Count(), 1u);
    popup->Show(true);
    // An instant hide runs the finished listeners within the call, so the count can be read
    // without a frame.
    popup->Hide(true);
    EXPECT_EQ(finished, 1);
}

TEST_F(PopupTest, UnknownTemplateGivesNoPopup) {
    // Has to exist before the lookup, since the message is logged during that call.
    testsupport::LogRecorder log;
    EXPECT_EQ(UIPopup::GetPopup("NoSuchPopup"), nullptr);
    EXPECT_TRUE(log.Contains("Popup template \"NoSuchPopup\" not found"));
}

TEST_F(PopupTest, ShippedTemplatesLoadAndBehaveAsDesigned) {
    // An assert, because without the shipped templates every lookup below would fail for the same
    // reason.
    ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
    for (const char* name : {"TwoOptionsRedButtonPopup", "OneOptionNoSubtitleShortPopup"}) {
        UIPopup* popup = UIPopup::GetPopup(name);
        ASSERT_NE(popup, nullptr) << name;
        EXPECT_EQ(popup->labelCount(), 2u);
        EXPECT_TRUE(popup->container()->showAnimation().animated()) << name;
        popup->Show(true);
        toolkit::EventSystem::Tap({5, 5});
        // The client's templates keep their question open until it is answered by a button.
        EXPECT_TRUE(popup->IsVisible()) << name << " must not close on an overlay tap";
        int actions = 0;
        popup->SetButtonsCallbacks({[&] { ++actions; }});
        // Button names differ between templates, so the path is built from the name found on the
        // popup.
        const std::string button = popup->GetButton(0)->gameObject()->name();
        EXPECT_TRUE(testsupport::TapPath(Path(popup, "Container/Buttons/" + button)));
        EXPECT_EQ(actions, 1);
        EXPECT_FALSE(popup->IsVisible()) << name << " closes on its buttons";
        // Gives the hide animation time to end, so that the popup does not cover the next one in
        // the loop.
        world.RunFor(1);
    }
    // A field on a popup can be tapped and typed into.
    for (const char* name : {"SingleInputFieldPopup", "SearchUserPopup"}) {
        UIPopup* input = UIPopup::GetPopup(name);
        ASSERT_NE(input, nullptr) << name;
        // The input field is a component on the second label's object, so it is found through that
        // label.
        auto* field = input->GetLabel(1)->GetComponent<toolkit::InputField>();
        ASSERT_NE(field, nullptr) << name;
        input->Show(true);
        // No frame has run since Show, so the layout is brought up to date here before sizes are
        // measured and taps are aimed.
        toolkit::Canvas::ForceUpdateCanvases();
        EXPECT_GE(toolkit::RectTransform::Of(field->gameObject())->rect().height, 40) << name;
        // The tap gives the field the focus; typed text goes to whatever holds it.
        EXPECT_TRUE(testsupport::TapObject(field->gameObject())) << name;
        toolkit::EventSystem::TypeText("typed");
        EXPECT_EQ(field->text(), "typed") << name;
        input->Hide(true);
        world.RunFor(1);
    }
}

// A popup headed by a picture shows its title whole: the picture, as tall
// as it comes, stands on the panel's top edge above the title's words.
TEST_F(PopupTest, AHeadingPictureStandsClearOfTheTitle) {
    ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
    const toolkit::SpritePtr picture = toolkit::Sprite::Create(
        std::make_shared<engine::Texture>(200, 180, engine::Color{1, 0.8f, 0.2f, 1}));
    for (const char* name : {"FreeCoinsPopup", "FreeCoinsHighPopup", "FreeRewardPopup"}) {
        // Adds the template's name to any failure in this round of the loop.
        SCOPED_TRACE(name);
        UIPopup* popup = UIPopup::GetPopup(name);
        ASSERT_NE(popup, nullptr);
        popup->SetLabelsTexts({"Free coins for you!", "Watch a video"});
        popup->SetImage(picture, true);
        popup->Show(true);
        toolkit::Canvas::ForceUpdateCanvases();
        engine::GameObject* image = popup->gameObject()->Find("Container/Image");
        ASSERT_NE(image, nullptr);
        const engine::Rect pictureBox = toolkit::RectTransform::Of(image)->worldRect();
        const engine::Rect panel = popup->containerRect()->worldRect();
        const std::vector<engine::Rect> title = testsupport::DrawnLineBoxes(*popup->GetLabelText(0));
        ASSERT_FALSE(title.empty());
        // The y axis points up: y is a box's lower edge and yMax its upper one. The picture's
        // lower edge must not be below the top of the title's first line, yet must be below the
        // panel's top, so the picture overlaps the panel's edge and sticks out above it.
        EXPECT_GE(pictureBox.y, title.front().yMax()) << "the picture covers the title";
        EXPECT_LT(pictureBox.y, panel.yMax()) << "the picture stands on the panel";
        EXPECT_GT(pictureBox.yMax(), panel.yMax());
        popup->Hide(true);
        world.RunFor(1);
    }
}

TEST(PopupTemplateData, BrokenTemplatesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"buttons": [{"label": "x"}]})", "needs a name"},
        {R"({"size": [1]})", "size must be"},
        {R"({"showAnimation": "Nope"})", "no animation named Nope"},
        {R"({"showAnimation": {"fade": {"ease": "Wobbly"}}})", "unknown ease"},
        {R"({"overlayColor": "#12"})", "not a colour"},
        {R"({"labels": [{"name": "A", "fontSize": "big"}]})", "fontSize must be a number"},
    };
    // Each text is valid JSON, so the refusal comes from the template parser and not from the JSON
    // library. Only a part of the message is looked for, which leaves its other words free to
    // change.
    for (const Case& c : cases) {
        std::string error;
        auto parsed = PopupTemplate::FromJson("P", nlohmann::json::parse(c.json), {}, &error);
        EXPECT_FALSE(parsed) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
