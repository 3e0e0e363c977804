/*
 * Builds the bar along the bottom of the screen, with one button for each listed screen that is
 * found under the given screens object. The bar is put together while inactive: the list of
 * entries is matched with the screens, the width is shared out among the matches, and the menu
 * component gets the finished view, toggle group and badge. Only then is the bar activated, and it
 * is hidden at once without a notification. The games badge ends up with two users, the menu and
 * the home screen.
 */
#include "NavigationBarScene.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "economy/ShopScreen.h"
#include "engine/GameObject.h"
#include "game/GamesScreen.h"
#include "game/TopicsScreen.h"
#include "match/CharacterScreen.h"
#include "social/ChatScreen.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "ui/Badge.h"
#include "ui/HomeScreen.h"
#include "ui/NavButton.h"
#include "ui/NavigationMenu.h"
#include "ui/UIScreen.h"

namespace {

constexpr float kBarHeight = 120;
constexpr float kSlide = 0.25f;
constexpr engine::Vector2 kIconSize{52, 52};
constexpr engine::Vector2 kMarkSize{48, 8};
constexpr engine::Vector2 kBadgeSize{44, 44};
constexpr engine::Color kBarColour{0.05f, 0.07f, 0.16f, 0.97f};
constexpr engine::Color kIconColour{0.55f, 0.62f, 0.82f, 1};
constexpr engine::Color kSelectedIconColour = theme::colour::kAccent;
constexpr engine::Color kCaptionColour{0.85f, 0.88f, 0.96f, 1};
constexpr engine::Color kBadgeColour = theme::colour::kBadge;

// One button of the bar: the screen it opens, its caption and the name its
// analytics event carries.
struct Entry {
    // A reference is fine in a static list, since type_info objects live until the program ends.
    // It does make an Entry impossible to assign to.
    const std::type_info& screen;
    const char* name;
    const char* caption;
    const char* analyticsName;
    pictures::Icon icon;
};

// The order here is the order on the bar, from left to right. The list stays unchanged once built,
// so pointers to its entries remain valid.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries{
        {typeid(HomeScreen), "Home", "Home", "home", pictures::Icon::Home},
        {typeid(GamesScreen), "Games", "Games", "games", pictures::Icon::Games},
        {typeid(TopicsScreen), "Topics", "Topics", "topics", pictures::Icon::Topics},
        {typeid(CharacterScreen), "Characters", "Characters", "characters", pictures::Icon::Characters},
        {typeid(ShopScreen), "Shop", "Shop", "shop", pictures::Icon::Shop},
        {typeid(ChatScreen), "Chat", "Chat", "chat", pictures::Icon::Chat},
    };
    return entries;
}

// Compares the object's actual class, so a screen of a class derived from the listed one does not
// match. The first match wins, and null means there is none.
UIScreen* FindScreen(engine::GameObject* screens, const std::type_info& type) {
    for (UIScreen* screen : screens->GetComponentsInChildren<UIScreen>(true))
        if (typeid(*screen) == type)
            return screen;
    return nullptr;
}

toolkit::ViewAnimation Slide() {
    toolkit::ViewAnimation slide;
    slide.move.enabled = true;
    // The offset is the bar's full height, so the far end of the slide lies just below the edge
    // the bar stands on. Showing and hiding use the same settings.
    slide.move.offset = {0, -kBarHeight};
    slide.move.duration = kSlide;
    slide.fade.enabled = true;
    slide.fade.duration = kSlide;
    return slide;
}

NavButton* BuildButton(engine::GameObject* bar, const Entry& entry, UIScreen* screen,
                       engine::Vector2 size, float x, bool selected) {
    engine::GameObject* go = Centered(entry.name, bar, size, {x, 0})->gameObject();
    // The whole cell takes the tap.
    go->AddComponent<toolkit::Image>()->set_color({1, 1, 1, 0});
    auto* toggle = go->AddComponent<toolkit::Toggle>();
    // Set without a notification, so nothing reacts to the starting choice; that is why the icon's
    // sprite is also picked by hand below.
    toggle->SetIsOnWithoutNotify(selected);
    auto* button = go->AddComponent<NavButton>();
    button->Toggle = toggle;
    auto* icon = Centered("Icon", go, kIconSize, {0, 18})->gameObject()->AddComponent<toolkit::Image>();
    // The icon lets taps through to the transparent image on the cell.
    icon->set_raycastTarget(false);
    button->_mainIcon = icon;
    icon->set_preserveAspect(true);
    button->_normalSprite = pictures::ColouredIcon(entry.icon, kIconColour);
    button->_selectionSprite = pictures::ColouredIcon(entry.icon, kSelectedIconColour);
    icon->set_sprite(selected ? button->_selectionSprite : button->_normalSprite);
    Label("Caption", go, {size.x, 30}, {0, -30}, entry.caption, 20)->set_color(kCaptionColour);
    // In a bar 120 high the mark is centred at -52, which leaves 4 between it and the bottom edge.
    // The corner radius is half its height, so its ends are round.
    toolkit::RectTransform* mark = Centered("Selection", go, kMarkSize, {0, -size.y / 2 + 8});
    auto* markImage = mark->gameObject()->AddComponent<toolkit::Image>();
    markImage->set_color(kSelectedIconColour);
    markImage->set_raycastTarget(false);
    theme::Round(markImage, kMarkSize.y / 2);
    button->_selectionPoint = mark;
    button->_analyticsToggleName = entry.analyticsName;
    button->AssociatedScreen = screen;
    return button;
}

// The offset puts the badge over the icon's upper right corner. Its top reaches 58 above the
// button's centre, just inside the bar's edge at 60.
Badge* BuildGamesBadge(engine::GameObject* button) {
    engine::GameObject* go = Centered("GamesBadge", button, kBadgeSize, {34, 36})->gameObject();
    auto* image = go->AddComponent<toolkit::Image>();
    image->set_color(kBadgeColour);
    image->set_raycastTarget(false);
    theme::MakeCircle(image);
    auto* badge = go->AddComponent<Badge>();
    badge->view = FadingView(go, "NavigationBar", "GamesBadge", true, 0.2f);
    badge->label = Label("Count", go, kBadgeSize, {0, 0}, "", 22);
    return badge;
}

}  // namespace

NavigationMenu* BuildNavigationBar(engine::GameObject* parent, engine::GameObject* screens) {
    toolkit::RectTransform* root = toolkit::RectTransform::Create("NavigationBar", parent);
    // Anchored to both bottom corners with a width delta of 0, the bar is as wide as its parent;
    // the pivot at the bottom makes it grow upwards from the edge.
    root->set_anchors({0, 0}, {1, 0});
    root->set_pivot({0.5f, 0});
    root->set_sizeDelta({0, kBarHeight});
    root->set_anchoredPosition({0, 0});
    engine::GameObject* go = root->gameObject();
    // Inactive until the menu's fields are set, so that the components wake with their parts in
    // place. Keep new parts ahead of the activation below.
    go->SetActive(false);
    go->AddComponent<toolkit::Image>()->set_color(kBarColour);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("NavigationBar");
    view->set_viewName("NavigationBar");
    view->set_showAnimation(Slide());
    view->set_hideAnimation(Slide());
    auto* group = go->AddComponent<toolkit::ToggleGroup>();

    // Only buttons whose screen the scene has: a button must open something.
    std::vector<std::pair<const Entry*, UIScreen*>> present;
    for (const Entry& entry : Entries())
        if (UIScreen* screen = FindScreen(screens, entry.screen))
            present.emplace_back(&entry, screen);
    // The cells share 720 units around the bar's centre: six are 120 wide with centres from -300
    // to 300, three are 240 wide at -240, 0 and 240. With no screens found the width is 0, which
    // avoids a division by zero.
    const float width = present.empty() ? 0 : 720.0f / static_cast<float>(present.size());
    engine::GameObject* badgeObject = nullptr;
    Badge* gamesBadge = nullptr;
    for (std::size_t i = 0; i < present.size(); ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * width - 360.0f;
        // The home button starts selected; without a home screen no button does.
        const bool home = present[i].first->screen == typeid(HomeScreen);
        NavButton* button =
            BuildButton(go, *present[i].first, present[i].second, {width, kBarHeight}, x, home);
        if (present[i].first->screen == typeid(GamesScreen)) {
            gamesBadge = BuildGamesBadge(button->gameObject());
            badgeObject = gamesBadge->gameObject();
        }
    }

    auto* menu = go->AddComponent<NavigationMenu>();
    menu->_uiView = view;
    menu->_toggleGroup = group;
    menu->_userTurnsBadgeIcon = badgeObject;
    go->SetActive(true);
    view->SetHiddenWithoutNotify();
    // The badge is switched off after the bar's activation, so it has been active once by then.
    // Without a games screen there is no badge and the pointer is null.
    if (badgeObject != nullptr)
        badgeObject->SetActive(false);
    // A missing home screen gives null, which the cast passes on, and the step is skipped. The
    // badge handed over may itself be null.
    if (auto* home = dynamic_cast<HomeScreen*>(FindScreen(screens, typeid(HomeScreen))))
        home->navigationGamesBadge = gamesBadge;
    return menu;
}
