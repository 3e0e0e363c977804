/*
 * Drives small interface widgets through calls and simulated taps while the test world advances
 * time, then checks what they show and announce. The common fixture records analytics and creates
 * objects that stay inactive until their components are wired. A test or its SetUp activates the
 * root and runs a frame before using the widget. Animated widgets are sampled in the middle of
 * their motion and again after it should have ended, so the lengths passed to RunFor matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "engine/GameObject.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/Button.h"
#include "toolkit/Canvas.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/EventSystem.h"
#include "toolkit/Image.h"
#include "toolkit/InputField.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIView.h"
#include "ui/ColorSwitchButton.h"
#include "ui/DotAnimator.h"
#include "ui/DotsController.h"
#include "ui/ObjectSwitcherToggleWrapper.h"
#include "ui/SearchController.h"
#include "ui/Slide.h"
#include "ui/SliderController.h"
#include "ui/SlidingSwitch.h"
#include "ui/UIAnimationController.h"

namespace {

using engine::GameObject;

class WidgetTest : public testsupport::UiTest {
protected:
    // The recorders are installed in the constructor, before any SetUp builds a widget, so reports
    // made while a widget wakes are caught too.
    WidgetTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

    // An object that is inactive while its references are set, so that its
    // components wake with them, as in a loaded scene.
    GameObject* Dormant(const char* name, GameObject* parent = nullptr) {
        GameObject* object =
            Box(name, parent != nullptr ? parent : canvas->gameObject(), 100, 100, 200, 60)
                ->gameObject();
        // The caller adds components and sets references next, and must then activate the object
        // itself.
        object->SetActive(false);
        return object;
    }

    // Picks the design calls out of the recorded analytics and keeps their order, so a test can
    // compare the exact list of events.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const auto& call : sent.gameplayAnalytics->Named("design"))
            names.push_back(call["event"].get<std::string>());
        return names;
    }

    device::AnalyticsServices::Recorders sent;
};

class SlidingSwitchTest : public WidgetTest {
protected:
    static constexpr engine::Color kOffColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr engine::Color kOnColor{0.2f, 0.8f, 0.3f, 1};

    // Builds a switch 200 wide and activates it last, so it wakes with the designed knob, text and
    // colors already in place.
    void SetUp() override {
        GameObject* root = Dormant("Switch");
        root->AddComponent<toolkit::Button>();
        knob = Box("Knob", root, 0, 0, 60, 50);
        knob->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
        knob->set_pivot({0, 0.5f});
        // With the pivot on its left edge and a width of 60, the knob spans -30 to 30 around the
        // anchor, which is the middle of the switch.
        knob->set_anchoredPosition({-30, 0});
        description =
            Box("Description", root, 0, 0, 100, 20)->gameObject()->AddComponent<toolkit::Text>();
        // The switch takes this text and color as the designed ones when it wakes, and goes back
        // to them later.
        description->set_text("Sound effects");
        description->set_color({0.1f, 0.2f, 0.3f, 1});
        sliding = root->AddComponent<SlidingSwitch>();
        sliding->knob = knob;
        sliding->button = root->GetComponent<toolkit::Button>();
        sliding->toggleContainerImage = root->GetComponent<toolkit::Image>();
        sliding->containerColorA = kOffColor;
        sliding->containerColorB = kOnColor;
        sliding->descriptionLabel = description;
        sliding->optionALabel = Box("Off", root, 0, 0, 10, 10)->gameObject();
        sliding->optionBLabel = Box("On", root, 0, 0, 10, 10)->gameObject();
        sliding->analyticsGroupName = "settings";
        sliding->analyticsButtonName = "sound";
        // Subscribed before activation, so an announcement made while waking would be recorded and
        // upset the tests that expect an exact list.
        sliding->OnToggle.Add([this](bool on) { toggles.push_back(on); });
        root->SetActive(true);
        world.RunFrames(1);
    }

    // Being at rest takes more than the state flag: pivot, position, width and labels must agree
    // with it, so a slide that stopped half-way is caught.
    void ExpectRestingOff() const {
        EXPECT_FALSE(sliding->IsOn());
        EXPECT_FLOAT_EQ(knob->pivot().x, SlidingSwitch::LeftPivot);
        EXPECT_FLOAT_EQ(knob->anchoredPosition().x, -30);
        // The width at rest is the switch's own 35 and not the designed 60.
        EXPECT_FLOAT_EQ(knob->rect().width, 35);
        EXPECT_TRUE(sliding->optionALabel->activeSelf());
        EXPECT_FALSE(sliding->optionBLabel->activeSelf());
    }
    void ExpectRestingOn() const {
        EXPECT_TRUE(sliding->IsOn());
        EXPECT_FLOAT_EQ(knob->pivot().x, SlidingSwitch::RightPivot);
        // The mirror image of the off position: -30 becomes 30.
        EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 30);
        EXPECT_FLOAT_EQ(knob->rect().width, 35);
        EXPECT_FALSE(sliding->optionALabel->activeSelf());
        EXPECT_TRUE(sliding->optionBLabel->activeSelf());
    }
    // Goes in as a tap on the object and not as a call on the switch, so whether the switch is
    // interactable plays its part.
    bool Tap() { return testsupport::TapObject(sliding->gameObject()); }

    toolkit::RectTransform* knob = nullptr;
    toolkit::Text* description = nullptr;
    SlidingSwitch* sliding = nullptr;
    std::vector<bool> toggles;
};

TEST_F(SlidingSwitchTest, StartsOffAtRestWithItsPositionsWorkedOutFromTheDesignedKnob) {
    ExpectRestingOff();
    EXPECT_FALSE(sliding->IsToggling());
    // The targets are mirrored around the anchor, at -65 and 65, just as the resting positions are
    // at -30 and 30.
    EXPECT_FLOAT_EQ(sliding->targetXPositionA, -65);
    EXPECT_FLOAT_EQ(sliding->targetXPositionB, 65);
    EXPECT_FLOAT_EQ(sliding->pivotResetPositionB, 30);
    EXPECT_EQ(sliding->toggleContainerImage->color(), kOffColor);
    // The name joins the button name and the current state; a reported event puts the group in
    // front, as in "settings:sound_off".
    EXPECT_EQ(sliding->GetAnalyticsName(), "sound_off");
}

TEST_F(SlidingSwitchTest, SetValueSlidesQuietlyAndATapThenAnnouncesAndReports) {
    // The second argument asks for an instant change; with false the knob slides, while the state
    // and the container color change at once.
    sliding->SetValue(true, false);
    EXPECT_TRUE(sliding->IsToggling());
    EXPECT_EQ(sliding->toggleContainerImage->color(), kOnColor);
    world.RunFor(0.12);
    EXPECT_GT(knob->rect().width, 35) << "the knob stretches on its way";
    // 0.42 seconds have passed by now, which is enough for the slide to end.
    world.RunFor(0.3);
    ExpectRestingOn();
    EXPECT_FALSE(sliding->IsToggling());
    // A value set from code neither raises OnToggle nor reports to analytics; the tap below does
    // both.
    EXPECT_TRUE(toggles.empty());
    EXPECT_TRUE(DesignEvents().empty());

    EXPECT_TRUE(Tap());
    // Checked before time moves on: the announcement comes with the tap and does not wait for the
    // knob to arrive.
    EXPECT_EQ(toggles, std::vector<bool>{false});
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"settings:sound_off"});
    world.RunFor(0.4);
    ExpectRestingOff();
}

TEST_F(SlidingSwitchTest, ASecondTapDuringTheSlideCompletesTheFirstAndStartsFromThere) {
    EXPECT_TRUE(Tap());
    world.RunFor(0.1);
    EXPECT_TRUE(sliding->IsToggling());
    EXPECT_TRUE(Tap());
    // The first slide has landed on; the second has not moved yet.
    EXPECT_FLOAT_EQ(knob->pivot().x, SlidingSwitch::RightPivot);
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 30);
    // The state flips with the tap, ahead of the knob, which still sits at the on position.
    EXPECT_FALSE(sliding->IsOn());
    world.RunFor(0.4);
    ExpectRestingOff();
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    EXPECT_EQ(DesignEvents(),
              (std::vector<std::string>{"settings:sound_on", "settings:sound_off"}));
}

TEST_F(SlidingSwitchTest, InstantValuesLandAtOnceAndSettingTheSameValueDoesNothing) {
    sliding->SetValue(true, true);
    ExpectRestingOn();
    // The value is already on, so no slide begins although one was asked for.
    sliding->SetValue(true, false);
    EXPECT_FALSE(sliding->IsToggling());
    // Init puts the switch back to off without a slide; its argument is not the new value.
    sliding->Init(true);
    world.RunFrames(1);
    EXPECT_FALSE(sliding->IsOn());
    EXPECT_FALSE(sliding->IsToggling());
}

TEST_F(SlidingSwitchTest, ANotInteractableSwitchIgnoresTapsAndMayExplainWhy) {
    // Red stands in for a color changed at run time, to show that giving a reason also brings the
    // designed color back.
    description->set_color({1, 0, 0, 1});
    sliding->SetInteractable(false, "Sign in to change this");
    EXPECT_EQ(description->text(), "Sign in to change this");
    EXPECT_EQ(description->color(), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    Tap();
    world.RunFor(0.4);
    ExpectRestingOff();
    EXPECT_TRUE(toggles.empty());
    EXPECT_TRUE(DesignEvents().empty());

    // An empty reason leaves the earlier explanation in place.
    sliding->SetInteractable(false, "");
    EXPECT_EQ(description->text(), "Sign in to change this");
    // Enabling the switch restores the designed text, whatever message is passed along.
    sliding->SetInteractable(true, "ignored");
    EXPECT_EQ(description->text(), "Sound effects");
    Tap();
    EXPECT_EQ(toggles, std::vector<bool>{true});
}

class SliderTest : public WidgetTest {
protected:
    // Builds three pages and three dots under one root. The slides and dot animators are never
    // handed to their controllers, which have to find them among the children.
    void SetUp() override {
        GameObject* root = Dormant("Tutorial");
        GameObject* dotsRow = Box("Dots", root, 0, 0, 100, 10)->gameObject();
        auto* dotsController = dotsRow->AddComponent<DotsController>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Slide" + std::to_string(i);
            GameObject* page = Box(name.c_str(), root, 0, 0, 200, 60)->gameObject();
            page->AddComponent<toolkit::Canvas>();
            // The alpha of these groups is what the tests read to follow the fades.
            groups.push_back(page->AddComponent<toolkit::CanvasGroup>());
            page->AddComponent<Slide>();
            GameObject* dot =
                Box(("Dot" + std::to_string(i)).c_str(), dotsRow, 0, 0, 10, 10)->gameObject();
            auto* animator = dot->AddComponent<DotAnimator>();
            animator->activeImage =
                Box("Filled", dot, 0, 0, 10, 10)->gameObject()->GetComponent<toolkit::Image>();
            dots.push_back(animator);
        }
        slider = root->AddComponent<SliderController>();
        slider->dots = dotsController;
        root->SetActive(true);
        world.RunFrames(1);
    }
    Slide* SlideAt(int i) const { return slider->slides()[static_cast<std::size_t>(i)].get(); }
    // Dots stay filled up to the current slide, so the count is its index plus one: index 1 gives
    // 2.
    int ActiveDots() const {
        int active = 0;
        for (DotAnimator* dot : dots)
            active += dot->IsActive() ? 1 : 0;
        return active;
    }

    SliderController* slider = nullptr;
    std::vector<toolkit::CanvasGroup*> groups;
    std::vector<DotAnimator*> dots;
};

TEST_F(SliderTest, EverySlideStartsHiddenAndTheOwnerShowsTheFirst) {
    // Fatal on a mismatch, because SlideAt indexes without a check.
    ASSERT_EQ(slider->slides().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(SlideAt(i)->IsActive()) << i;
        EXPECT_FLOAT_EQ(groups[static_cast<std::size_t>(i)]->alpha(), 0) << i;
    }
    // The controller shows nothing by itself. Passing true shows the slide at full alpha without
    // waiting for a fade.
    slider->SetActive(0, true);
    EXPECT_TRUE(SlideAt(0)->IsActive());
    EXPECT_FLOAT_EQ(groups[0]->alpha(), 1);
    EXPECT_EQ(ActiveDots(), 1);
    EXPECT_FALSE(slider->IsInTransition());
}

TEST_F(SliderTest, ASwipeDuringTheFadeOutIsIgnoredAndOneAfterTheNextSlideShowsIsTaken) {
    slider->SetActive(0, true);
    int hidden = 0;
    SlideAt(0)->OnHideComplete.Add([&](UIScreen*) { ++hidden; });

    slider->TryShowNext();
    EXPECT_TRUE(slider->IsInTransition());
    world.RunFor(0.15);
    // Proves that the fade-out is still running, which the two calls below depend on.
    EXPECT_GT(groups[0]->alpha(), 0.1f);
    slider->TryShowNext();  // ignored: still fading out
    slider->TryShowPrevious();
    world.RunFor(0.2);
    // 0.35 seconds after the swipe the first slide has finished hiding, and has said so once.
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(SlideAt(0)->IsActive());
    // The transition ends when the old slide is gone and the next begins to show, not when the
    // next has faded in.
    EXPECT_FALSE(slider->IsInTransition());
    EXPECT_EQ(slider->currentSlideIndex(), 1);
    EXPECT_TRUE(SlideAt(1)->IsActive());
    EXPECT_EQ(ActiveDots(), 2);

    slider->TryShowNext();  // accepted once the next slide has begun to show
    EXPECT_TRUE(slider->IsInTransition());
    // Long enough for the fade-out of one slide and the fade-in of the next.
    world.RunFor(0.7);
    EXPECT_EQ(slider->currentSlideIndex(), 2);
    EXPECT_TRUE(slider->IsDone());
    EXPECT_FLOAT_EQ(groups[2]->alpha(), 1);
    EXPECT_EQ(ActiveDots(), 3);

    slider->TryShowNext();  // at the end: ignored
    EXPECT_FALSE(slider->IsInTransition());
    // Going back empties a dot again: from 3 filled at index 2 to 2 at index 1.
    slider->TryShowPrevious();
    world.RunFor(0.7);
    EXPECT_EQ(slider->currentSlideIndex(), 1);
    EXPECT_FALSE(SlideAt(2)->IsActive());
    EXPECT_EQ(ActiveDots(), 2);
}

class SearchTest : public WidgetTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the scene data.
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        // Set before the search object wakes. The name is in lower case because the field turns
        // typed capitals into lower case before names are compared.
        player->user->username = "myselfname";
        UserManager::set_PlayerData(player);

        GameObject* root = Dormant("Search");
        GameObject* field = Box("Field", root, 0, 0, 150, 40)->gameObject();
        input = field->AddComponent<toolkit::InputField>();
        input->set_textComponent(field->AddComponent<toolkit::Text>());
        GameObject* buttonObject = Box("SearchButton", root, 160, 0, 40, 40)->gameObject();
        buttonView = buttonObject->AddComponent<toolkit::UIView>();
        search = root->AddComponent<SearchController>();
        search->inputField = input;
        search->searchButtonView = buttonView;
        search->searchButton = buttonObject->AddComponent<toolkit::Button>();
        search->prefix = Box("At", root, 0, 0, 10, 40)->gameObject();
        search->OnSearchClick.Add([this](const std::string& name) { searched.push_back(name); });
        root->SetActive(true);
        world.RunFrames(1);
    }
    // Returns the message of every notice that began to show, including those closed since. Label
    // 0 is the title and label 1 the message; the template and the title are checked on the way.
    std::vector<std::string> NoticesShown() const {
        std::vector<std::string> messages;
        for (const auto& entry : popups.Of(toolkit::UIPopup::Action::ShowStarted)) {
            EXPECT_EQ(entry.templateName, SearchController::kNoticeTemplate);
            EXPECT_EQ(entry.labels.at(0), "Notice");
            messages.push_back(entry.labels.at(1));
        }
        return messages;
    }

    testsupport::PopupRecorder popups;
    toolkit::InputField* input = nullptr;
    toolkit::UIView* buttonView = nullptr;
    SearchController* search = nullptr;
    std::vector<std::string> searched;
};

TEST_F(SearchTest, TypedCapitalsShowInLowerCaseAndTheButtonFollowsTheText) {
    EXPECT_FALSE(buttonView->IsVisible());
    EXPECT_FALSE(search->prefix->activeSelf());
    // Setting the text stands for typing: the controller writes the lower case form back into the
    // field and reveals the prefix and the button.
    input->set_text("JohnDoe");
    EXPECT_EQ(input->text(), "johndoe");
    EXPECT_TRUE(search->prefix->activeSelf());
    EXPECT_TRUE(buttonView->IsVisible());

    search->ResetInput();
    EXPECT_EQ(input->text(), "");
    EXPECT_FALSE(search->prefix->activeSelf());
    EXPECT_FALSE(buttonView->IsVisible());
}

TEST_F(SearchTest, RefusedAndOwnNamesGetTheirNoticeAndOnlyOthersAreSearched) {
    search->Search();  // empty: nothing
    input->set_text("ab");
    // Two letters are refused as a name, so a notice appears and OnSearchClick is not raised.
    search->Search();
    ASSERT_EQ(testsupport::PopupRecorder::Visible().size(), 1u);
    toolkit::EventSystem::Tap({5, 5});  // the notice closes on a tap of its overlay
    EXPECT_TRUE(testsupport::PopupRecorder::Visible().empty());
    // Becomes "myselfname" in the field, which is the player's own name.
    input->set_text("MyselfName");
    search->Search();
    // Closed at once, so that its overlay does not take the tap meant for the search button.
    for (toolkit::UIPopup* notice : testsupport::PopupRecorder::Visible())
        notice->Hide(true);
    input->set_text("friendly1");
    world.RunFor(1);
    EXPECT_TRUE(testsupport::TapObject(search->searchButton->gameObject()));

    // The exact list also shows that the empty search and the accepted name produced no notice.
    EXPECT_EQ(NoticesShown(), (std::vector<std::string>{SearchController::kWrongUserNameNotice,
                                                        SearchController::kOwnUserNameNotice}));
    EXPECT_EQ(searched, std::vector<std::string>{"friendly1"});
}

TEST_F(WidgetTest, AColorSwitchButtonChangesItsLookOncePerStateChange) {
    GameObject* root = Dormant("Play");
    auto* label = Box("Label", root, 0, 0, 10, 10)->gameObject()->AddComponent<toolkit::Text>();
    label->set_color({1, 1, 1, 1});
    auto* colorSwitch = root->AddComponent<ColorSwitchButton>();
    colorSwitch->button = root->AddComponent<toolkit::Button>();
    root->GetComponent<toolkit::Image>()->set_color({0, 0.6f, 0, 1});
    // Graphics and inactive colors are matched by index: the image gets the 0.4 grey and the label
    // the 0.7 grey.
    colorSwitch->graphics = {root->GetComponent<toolkit::Image>(), label};
    colorSwitch->inactiveColors = {{0.4f, 0.4f, 0.4f, 1}, {0.7f, 0.7f, 0.7f, 1}};
    root->SetActive(true);
    world.RunFrames(1);

    colorSwitch->SetState(ColorSwitchButton::State::Inactive);
    EXPECT_FALSE(colorSwitch->button->interactable());
    EXPECT_EQ(label->color(), (engine::Color{0.7f, 0.7f, 0.7f, 1}));
    // Blue is a marker: applying the inactive look a second time would paint it grey again.
    label->set_color({0, 0, 1, 1});
    colorSwitch->SetState(ColorSwitchButton::State::Inactive);
    EXPECT_EQ(label->color(), (engine::Color{0, 0, 1, 1})) << "the same state changes nothing";

    colorSwitch->SetState(ColorSwitchButton::State::Active);
    EXPECT_TRUE(colorSwitch->button->interactable());
    // White returns and not the blue painted on meanwhile, so the remembered color dates from
    // before the switch to Inactive.
    EXPECT_EQ(label->color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(root->GetComponent<toolkit::Image>()->color(), (engine::Color{0, 0.6f, 0, 1}));
}

TEST_F(WidgetTest, AToggleWrapperSwapsItsObjectsAndAnnouncesItselfWhenOn) {
    GameObject* root = Dormant("Tab");
    auto* wrapper = root->AddComponent<ObjectSwitcherToggleWrapper>();
    auto* toggle = root->AddComponent<toolkit::Toggle>();
    wrapper->toggle = toggle;
    wrapper->normalObject = Box("Normal", root, 0, 0, 10, 10)->gameObject();
    wrapper->selectedObject = Box("Selected", root, 0, 0, 10, 10)->gameObject();
    // The index identifies the sender in the announced list.
    wrapper->Index = 2;
    std::vector<int> announced;
    wrapper->ToggleIsOn.Add(
        [&](ObjectSwitcherToggleWrapper* on) { announced.push_back(on->Index); });
    root->SetActive(true);
    world.RunFrames(1);
    EXPECT_TRUE(wrapper->normalObject->activeSelf());
    EXPECT_FALSE(wrapper->selectedObject->activeSelf());

    toggle->set_isOn(true);
    EXPECT_FALSE(wrapper->normalObject->activeSelf());
    EXPECT_TRUE(wrapper->selectedObject->activeSelf());
    toggle->set_isOn(false);
    EXPECT_TRUE(wrapper->normalObject->activeSelf());
    // Two changes but one entry: turning the toggle off swaps the objects back without an
    // announcement.
    EXPECT_EQ(announced, std::vector<int>{2});
}

TEST_F(WidgetTest, AStoppedAnimationGoesBackToTheDesignedPlaceAndWaitsForPlay) {
    GameObject* root = Dormant("PlayButton");
    // An endless move 20 units up and back, half a second each way, that does not start by itself.
    auto* animation = root->AddComponent<toolkit::TweenAnimation>();
    animation->settings.kind = toolkit::TweenAnimationSettings::Kind::LocalMove;
    animation->settings.endValue = {0, 20, 0};
    animation->settings.relative = true;
    animation->settings.duration = 0.5f;
    animation->settings.loops = -1;
    animation->settings.loopType = toolkit::LoopType::Yoyo;
    animation->settings.autoPlay = false;
    auto* controller = root->AddComponent<UIAnimationController>();
    root->SetActive(true);
    world.RunFrames(1);
    const engine::Vector3 designed = root->transform().localPosition();

    controller->TryPlayAnimation();  // may not animate yet
    world.RunFor(0.3);
    EXPECT_EQ(root->transform().localPosition(), designed);

    // Unlike TryPlayAnimation, this does not ask for permission; it also grants it, as the last
    // check of the test shows.
    controller->PlayAnimation();
    world.RunFor(0.3);
    EXPECT_GT(root->transform().localPosition().y, designed.y + 1);

    // Permission is withdrawn at once, while the object gets 0.4 seconds to return to its place.
    // The later TryPlayAnimation therefore moves nothing.
    controller->StopAnimation(true);
    EXPECT_FALSE(controller->CanAnimate);
    world.RunFor(0.4);
    EXPECT_NEAR(root->transform().localPosition().y, designed.y, 1e-3);
    EXPECT_FALSE(animation->isPlaying());
    controller->TryPlayAnimation();
    world.RunFor(0.3);
    EXPECT_NEAR(root->transform().localPosition().y, designed.y, 1e-3);

    controller->PlayAnimation();
    world.RunFor(0.2);
    // A pause holds the object where it is and keeps the permission to animate, whereas a stop
    // does neither.
    controller->PauseAnimation(false);
    const float paused = root->transform().localPosition().y;
    world.RunFor(0.3);
    EXPECT_FLOAT_EQ(root->transform().localPosition().y, paused);
    EXPECT_TRUE(controller->CanAnimate);
}

}  // namespace
