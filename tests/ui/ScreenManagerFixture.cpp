/*
 * Sets up the scene that the screen manager tests share: effects, a hidden navigation bar, and
 * seven screens under one root with the manager on it. The root stays inactive until the manager
 * has its bar, so everything wakes together. Screen changes are then logged by name, and the two
 * list helpers turn the manager's references into names that a test can compare.
 */
#include "ScreenManagerFixture.h"

#include "EffectsScene.h"

ScreenManagerTest::ScreenManagerTest() {
    // The curtain before the question screen is the scene's own.
    BuildEffects(world.world(), CLIENT_ASSETS_DIR);
    toolkit::RectTransform* barRect =
        toolkit::RectTransform::Create("NavigationBar", canvas->gameObject());
    auto* barView = barRect->gameObject()->AddComponent<toolkit::UIView>();
    barView->set_showAnimation(Fade(kScreenFade));
    barView->set_hideAnimation(Fade(kScreenFade));
    barView->SetHiddenWithoutNotify();
    bar = barRect->gameObject()->AddComponent<NavigationMenu>();
    bar->_uiView = barView;

    engine::GameObject* root =
        toolkit::RectTransform::Create("Screens", canvas->gameObject())->gameObject();
    root->SetActive(false);
    home = AddScreen<HomeScreen>("Home", root);
    games = AddScreen<TestGamesScreen>("GamesList", root);
    shop = AddScreen<TestShopScreen>("Shop", root);
    chat = AddScreen<TestChatScreen>("Chat", root);
    stats = AddScreen<UserStatsScreen>("UserStats", root);
    leaderboard = AddScreen<LeaderboardScreen>("Leaderboard", root);
    question = AddScreen<QuestionScreen>("Question", root);
    // Chat is left out and keeps its default, since it opens on top of another screen.
    for (UIScreen* screen : std::vector<UIScreen*>{home, games, shop, stats, leaderboard, question})
        screen->IsConcurrentWithScreens = false;
    home->IsConcurrentWithNavigationMenu = true;
    games->IsConcurrentWithNavigationMenu = true;

    manager = root->AddComponent<GlobalUIManager>();
    manager->_navigationMenu = bar;
    root->SetActive(true);
    // Added after activation but before the first frame, so changes made in that frame are logged.
    // A null screen is written as "null".
    GlobalUIManager::OnScreenChange += [this](UIScreen* screen) {
        changes.push_back(screen != nullptr ? screen->Name() : "null");
    };
    world.RunFrames(1);
}

// Keeps the stored order; a reference that no longer holds a screen reads "gone", so the entry
// still counts.
std::vector<std::string> ScreenManagerTest::History(UIScreen* screen) const {
    std::vector<std::string> names;
    for (const engine::Ref<UIScreen>& previous : screen->previousScreens)
        names.push_back(previous ? previous->Name() : "gone");
    return names;
}

std::vector<std::string> ScreenManagerTest::CurrentSet() const {
    std::vector<std::string> names;
    for (const engine::Ref<UIScreen>& screen : manager->currentScreens())
        names.push_back(screen ? screen->Name() : "gone");
    return names;
}
