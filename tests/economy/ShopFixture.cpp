/*
 * Builds the screens, popups support and overlay that the shop tests run against, and gives them
 * helpers to open the shop, tap popups and read back what happened. SetUp assembles the screens
 * under an inactive parent, adds the manager, wakes them together, then signs in and shows the
 * start screen. The helpers act through the manager and the simulated world, and their waits are
 * bounded, so a screen that fails to appear ends in a failed check rather than a hang.
 */
#include "economy/ShopFixture.h"

#include "ShopScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "core/ObjectPool.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "economy/ShopContent.h"
#include "economy/ShopNavigationButton.h"
#include "engine/GameObject.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIToggle.h"
#include "toolkit/UIView.h"
#include "ui/ProgressUIManager.h"

void ShopFixture::SetUp() {
    EconomyFixture::SetUp();
    ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    // The scripted mediation is registered before AdsManager is created, so the manager meets it
    // instead of another implementation from its first frame.
    mediation = &device::Services::Use<device::AdMediation, device::ScriptedAdMediation>();
    engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    engine::GameObject* screens =
        toolkit::RectTransform::Create("Screens", canvas->gameObject())->gameObject();
    // Kept inactive while the screens and the manager are added, so that none of them wakes before
    // the whole set exists. Activating it earlier would wake screens without their manager.
    screens->SetActive(false);
    start = AddStartScreen(screens);
    shop = BuildShopScreen(screens);
    offers = BuildOffersScreen(screens);
    manager = screens->AddComponent<GlobalUIManager>();
    screens->SetActive(true);
    auto* progressCanvas = toolkit::RectTransform::Create("ProgressCanvas");
    // A separate canvas with a high sorting order draws the busy overlay above the screens.
    progressCanvas->gameObject()->AddComponent<toolkit::Canvas>()->set_sortingOrder(500);
    overlay = BuildProgressOverlay(progressCanvas->gameObject());
    SignIn(1000, 2, 3);
    world.RunFrames(2);
    // Shown last, after sign-in, so that each test begins on the start screen and has a screen to
    // return to.
    manager->TryShowObject<StartScreen>(false);
    world.RunFor(1);
}

StartScreen* ShopFixture::AddStartScreen(engine::GameObject* parent) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("Start", parent);
    rt->set_anchors({0, 0}, {1, 1});
    engine::GameObject* go = rt->gameObject();
    // Inactive until the view has its category and name, so that they are set before it wakes.
    go->SetActive(false);
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewCategory("Screens");
    view->set_viewName("Start");
    auto* screen = go->AddComponent<StartScreen>();
    screen->IsConcurrentWithScreens = false;
    go->SetActive(true);
    // Hidden without sending notifications, so that the first real show comes from the manager's
    // TryShowObject in SetUp.
    view->SetHiddenWithoutNotify();
    return screen;
}

// Each group is JSON text with an "iaps" array for packs and a "coins" array for offers paid in
// coins. Tests refer to these ids and to their order, so changing either affects them.
EconomyFixture::Catalogue ShopFixture::Shop() {
    Catalogue catalogue;
    catalogue.combos = R"({"iaps": [)" + Pack("combo_small", true, false) +
                       R"(], "coins": [{"id": "x-combo", "price": 150, "fifty_fifties": 3,
                           "time_extensions": 3}]})";
    catalogue.fifty_fifties = R"({"iaps": [)" +
                              Pack("ff_10", false, false, R"("fifty_fifties": 10)") +
                              R"(], "coins": [{"id": "x-ff-1", "price": 100, "fifty_fifties": 3},
                        {"id": "x-ff-2", "price": 250, "fifty_fifties": 10}]})";
    catalogue.coins = R"({"iaps": [)" + Pack("coins_500", false, false, R"("coins": 500)") + ", " +
                      Pack("coins_2000", false, true, R"("coins": 2000)") + R"(], "coins": []})";
    catalogue.ad_removal =
        R"({"iaps": [)" + Pack("ad_removal", false, false) + R"(], "coins": []})";
    // The offers test expects these bundles in this order in its first two items and its third
    // item empty; a third bundle here would break it.
    catalogue.store_front = R"({"iaps": [)" +
                            Pack("bundle_bearsx", false, false,
                                 R"("coins": 500, "characters": [{"slug": "brown-bear"}])") +
                            ", " + Pack("bundle_starter", false, false) + R"(], "coins": []})";
    return catalogue;
}

void ShopFixture::OpenShop(IAPType page, ShopScreen::ShopType view) {
    // Both choices are static and are set before the show call, so that they are in place when the
    // shop opens.
    ShopScreen::PredefinedIAPType = page;
    ShopScreen::PredefinedShopType = view;
    manager->TryShowObject<ShopScreen>(false);
    ASSERT_TRUE(world.RunUntil([&] { return shop->IsActive(); }, 10));
    // An active shop may still be loading. It is ready once its scroll canvas is enabled and the
    // busy overlay is gone.
    ASSERT_TRUE(world.RunUntil(
        [&] { return shop->scrollContentCanvas->enabled() && !overlay->IsActive(); }, 10));
    world.RunFor(0.5);
}

void ShopFixture::CloseShop() {
    // The shop is left by showing another screen, not by a close call of its own.
    manager->TryShowObject<StartScreen>(false);
    world.RunFor(1);
}

bool ShopFixture::TabOn(std::size_t index) const {
    return shop->navigationButtons[index]->Toggle()->isOn();
}

std::vector<bool> ShopFixture::PagesVisible() const {
    std::vector<bool> visible;
    // The result follows the order of the shop's contents, one entry per page.
    for (const auto& page : shop->contents)
        visible.push_back(page->IsVisible());
    return visible;
}

std::string ShopFixture::Page(IAPType type) const {
    // Indexed by the enum's number, so the order has to match IAPType and the argument has to be
    // one of the first four types. Value 3, for example, gives a path ending in "/Content/Coins".
    static const char* names[] = {"Combos", "FiftyFifties", "TimeExtensions", "Coins"};
    return std::string(kShop) + "/FullShop/Scroll/Content/" + names[static_cast<int>(type)];
}

ShopFixture::Strings ShopFixture::NavigationEvents() const {
    Strings events;
    for (const std::string& event : DesignEvents())
        if (event.find(":shop_nav_bar:") != std::string::npos)
            events.push_back(event);
    return events;
}

std::vector<nlohmann::json> ShopFixture::ExchangeBodies() const {
    std::vector<nlohmann::json> bodies;
    // One entry per request in the order returned by the server. A body that is not valid JSON
    // makes parse throw, which fails the test.
    for (const auto& request : server.RequestsTo("POST", "/store/exchange/coins"))
        bodies.push_back(nlohmann::json::parse(request.body));
    return bodies;
}

bool ShopFixture::TapPopupButton(const std::string& name) {
    // Returns false when no popup is visible or the last one lacks the button, so callers should
    // assert the result. The click is executed on the button directly, without a screen position.
    auto visible = testsupport::PopupRecorder::Visible();
    if (visible.empty())
        return false;
    toolkit::UIButton* button = visible.back()->GetButton(name);
    if (button == nullptr)
        return false;
    button->ExecuteClick();
    return true;
}

bool ShopFixture::RunUntilPopupShown(std::size_t before, double maxSeconds) {
    // Pass the number of popups shown before the action under test. With 2 shown already, the wait
    // ends when the third starts to show.
    return world.RunUntil([&] { return popups.Of(Action::ShowStarted).size() > before; },
                          maxSeconds);
}
