/*
 * Drives the screen and popup base classes inside a small running UI: each test builds its
 * objects, calls Show or Hide or taps a button, steps the world's clock and compares what was
 * recorded. Screens come from the fixture's AddScreen and fade over kScreenFade, so a test must
 * run the clock past that time before it expects the completed hooks. Popups are mostly copies of
 * a template called "Choice", which PopupBaseTest registers before each of its tests. Analytics
 * checks read the events that the fixture's recorders collected.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "support/UiTap.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/PopupTemplate.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/BaseNotificationPopup.h"
#include "ui/BasePopup.h"
#include "ui/IDisposable.h"
#include "ui/IResetableUI.h"
#include "ui/PopupHelper.h"
#include "ui/UIParticleController.h"
#include "ui/UIPopupExtensions.h"

namespace {

using Strings = std::vector<std::string>;

// Shows when a hide resets the parts below a screen: the count is still 0 while the fade-out runs
// and 1 once it has ended.
class CountingReset : public engine::Component, public IResetableUI {
public:
    void Reset() override { ++resets; }
    int resets = 0;
};

// Two of these are summed in an OnClose handler, so the total tells how many parts were already
// disposed when the event came.
class CountingDispose : public engine::Component, public IDisposable {
public:
    void Dispose() override { ++disposals; }
    int disposals = 0;
};

// Answers true to IsCarouselSlide, which lets a test ask a screen without a view about its state.
class CarouselPage : public UIScreen {
public:
    bool IsCarouselSlide() const override { return true; }
};

using ScreenBaseTest = ScreenTest;

TEST_F(ScreenBaseTest, HooksRunOnceEachAndVisibilityFollowsTheAnimations) {
    CountingReset* resetable = nullptr;
    toolkit::ParticleSystem* effect = nullptr;
    toolkit::ParticleSystem* inactiveEffect = nullptr;
    // The controller gets its particle system after AddComponent. That is early enough because the
    // screen object is still inactive while it is being filled, so the controller wakes with the
    // field set.
    auto addEffect = [](engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        auto* system = go->AddComponent<toolkit::ParticleSystem>();
        go->AddComponent<UIParticleController>()->_particleSystem = system;
        return system;
    };
    // AddScreen calls this before it adds the screen component, so the children are in place when
    // the screen wakes. The outer pointers are captured by reference and stay usable for the
    // checks below.
    auto fill = [&](engine::GameObject* go) {
        resetable = engine::GameObject::Create("Resetable", go)->AddComponent<CountingReset>();
        effect = addEffect(go, "Sparkles");
        inactiveEffect = addEffect(go, "Stars");
        inactiveEffect->gameObject()->SetActive(false);  // collected too
    };
    auto* screen = AddScreen<RecordingScreen>("GamesList", canvas->gameObject(), true, fill);
    int completions = 0;
    screen->OnShowComplete += [&](UIScreen* sender) {
        EXPECT_EQ(sender, screen);
        ++completions;
    };
    world.RunFrames(1);
    EXPECT_TRUE(effect->isPaused());  // stands still while the screen is hidden
    EXPECT_FALSE(inactiveEffect->isPlaying());

    // The manager's path for a screen that asks to be shown: ShowSelf, then Show.
    screen->ShowSelf(false);
    screen->Show(false);
    EXPECT_TRUE(screen->IsActive());
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(inactiveEffect->isPlaying());
    // Runs to 0.35 s, past the 0.25 s fade. A count of 1 then shows that ShowSelf followed by Show
    // completes once, not twice.
    world.RunFor(kScreenFade + 0.1);
    EXPECT_EQ(completions, 1);

    // Set before the hide, since WasConcurrentWithScreens is expected to answer false as soon as
    // the hide has begun.
    screen->IsConcurrentWithScreens = false;
    screen->Hide(false);
    EXPECT_FALSE(screen->IsVisible());  // hiding no longer counts as visible
    EXPECT_FALSE(screen->WasConcurrentWithScreens());
    // The reset has to wait for the end of the fade-out; an earlier one would change the contents
    // while they can still be seen.
    EXPECT_EQ(resetable->resets, 0);
    world.RunFor(kScreenFade + 0.1);
    EXPECT_EQ(screen->hooks,
              (Strings{"ShowStarted", "ShowCompleted", "HideStarted", "HideCompleted"}));
    EXPECT_EQ(resetable->resets, 1);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_TRUE(effect->isPaused());

    // A hide without a show before it runs no hooks: the listeners went with the hide.
    screen->hooks.clear();
    // Shows the view directly, past the screen's own Show. An instant show leaves no fade to wait
    // for, so the empty list can be checked at once.
    screen->UIElement()->Show(true);
    EXPECT_TRUE(screen->hooks.empty());
}

// "GamesList" becomes "games_list" on the first call. After the rename a fresh computation would
// give "shop_screen", so the unchanged answer proves that the first one is kept, while Name()
// follows the view.
TEST_F(ScreenBaseTest, TheAnalyticsNameIsTheViewNameInSnakeCaseComputedOnce) {
    auto* screen = AddScreen<RecordingScreen>("GamesList", canvas->gameObject());
    EXPECT_EQ(screen->GetAnalyticsName(), "games_list");
    screen->UIElement()->set_viewName("ShopScreen");
    EXPECT_EQ(screen->GetAnalyticsName(), "games_list");
    EXPECT_EQ(screen->Name(), "ShopScreen");
    EXPECT_EQ(screen->ElementCategory(), "Screens");
    EXPECT_EQ(screen->ToString(), "RecordingScreen");
}

// The request goes out through OnSelfHide with the instant flag passed along. This listener only
// notes it, so the screen must still be visible two frames later; comparing the whole list also
// proves that it was raised exactly once.
TEST_F(ScreenBaseTest, HideSelfOnlyAsksAndTheScreenStaysShown) {
    auto* screen = AddScreen<RecordingScreen>("Home", canvas->gameObject(), false);
    std::vector<bool> asked;
    screen->OnSelfHide += [&](UIScreen*, bool instant) { asked.push_back(instant); };
    screen->HideSelf(true);
    world.RunFrames(2);
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_TRUE(screen->IsVisible());
}

TEST_F(ScreenBaseTest, TheMessagePopupGateClosesOnlyOnScreensThatAcceptThem) {
    auto* accepting = AddScreen<RecordingScreen>("Home", canvas->gameObject());
    auto* other = AddScreen<RecordingScreen>("Shop", canvas->gameObject());
    // CanShowGamePopups starts as true on both screens, so a false afterwards can only come from
    // Show. The other screen keeps the default of the concurrency flag and must keep its gate
    // open.
    accepting->IsConcurrentWithNotificationsPopups = true;
    accepting->CanShowGamePopups = true;
    other->CanShowGamePopups = true;
    accepting->Show(true);
    other->Show(true);
    EXPECT_FALSE(accepting->CanShowGamePopups);
    EXPECT_TRUE(other->CanShowGamePopups);
}

TEST_F(ScreenBaseTest, AScreenWithoutViewCannotBeShownButACarouselPageNeedsNone) {
    engine::GameObject* bare = engine::GameObject::Create("Bare", canvas->gameObject());
    auto* screen = bare->AddComponent<RecordingScreen>();
    try {
        screen->Show(false);
        // Reached only when Show returns normally. The error must name the object, here "Bare", so
        // that a screen lacking its view can be found in the scene.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Bare"), std::string::npos) << error.what();
    }
    auto* page =
        engine::GameObject::Create("Page", canvas->gameObject())->AddComponent<CarouselPage>();
    EXPECT_EQ(page->UIElement(), nullptr);
    EXPECT_FALSE(page->IsVisible());
}

// ---- popups ----------------------------------------------------------------

class PopupBaseTest : public ScreenTest {
protected:
    // The builder runs later, when GetPopup asks for the name, so it holds its own copy of the
    // local data. Order counts in both lists: label index 1 is the message, and button names and
    // callbacks are matched by position.
    void SetUp() override {
        toolkit::PopupTemplate data;
        data.name = "Choice";
        data.labels = {{"Title", "Title"}, {"Message", "{0} joined."}};
        data.buttons = {{"Button1", "No"}, {"Button2", "Yes"}, {"Unnamed", "?", false}};
        toolkit::PopupTemplates::Register(
            data.name, [data](engine::GameObject* parent) { return data.Build(parent); });
    }
    // Takes the button's current object name: after SetButtonsNames the second button is found
    // under "delete", no longer under "Button2".
    static std::string ButtonPath(toolkit::UIPopup* popup, const std::string& name) {
        return popup->gameObject()->path() + "/Container/Buttons/" + name;
    }
};

// The action itself takes the snapshot of sent events, so "home:delete_user_popup:delete" can be
// in it only if the report went out first. The name is built from "home", the popup name in snake
// case and the button name.
TEST_F(PopupBaseTest, AButtonReportsItsTapBeforeItActs) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("Choice");
    UIPopupExtensions::SetPopupAnalyticsName(popup, "home", "DeleteUserPopup");
    EXPECT_EQ(popup->analyticsName(), "home:delete_user_popup");
    popup->SetButtonsNames({"cancel", "delete", "Unnamed"});
    Strings seen;
    UIPopupExtensions::SetButtonsCallbacks(
        popup, {nullptr, [&] { seen = DesignEvents(); }, [&] { seen.push_back("unnamed"); }});
    popup->Show(true);

    // Tapped first because the other action overwrites the list. This button's action runs, yet no
    // event is sent for it.
    ASSERT_TRUE(testsupport::TapPath(ButtonPath(popup, "Unnamed")));
    EXPECT_EQ(seen, Strings{"unnamed"});
    EXPECT_TRUE(DesignEvents().empty());
    ASSERT_TRUE(testsupport::TapPath(ButtonPath(popup, "delete")));
    EXPECT_EQ(seen, Strings{"home:delete_user_popup:delete"});
}

TEST_F(PopupBaseTest, AButtonWithoutActionOrAPopupWithoutNameReportsNothing) {
    toolkit::UIPopup* unnamed = toolkit::UIPopup::GetPopup("Choice");
    int actions = 0;
    UIPopupExtensions::SetButtonsCallbacks(unnamed, {[&] { ++actions; }, nullptr});
    unnamed->Show(true);
    testsupport::TapPath(ButtonPath(unnamed, "Button1"));
    EXPECT_EQ(actions, 1);
    world.RunFor(1);

    toolkit::UIPopup* named = toolkit::UIPopup::GetPopup("Choice");
    // An empty first part leaves no prefix and no leading colon.
    UIPopupExtensions::SetPopupAnalyticsName(named, "", "ConnectionErrorPopup");
    EXPECT_EQ(named->analyticsName(), "connection_error_popup");
    UIPopupExtensions::SetButtonsCallbacks(named, {nullptr, [&] { ++actions; }});
    named->Show(true);
    // Button1 has a null callback, so the count stays at 1 and nothing is reported although the
    // popup has a name.
    testsupport::TapPath(ButtonPath(named, "Button1"));
    EXPECT_TRUE(DesignEvents().empty());
    EXPECT_EQ(actions, 1);
}

// One part sits under an inactive object and must be disposed as well. "close after 2" as the
// single entry means that both were disposed before OnClose, and that it was raised once.
TEST_F(PopupBaseTest, WhenThePopupHasHiddenItsPartsAreDisposedAndOnCloseRaised) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("Choice");
    engine::GameObject* root = popup->gameObject();
    auto* part = engine::GameObject::Create("Avatar", root)->AddComponent<CountingDispose>();
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", root);
    hidden->SetActive(false);
    auto* hiddenPart = hidden->AddComponent<CountingDispose>();
    auto* script = root->AddComponent<BasePopup>();
    EXPECT_EQ(script->UIPopup(), popup);
    EXPECT_EQ(script->GetAnalyticsName(), "");
    Strings seen;
    script->OnClose += [&] {
        seen.push_back("close after " + std::to_string(part->disposals + hiddenPart->disposals));
    };
    popup->Show(true);
    // No callbacks were set, so the tap alone has to close the popup; the second that follows lets
    // the hide finish.
    testsupport::TapPath(ButtonPath(popup, "Button2"));
    world.RunFor(1);
    EXPECT_EQ(seen, Strings{"close after 2"});

    // Nothing to dispose and nobody listening: the hide just ends.
    toolkit::UIPopup* plain = toolkit::UIPopup::GetPopup("Choice");
    plain->gameObject()->AddComponent<BasePopup>();
    plain->Show(true);
    plain->Hide(true);
    world.RunFrames(1);
    EXPECT_EQ(toolkit::UIPopup::VisiblePopups().size(), 0u);
}

TEST_F(PopupBaseTest, AMessagePopupKeepsItsDesignedMessageAsFormat) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("Choice");
    engine::GameObject* root = popup->gameObject();
    // Kept inactive until the label is assigned, so the script wakes with it and can read "{0}
    // joined." before SetLabelsTexts replaces the visible text.
    root->SetActive(false);
    auto* script = root->AddComponent<BaseNotificationPopup>();
    script->_messageTMP = popup->GetLabelText(1);
    root->SetActive(true);
    popup->SetLabelsTexts({"Title", "Ada joined."});
    EXPECT_EQ(script->InitialMessage, "{0} joined.");
}

TEST_F(PopupBaseTest, HandPlacedPopupsStartHidden) {
    engine::GameObject* holder = engine::GameObject::Create("Popups", canvas->gameObject());
    toolkit::PopupTemplate data;
    data.name = "Placed";
    engine::GameObject* placed = data.Build(holder);
    toolkit::UIPopup* popup = placed->GetComponent<toolkit::UIPopup>();
    popup->Show(true);
    // Added after the popup is shown: the popup is still visible right after this call and hidden
    // one frame later.
    holder->AddComponent<PopupHelper>();
    EXPECT_TRUE(popup->IsVisible());
    world.RunFrames(1);
    EXPECT_FALSE(popup->IsVisible());
}

}  // namespace
