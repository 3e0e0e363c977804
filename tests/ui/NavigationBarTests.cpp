/*
 * Exercises a bottom navigation bar together with the screen manager: taps, screens opened by
 * other routes, a hidden bar and the restoring of an earlier selection. A tap selects a button and
 * reports it at once, then the button's mark grows, and only after that does the bar add the
 * button to its history and ask the manager for the screen. In the other direction, the manager
 * selects the matching button when it shows a screen. The waits in the tests separate these
 * stages, and the history, the analytics events and the current screen show which of them have
 * happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "support/RenderCheck.h"
#include "support/UiTap.h"
#include "toolkit/Image.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/NavButton.h"
#include "ui/NavigationMenu.h"

namespace {

// The manager is asked for a screen by its type, so each screen needs a class of its own even
// though they add nothing.
class DashboardScreen : public UIScreen {};
class GamesScreen : public UIScreen {};
class ShopScreen : public UIScreen {};
// A screen without the bar.
class QuestionsScreen : public UIScreen {};

// The screen manager with four screens and a bar of four buttons (the last
// opens nothing); the dashboard's button is selected as the scene starts.
class NavigationBarTest : public ScreenTest {
protected:
    // The screens come first because the buttons point to them, and the manager gets the bar
    // before it shows the dashboard, which brings the bar up with it.
    void SetUp() override {
        toolkit::RectTransform* screensRoot =
            toolkit::RectTransform::Create("Screens", canvas->gameObject());
        screensRoot->set_anchors({0, 0}, {1, 1});
        dashboard = AddBarScreen<DashboardScreen>("Dashboard", screensRoot, true);
        games = AddBarScreen<GamesScreen>("Games", screensRoot, true);
        shop = AddBarScreen<ShopScreen>("Shop", screensRoot, true);
        questions = AddBarScreen<QuestionsScreen>("Questions", screensRoot, false);
        manager = screensRoot->gameObject()->AddComponent<GlobalUIManager>();

        BuildBar();
        manager->_navigationMenu = bar;
        manager->TryShowObject<DashboardScreen>(true);
        world.RunFor(1);
        // Drops the events of the opening screen, so tests can compare whole event lists.
        sent.gameplayAnalytics->Clear();
    }

    template <typename Screen>
    Screen* AddBarScreen(const std::string& name, toolkit::RectTransform* parent, bool withBar) {
        Screen* screen = AddScreen<Screen>(name, parent->gameObject());
        screen->IsConcurrentWithScreens = false;
        // The manager hides the bar while a screen with false here is shown, as the questions
        // screen does.
        screen->IsConcurrentWithNavigationMenu = withBar;
        return screen;
    }

    void BuildBar() {
        toolkit::RectTransform* root =
            testsupport::RectAt("NavBar", canvas->gameObject(), 0, 0, 720, 120);
        engine::GameObject* go = root->gameObject();
        // Inactive until the group, the buttons and the menu's references are in place, so that
        // the menu wakes with a complete bar.
        go->SetActive(false);
        auto* view = go->AddComponent<toolkit::UIView>();
        view->set_viewName("NavBar");
        view->set_showAnimation(Fade(0.2f));
        view->set_hideAnimation(Fade(0.2f));
        auto* group = go->AddComponent<toolkit::ToggleGroup>();
        badge = engine::GameObject::Create("Badge", go);
        AddButton(go, "Dashboard", dashboard, 0, true);
        AddButton(go, "Games", games, 1, false);
        AddButton(go, "Shop", shop, 2, false);
        AddButton(go, "Info", nullptr, 3, false);
        bar = go->AddComponent<NavigationMenu>();
        bar->_uiView = view;
        bar->_toggleGroup = group;
        bar->_userTurnsBadgeIcon = badge;
        go->SetActive(true);
        view->SetHiddenWithoutNotify();
        // Off at first, so that the badge found active later was turned on by the bar when it was
        // shown.
        badge->SetActive(false);
    }

    void AddButton(engine::GameObject* parent, const std::string& name, UIScreen* screen, int slot,
                   bool selected) {
        // Four slots of 180 fill the bar's width of 720; slot 3 starts at 540.
        toolkit::RectTransform* rt = Box(name.c_str(), parent, 180.0f * slot, 0, 180, 120);
        engine::GameObject* go = rt->gameObject();
        auto* toggle = go->AddComponent<toolkit::Toggle>();
        // Sets the first selection without running the toggle's handlers, so it does not count as
        // a tap.
        toggle->SetIsOnWithoutNotify(selected);
        auto* button = go->AddComponent<NavButton>();
        button->Toggle = toggle;
        button->_mainIcon = go->GetComponent<toolkit::Image>();
        button->_normalSprite = normal;
        button->_selectionSprite = chosen;
        // The mark is a child of the button; the tests follow its scale and active flag to tell
        // how far a selection has come.
        button->_selectionPoint = testsupport::RectAt("Mark", go, 80, 100, 20, 20);
        button->_analyticsToggleName = name == "Info" ? "info" : ToLower(name);
        button->AssociatedScreen = screen;
        buttons.push_back(button);
    }

    static std::string ToLower(std::string text) {
        // The cast to unsigned char matters because tolower is undefined for negative values other
        // than EOF.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // Names of the buttons the bar remembers, oldest first. The same button can appear more than
    // once.
    std::vector<std::string> History() const {
        std::vector<std::string> names;
        for (NavButton* button : bar->selectedNavButtons())
            names.push_back(button->gameObject()->name());
        return names;
    }

    engine::Vector3 MarkScale(int button) const {
        return buttons[button]->_selectionPoint->gameObject()->transform().localScale();
    }

    GlobalUIManager* manager = nullptr;
    NavigationMenu* bar = nullptr;
    engine::GameObject* badge = nullptr;
    // In slot order: 0 Dashboard, 1 Games, 2 Shop, 3 Info.
    std::vector<NavButton*> buttons;
    DashboardScreen* dashboard = nullptr;
    GamesScreen* games = nullptr;
    ShopScreen* shop = nullptr;
    QuestionsScreen* questions = nullptr;
    // Two separate empty sprites, told apart by pointer in the icon checks.
    toolkit::SpritePtr normal = std::make_shared<toolkit::Sprite>();
    toolkit::SpritePtr chosen = std::make_shared<toolkit::Sprite>();
};

TEST_F(NavigationBarTest, ATapReportsAtOnceAndOpensTheScreenWhenTheMarkHasGrown) {
    ASSERT_TRUE(bar->IsVisible());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(History(), std::vector<std::string>{"Dashboard"});

    EXPECT_TRUE(testsupport::TapPath("Canvas/NavBar/Games"));
    // No time has run since the tap, so the report and the icon change do not wait for the mark.
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"navigation_bar:games"});
    EXPECT_FALSE(buttons[0]->IsSelected());
    EXPECT_EQ(buttons[1]->_mainIcon->sprite(), chosen);
    EXPECT_EQ(buttons[0]->_mainIcon->sprite(), normal);
    // The old mark is gone by now but the new one is still growing, so the history has not
    // changed.
    world.RunFor(0.3);
    EXPECT_EQ(History(), std::vector<std::string>{"Dashboard"});
    EXPECT_FALSE(buttons[0]->_selectionPoint->gameObject()->activeSelf());  // shrunk in 0.2 s

    // 0.5 s after the tap the mark is at full size and the button has entered the history.
    world.RunFor(0.2);
    EXPECT_EQ(History(), (std::vector<std::string>{"Dashboard", "Games"}));
    EXPECT_EQ(MarkScale(1), engine::Vector3::one());
    // Time for the screen change itself, which adds the screen's own event after the one from the
    // bar.
    world.RunFor(1);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), games);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"navigation_bar:games", "screen:games"}));
    EXPECT_EQ(History(), (std::vector<std::string>{"Dashboard", "Games"}));
}

TEST_F(NavigationBarTest, AButtonWithoutScreenIsSelectedAndReportedButOpensNothing) {
    EXPECT_TRUE(testsupport::TapPath("Canvas/NavBar/Info"));
    world.RunFor(1);
    EXPECT_TRUE(buttons[3]->IsSelected());
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"navigation_bar:info"});
    // Without a screen the button is not added to the history, although it stays selected.
    EXPECT_EQ(History(), std::vector<std::string>{"Dashboard"});
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), dashboard);
}

TEST_F(NavigationBarTest, AScreenShownByAnotherRouteSelectsItsButtonWithoutReport) {
    manager->TryShowObject<ShopScreen>(false);
    world.RunFor(2);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), shop);
    EXPECT_TRUE(buttons[2]->IsSelected());
    EXPECT_FALSE(buttons[0]->IsSelected());
    EXPECT_FALSE(buttons[0]->_selectionPoint->gameObject()->activeSelf());
    // Appended when the manager selected it, and again when its mark had
    // grown; the manager drops the second request for the screen it shows.
    EXPECT_EQ(History(), (std::vector<std::string>{"Dashboard", "Shop", "Shop"}));
    // Only the screen reports itself; a selection made by the manager sends no navigation_bar
    // event.
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"screen:shop"});
}

TEST_F(NavigationBarTest, WhileTheBarIsHiddenASelectedButtonOpensNothing) {
    manager->TryShowObject<QuestionsScreen>(false);
    world.RunFor(2);
    ASSERT_FALSE(bar->IsVisible());
    // The badge icon goes off together with the bar.
    EXPECT_FALSE(badge->activeSelf());
    sent.gameplayAnalytics->Clear();

    // Sets the toggle directly, with its handlers running, since this must work without a tap on a
    // hidden bar.
    buttons[1]->Toggle->set_isOn(true);
    world.RunFor(1);
    EXPECT_TRUE(buttons[1]->IsSelected());
    // The selection itself takes effect, but the bar neither remembers it nor asks for the games
    // screen.
    EXPECT_EQ(History(), std::vector<std::string>{"Dashboard"});
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), questions);
}

TEST_F(NavigationBarTest, ScreensThatNoButtonNamesChangeNothing) {
    // No button is tied to this screen, so the current selection has to stay.
    bar->SetActiveByAssociatedScreen(questions);
    world.RunFor(1);
    EXPECT_TRUE(buttons[0]->IsSelected());
    EXPECT_EQ(History(), std::vector<std::string>{"Dashboard"});
}

TEST_F(NavigationBarTest, RestoringGivesTheSelectionBackOnlyToTheScreenOnTop) {
    // With one entry there is no earlier selection to go back to, so the history is kept.
    manager->RestorePreviousNavBarSelection(dashboard);  // a single entry
    EXPECT_EQ(History(), std::vector<std::string>{"Dashboard"});

    testsupport::TapPath("Canvas/NavBar/Shop");
    world.RunFor(2);
    ASSERT_EQ(History(), (std::vector<std::string>{"Dashboard", "Shop"}));
    manager->RestorePreviousNavBarSelection(games);  // the last entry is another screen's
    EXPECT_EQ(History(), (std::vector<std::string>{"Dashboard", "Shop"}));

    sent.gameplayAnalytics->Clear();
    // Shop is the last entry and the screen named here, so it is removed and Dashboard, now last,
    // is selected again.
    manager->RestorePreviousNavBarSelection(shop);
    EXPECT_EQ(History(), std::vector<std::string>{"Dashboard"});
    EXPECT_TRUE(buttons[0]->IsSelected());
    EXPECT_FALSE(buttons[2]->IsSelected());
    // Giving the selection back is not a user's choice and is not reported.
    EXPECT_TRUE(DesignEvents().empty());
}

TEST_F(NavigationBarTest, AHideDuringTheShowIsIgnoredAndASecondShowListensTwice) {
    manager->TryShowObject<QuestionsScreen>(false);
    world.RunFor(2);
    ASSERT_FALSE(bar->IsVisible());

    bar->Show(false);
    // Halfway through the bar's 0.2 s fade, so its view is still in the Showing state.
    world.RunFor(0.1);
    bar->Hide(false);  // not yet fully shown
    EXPECT_EQ(bar->_uiView->visibility(), toolkit::VisibilityState::Showing);
    bar->Show(false);
    world.RunFor(1);
    ASSERT_TRUE(bar->IsVisible());

    testsupport::TapPath("Canvas/NavBar/Games");
    world.RunFor(0.5);
    // One tap enters Games twice, because the bar was listening twice after the two Show calls.
    EXPECT_EQ(History(), (std::vector<std::string>{"Dashboard", "Games", "Games"}));
}

}  // namespace
