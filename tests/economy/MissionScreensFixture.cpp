/*
 * Builds the missions, daily challenge and games screens under one screen manager, signs in a
 * player with 1000 coins and three missions left, and ends with the opener screen showing. The
 * tests then move from the opener to the screen they need through Open, and read the outcome from
 * labels, the top popup and the recorded analytics.
 */
#include "economy/MissionScreensFixture.h"

#include "GamesScreenScene.h"
#include "MissionsScreenScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "core/UpdateManager.h"
#include "data/UserFullData.h"
#include "device/CallRecorder.h"
#include "economy/DailyChallengeScreen.h"
#include "game/GamesScreen.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {
// A full screen with a view that starts hidden.
template <typename Screen>
Screen* PlainScreen(const char* name, engine::GameObject* parent) {
    engine::GameObject* go = toolkit::RectTransform::Create(name, parent)->gameObject();
    auto* view = go->AddComponent<toolkit::UIView>();
    view->set_viewName(name);
    view->set_startBehavior(toolkit::UIView::StartBehavior::Hide);
    auto* screen = go->AddComponent<Screen>();
    screen->IsConcurrentWithScreens = false;
    return screen;
}
}  // namespace

void MissionScreensTest::SetUp() {
    server.TrustInClient();
    ApiManager::SetApiUrl(server.baseUrl());
    // A fatal failure here ends SetUp, and the test body is then skipped, so nothing runs against
    // a half-built scene.
    ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
    recorders = device::AnalyticsServices::InstallRecorders();
    engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();

    screens = toolkit::RectTransform::Create("Screens", canvas->gameObject())->gameObject();
    // The tree stays inactive until the screens and their manager are all in place.
    screens->SetActive(false);
    opener = PlainScreen<MissionsOpenerScreen>("Opener", screens);
    BuildGamesScreen(screens);
    // The tree is still inactive here, so the search has to include inactive objects.
    games = screens->GetComponentInChildren<GamesScreen>(true);
    missions = BuildMissionsScreen(screens);
    daily = BuildDailyChallengeScreen(screens);
    manager = screens->AddComponent<GlobalUIManager>();
    screens->SetActive(true);
    overlay = BuildProgressOverlay(canvas->gameObject());

    player = std::make_shared<UserFullData>();
    player->user = std::make_shared<UserData>();
    player->user->id = "me-1";
    auto wallet = std::make_shared<CurrenciesData>();
    wallet->coins = 1000;
    player->set_Currencies(wallet);
    auto dashboard = std::make_shared<DashboardData>();
    dashboard->missions.missions_left = 3;
    player->set_Dashboard(dashboard);
    UserManager::set_PlayerData(player);

    world.RunFrames(2);
    // The opener is shown first so that leaving the missions screen has somewhere to return to.
    Open<MissionsOpenerScreen>();
}

std::string MissionScreensTest::TextAt(const std::string& path) const {
    engine::GameObject* go = engine::World::Require().Find(path);
    // A marker is returned instead of failing, so a mismatch in the calling test names the path.
    if (go == nullptr)
        return "<missing " + path + ">";
    auto* text = go->GetComponent<toolkit::Text>();
    return text != nullptr ? text->text() : "<no text>";
}

toolkit::UIPopup* MissionScreensTest::TopPopup() {
    std::vector<toolkit::UIPopup*> visible = toolkit::UIPopup::VisiblePopups();
    // Takes the last visible popup as the top one, or null when none is showing.
    return visible.empty() ? nullptr : visible.back();
}

std::vector<std::string> MissionScreensTest::DesignEvents() const {
    std::vector<std::string> names;
    for (const auto& call : recorders.gameplayAnalytics->Named("design"))
        names.push_back(call.at("event").get<std::string>());
    return names;
}
