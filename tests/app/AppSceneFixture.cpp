/*
 * Runs the app's scene against an in-process game server and works it through taps and input
 * fields. SetUp starts the server and stores the flags, and a test then calls StartApp or one of
 * the helpers that include it. The sign-up helpers walk from screen to screen and stop at the
 * first step that fails.
 */
#include "app/AppSceneFixture.h"

#include <algorithm>

#include "Scene.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/TutorialScreen.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "device/AnalyticsServices.h"
#include "device/CallRecorder.h"
#include "device/GameplayAnalytics.h"
#include "device/HttpClient.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "engine/World.h"
#include "game/FirstGamePopup.h"
#include "localserver/SeedData.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/InputField.h"
#include "toolkit/Toggle.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/HomeScreen.h"

void AppSceneFixture::SetUp() {
    ASSERT_TRUE(server.Start());
    // Both flags have to be stored before StartApp builds the scene that reads them.
    device::Services::Get<device::PreferenceStore>().SetInt(AppManager::FIRST_START_KEY, 1);
    device::Services::Get<device::PreferenceStore>().SetInt(TutorialScreen::AUTO_SKIP_KEY, 1);
}

void AppSceneFixture::StartApp() {
    // The certificate file and the address come before the scene, so that its first request
    // already reaches this server over a trusted connection.
    device::HttpClient::SetCaBundle(localserver::GameServer::caFile());
    ApiManager::SetApiUrl(server.baseUrl());
    recorders_ = device::AnalyticsServices::InstallRecorders();
    BuildScene(world.world());
}

void AppSceneFixture::RestartApp() {
    world.Restart();
    // Also installs new recorders, so DesignEvents() then covers only the time since the restart.
    StartApp();
}

void AppSceneFixture::SignUpThroughScreens(const std::string& email, const std::string& password) {
    ASSERT_TRUE(RunUntilCurrent<LoginScreen>());
    world.RunFor(0.5);
    ASSERT_TRUE(Tap("UICanvas/Screens/LoginScreen/EmailButton"));
    ASSERT_TRUE(RunUntilCurrent<EmailSignUpScreen>());
    world.RunFor(0.5);
    auto* signUp = world.world().FindObjectOfType<EmailSignUpScreen>();
    ASSERT_NE(signUp, nullptr);
    signUp->_emailTMPInput->set_text(email);
    signUp->_passwordTMPInput->set_text(password);
    signUp->_privacyToggle->set_isOn(true);
    ASSERT_TRUE(Tap("UICanvas/Screens/EmailSignUpScreen/RegisterButton"));
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>(30));
}

void AppSceneFixture::StartAndSignUpPuttingOffTheFirstGame(const std::string& email) {
    StartApp();
    // A failed ASSERT only leaves the function it stands in. This wrapper makes a failed sign-up
    // end this helper as well.
    ASSERT_NO_FATAL_FAILURE(SignUpThroughScreens(email));
    toolkit::UIPopup* firstGame = WaitForPopup(FirstGamePopup::TEMPLATE_NAME);
    ASSERT_NE(firstGame, nullptr);
    ASSERT_TRUE(testsupport::TapObject(firstGame->GetButton("later")->gameObject()));
    world.Settle(1);
}

bool AppSceneFixture::Tap(const std::string& path) {
    return testsupport::TapPath(path);
}

bool AppSceneFixture::TapWhenReachable(const std::string& path, double maxSeconds) {
    // Looked up once and not waited for: the object must already exist, and only its being covered
    // is waited out.
    engine::GameObject* target = world.world().Find(path);
    if (target == nullptr) {
        ADD_FAILURE() << "no scene object at " << path;
        return false;
    }
    // The topmost hit is often a child, such as a button's label, so the walk goes up the parents
    // until it meets the target. With nothing hit, the object counts as covered.
    const auto reachable = [target] {
        for (engine::GameObject* hit =
                 toolkit::EventSystem::RaycastTop(testsupport::ScreenCenterOf(target));
             hit != nullptr; hit = hit->parent())
            if (hit == target)
                return true;
        return false;
    };
    // When the time runs out, the tap is skipped and the result is false.
    return world.RunUntil(reachable, maxSeconds) && testsupport::TapObject(target);
}

std::vector<std::string> AppSceneFixture::DesignEvents() const {
    std::vector<std::string> names;
    for (const nlohmann::json& call : recorders_.gameplayAnalytics->Named("design"))
        names.push_back(call.at("event").get<std::string>());
    return names;
}

bool AppSceneFixture::HasDesignEvent(const std::string& name) const {
    const std::vector<std::string> events = DesignEvents();
    return std::find(events.begin(), events.end(), name) != events.end();
}
