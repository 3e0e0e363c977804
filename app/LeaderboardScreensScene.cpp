/*
 * Builds two screens from the same parts: tabs in a toggle group, a fixed row for the player and a
 * recycling list of ranked users. Both start from ScreenObject, which returns an inactive root;
 * the builder adds the screen component, fills in its references and then activates the root.
 * Choosing a tab is wired in two ways: LeaderboardScreen gets a list of actions alongside its
 * toggles, while TopicStatsScreen gets buttons that carry the leaderboard's type. TopicStatsScreen
 * also nests its list in a scrolling page, so the sizes of the two depend on each other.
 */
#include "LeaderboardScreensScene.h"

#include <string>

#include "SceneLayout.h"
#include "StatisticsLayout.h"
#include "Theme.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "social/LeaderboardController.h"
#include "social/LeaderboardNavButton.h"
#include "social/LeaderboardScreen.h"
#include "social/LeaderboardScrollAdapter.h"
#include "social/LeaderboardUIItem.h"
#include "social/TopicStatsScreen.h"
#include "toolkit/Image.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "ui/ObjectSwitcherToggleWrapper.h"
#include "ui/UserUIItem.h"

namespace {

using namespace statistics_layout;
using LeaderboardType = LeaderboardUserData::LeaderboardType;

constexpr float kFade = 0.25f;
constexpr float kRowWidth = 680;
constexpr float kRowHeight = 100;
// Narrow enough that the selected tab, grown by a third, leaves its neighbours clear.
constexpr float kTabWidth = 160;
constexpr engine::Color kBackground = theme::colour::kBackground;
constexpr engine::Color kEvenRow = theme::colour::kSurface;
constexpr engine::Color kOddRow = theme::colour::kHeader;
constexpr engine::Color kPlayerRow = theme::colour::kSurfaceRaised;
constexpr engine::Color kTabOn = theme::colour::kAccent;

struct TabData {
    const char* name;
    const char* caption;
    LeaderboardType type;
};
// The order matters: LeaderboardScreen's actions are written out in the same order, Global, Local,
// Network. The type is read for TopicStatsScreen alone, so a tab moved here still carries its type
// there but no longer lines up with its action on the other screen.
constexpr TabData kTabs[] = {{"GlobalTab", "World", LeaderboardType::Global},
                             {"LocalTab", "Local", LeaderboardType::Local},
                             {"NetworkTab", "Friends", LeaderboardType::Network}};

// The rank, the user and the points on a background; medal places get a
// border of their colour.
void FillRow(LeaderboardUIItem* item, engine::GameObject* row, bool player) {
    // The border is a full box behind the background, not a frame. It is 680 by 94 and the
    // background 668 by 82, so a rim of 6 shows on each side. It starts disabled, and the item
    // holds three medal colours for it.
    toolkit::Image* border =
        Box("Border", row, {kRowWidth, kRowHeight - 6}, {0, 0}, theme::colour::kGold);
    border->set_enabled(false);
    toolkit::Image* background = Box("Background", row, {kRowWidth - 12, kRowHeight - 18}, {0, 0},
                                     player ? kPlayerRow : kEvenRow);
    item->_isCurrentPlayer = player;
    item->_bgImage = background;
    item->_borderImage = border;
    item->_evenBgColor = kEvenRow;
    item->_oddBgColor = kOddRow;
    item->_firstBorderColor = theme::colour::kGold;
    item->_secondBorderColor = theme::colour::kSilver;
    item->thirdBorderColor = theme::colour::kBronze;
    item->_rankText = Label("Rank", row, {80, 44}, {-290, 0}, "", 32);
    item->_userUiItem = UserRowItem("User", row, {380, kRowHeight - 20}, {-50, 0}, !player);
    item->_pointsText = Label("Points", row, {150, 44}, {240, 0}, "", 28);
}

// Serves as the list adapter's rowTemplate. The row is inactive while FillRow runs, so its
// LeaderboardUIItem wakes with the references set. Its rank and points start empty, since a
// recycled row shows different users in turn.
engine::GameObject* Row(engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("LeaderboardRow", parent);
    rt->set_sizeDelta({kRowWidth, kRowHeight});
    engine::GameObject* row = rt->gameObject();
    row->SetActive(false);
    FillRow(row->AddComponent<LeaderboardUIItem>(), row, false);
    row->SetActive(true);
    return row;
}

// The player's fixed row above a recycling list of the ranked rows.
LeaderboardController* Controller(engine::GameObject* parent, engine::Vector2 size,
                                  engine::Vector2 position) {
    engine::GameObject* go = Centered("Leaderboard", parent, size, position)->gameObject();
    auto* controller = go->AddComponent<LeaderboardController>();
    engine::GameObject* mine =
        Centered("PlayerRow", go, {kRowWidth, kRowHeight}, {0, size.y / 2 - kRowHeight / 2})
            ->gameObject();
    // Unlike Row, this doesn't switch its object off first. It relies on being built under an
    // inactive root, as both screens do.
    auto* player = mine->AddComponent<LeaderboardUIItem>();
    FillRow(player, mine, true);
    controller->_playerUiItem = player;
    // For a height of 1000 the player's row takes 400 to 500 and the list gets 890, spanning -500
    // to 390, which leaves the 10 between them.
    const float listHeight = size.y - kRowHeight - 10;
    toolkit::RectTransform* viewport =
        Centered("Rows", go, {kRowWidth, listHeight}, {0, -size.y / 2 + listHeight / 2});
    viewport->gameObject()->AddComponent<toolkit::ScrollRect>()->set_horizontal(false);
    viewport->gameObject()->AddComponent<toolkit::RectMask2D>();
    auto* list = viewport->gameObject()->AddComponent<LeaderboardScrollAdapter>();
    // Has to match the height Row gives its objects, hence the shared constant. With 6 of spacing
    // the rows repeat every 106, so a list 890 high shows eight rows and part of a ninth.
    list->params.defaultItemSize = kRowHeight;
    list->params.spacing = 6;
    list->rowTemplate = Row;
    controller->_leaderboardScrollAdapter = list;
    return controller;
}

// A tab: its caption, and a highlight shown while it is on.
toolkit::Toggle* Tab(const TabData& tab, engine::GameObject* bar, float x,
                     toolkit::ToggleGroup* group) {
    // The highlight is left to the caller: BuildLeaderboardScreen puts a bar on the tab, while
    // BuildTopicStatsScreen adds a LeaderboardNavButton. The shared group keeps the tabs
    // exclusive, so turning one on turns the previous one off.
    engine::GameObject* go = Centered(tab.name, bar, {kTabWidth, 70}, {x, 0})->gameObject();
    auto* background = go->AddComponent<toolkit::Image>();
    background->set_color(theme::colour::kQuiet);
    theme::Round(background, theme::corner::kMedium);
    auto* toggle = go->AddComponent<toolkit::Toggle>();
    toggle->set_group(group);
    Label("Caption", go, {kTabWidth, 70}, {0, 0}, tab.caption, theme::type::kBody);
    return toggle;
}

// The object and its view share the name. The caller must switch the object on once its references
// are set; the view itself starts hidden, so activating the object doesn't bring the screen up.
engine::GameObject* ScreenObject(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = Stretched(name, parent)->gameObject();
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBackground);
    FadingView(go, "Screens", name, true, kFade);
    return go;
}

template <typename Screen>
void BackButton(engine::GameObject* go, Screen* screen) {
    CaptionButton("BackButton", go, {140, 70}, {-280, 590}, "Back", theme::colour::kQuiet)
        ->OnClick += engine::Delegate<>::Bind(screen, &Screen::Back);
}

}  // namespace

LeaderboardScreen* BuildLeaderboardScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = ScreenObject("LeaderboardScreen", screensParent);
    auto* screen = go->AddComponent<LeaderboardScreen>();
    screen->IsConcurrentWithScreens = false;
    BackButton(go, screen);
    Label("Title", go, {400, 70}, {40, 590}, "Leaderboard", theme::type::kTitle);

    engine::GameObject* bar = Centered("Tabs", go, {660, 70}, {0, 490})->gameObject();
    auto* group = bar->AddComponent<toolkit::ToggleGroup>();
    screen->_toggleGroup = group;
    float x = -220;
    for (const TabData& tab : kTabs) {
        toolkit::Toggle* toggle = Tab(tab, bar, x, group);
        engine::GameObject* tabObject = toggle->gameObject();
        toolkit::Image* on = Box("Selected", tabObject, {kTabWidth, 8}, {0, -31}, kTabOn);
        auto* wrapper = tabObject->AddComponent<ObjectSwitcherToggleWrapper>();
        wrapper->toggle = toggle;
        wrapper->selectedObject = on->gameObject();
        screen->_toggles.emplace_back(wrapper);
        x += 220;
    }
    // Entry i belongs to toggle i, so this follows the order of kTabs. The lambdas capture a raw
    // pointer, and the list that holds them is a member of that same screen.
    screen->_togglesActions = {[screen] { screen->ShowGlobal(); },
                               [screen] { screen->ShowLocal(); },
                               [screen] { screen->ShowNetwork(); }};
    screen->_leaderboardController = Controller(go, {kRowWidth, 1000}, {0, -60});
    go->SetActive(true);
    return screen;
}

TopicStatsScreen* BuildTopicStatsScreen(engine::GameObject* screensParent) {
    engine::GameObject* go = ScreenObject("TopicStatsScreen", screensParent);
    auto* screen = go->AddComponent<TopicStatsScreen>();
    screen->IsConcurrentWithScreens = false;
    BackButton(go, screen);
    screen->_shareUiButton =
        CaptionButton("ShareButton", go, {140, 70}, {280, 590}, "Share", theme::colour::kCorrect);
    screen->_shareUiButton->OnClick += engine::Delegate<>::Bind(screen, &TopicStatsScreen::Share);

    toolkit::RectTransform* viewport = VerticalScrollView("Page", go, {720, 1110}, {0, -75});
    auto* scroll = viewport->gameObject()->GetComponent<toolkit::ScrollRect>();
    toolkit::RectTransform* content =
        toolkit::RectTransform::Create("Content", viewport->gameObject());
    // Fixed to the viewport's top and as wide as it is. The height of 1700 is the leaderboard's
    // start at 700 plus its 1000, so the page ends where the list does. With a viewport of 1110
    // the page can scroll by 590.
    content->set_anchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 1700});
    scroll->set_content(content);
    screen->_scrollRect = scroll;
    engine::GameObject* page = content->gameObject();
    // Turns a distance down from the page's top into a position, as y grows upwards: top(135) is
    // {0, -135}. It suits items anchored to the page's top edge.
    const auto top = [](float y) { return engine::Vector2{0, -y}; };
    auto* topicSpot = toolkit::RectTransform::Create("TopicSpot", page);
    topicSpot->set_anchors({0.5f, 1}, {0.5f, 1});
    topicSpot->set_sizeDelta({200, 250});
    topicSpot->set_anchoredPosition(top(135));
    screen->_topicUiItem = Tile("Topic", topicSpot->gameObject(), {0, 0}, 170);

    auto* bar = toolkit::RectTransform::Create("Tabs", page);
    bar->set_anchors({0.5f, 1}, {0.5f, 1});
    bar->set_sizeDelta({660, 70});
    bar->set_anchoredPosition(top(310));
    auto* group = bar->gameObject()->AddComponent<toolkit::ToggleGroup>();
    screen->_toggleGroup = group;
    float x = -220;
    for (const TabData& tab : kTabs) {
        toolkit::Toggle* toggle = Tab(tab, bar->gameObject(), x, group);
        auto* button = toggle->gameObject()->AddComponent<LeaderboardNavButton>();
        button->Toggle = toggle;
        button->_leaderboardType = tab.type;
        screen->_leaderboardNavButtons.emplace_back(button);
        x += 220;
    }

    auto* podium = toolkit::RectTransform::Create("Podium", page);
    podium->set_anchors({0.5f, 1}, {0.5f, 1});
    podium->set_sizeDelta({700, 300});
    podium->set_anchoredPosition(top(530));
    // The three arrays and the loop go by place: index 0 is first, in the middle and 30 higher
    // than the others. _topUserUiItems and _topPointsLabels are filled in that order as well.
    const engine::Vector2 places[] = {{0, 20}, {-230, -10}, {230, -10}};
    const engine::Color medals[] = {theme::colour::kGold, theme::colour::kSilver,
                                    theme::colour::kBronze};
    const char* names[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* place =
            Centered(names[i], podium->gameObject(), {210, 280}, places[i])->gameObject();
        Box("Medal", place, {210, 10}, {0, -135}, medals[i]);
        UserUIItem* user = UserItem("User", place, {0, 30}, 130, true);
        screen->_topUserUiItems.emplace_back(user);
        screen->_topPointsLabels.emplace_back(
            Label("Points", place, {210, 40}, {0, -110}, "{0} points", 24));
    }
    screen->_noRunnersUpLabel =
        Label("NoRunnersUp", page, {600, 50}, {0, 0}, "No runners-up yet", 28);
    toolkit::RectTransform::Of(screen->_noRunnersUpLabel->gameObject())
        ->set_anchors({0.5f, 1}, {0.5f, 1});
    toolkit::RectTransform::Of(screen->_noRunnersUpLabel->gameObject())
        ->set_anchoredPosition(top(730));

    LeaderboardController* controller = Controller(page, {kRowWidth, 1000}, {0, 0});
    toolkit::RectTransform* controllerRT = toolkit::RectTransform::Of(controller->gameObject());
    controllerRT->set_anchors({0.5f, 1}, {0.5f, 1});
    // With the pivot at the top, 700 is the list's upper edge. Around a centred pivot it would
    // span 200 to 1200 and cover the podium, which takes 380 to 680.
    controllerRT->set_pivot({0.5f, 1});
    controllerRT->set_anchoredPosition(top(700));
    // The page takes the drag until it is scrolled to its foot.
    controller->_leaderboardScrollAdapter->set_dragEnabled(false);
    screen->_leaderboardController = controller;
    screen->_leaderboardControllerRT = controllerRT;
    go->SetActive(true);
    return screen;
}
