#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "device/AnalyticsServices.h"
#include "localserver/GameServer.h"
#include "localserver/SeedData.h"
#include "support/LogRecorder.h"
#include "support/OtherPlayerCalls.h"
#include "support/ScreenWaits.h"
#include "support/TestWorld.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIScreen.h"

namespace toolkit {
class UIPopup;
}  // namespace toolkit

// The app's own scene (the builders main() uses) against the in-process game
// server over HTTPS, seeded from the shipped files. The tutorial counts as
// seen, so the preloader ends on the sign-in choice when nothing is stored.
class AppSceneFixture : public testsupport::WorldTest {
protected:
    void SetUp() override;

    // Builds the scene and points the client at the server.
    void StartApp();
    // The app's next start on this machine: same data folder, same server.
    void RestartApp();
    // Signs up as a new player through the sign-in screens; ends on home.
    void SignUpThroughScreens(const std::string& email, const std::string& password = "secret-pw");
    // Starts the app, signs up and puts off the first-game popup, so that
    // home is the new player's with nothing over it.
    void StartAndSignUpPuttingOffTheFirstGame(const std::string& email);

    static UIScreen* Current() { return GlobalUIManager::CurrentScreen(); }
    template <typename Screen>
    static bool CurrentIs() {
        return testsupport::CurrentScreenIs<Screen>();
    }
    template <typename Screen>
    bool RunUntilCurrent(double maxSeconds = 20) {
        return testsupport::RunUntilScreen(world, typeid(Screen), maxSeconds);
    }
    // The topmost popup of the template once it has finished showing; null
    // when none has within the time.
    toolkit::UIPopup* WaitForPopup(const std::string& templateName, double maxSeconds = 20) {
        return testsupport::WaitForShownPopup(world, templateName, maxSeconds);
    }
    static toolkit::UIPopup* VisiblePopup(const std::string& templateName) {
        return testsupport::TopPopupOf(templateName);
    }
    // Taps an object by its path from the scene root, as a finger would.
    static bool Tap(const std::string& path);
    // Waits, as a player would, until nothing (a busy overlay, a screen
    // still fading) lies over the object, then taps it.
    bool TapWhenReachable(const std::string& path, double maxSeconds = 20);
    // What another player does on their own phone, spoken straight to the
    // server (the token empty for an open route); the answer must succeed.
    nlohmann::json CallAsOtherPlayer(const std::string& token, device::HttpMethod method,
                                     const std::string& path, const nlohmann::json& body) {
        const auto wait = [this](const std::string& what, const std::function<bool()>& condition) {
            EXPECT_TRUE(world.WaitUntil(condition)) << what;
        };
        return testsupport::CallAsOtherPlayer(server.baseUrl(), token, method, path, body, wait);
    }
    std::size_t RequestsTo(const char* method, const std::string& path) const {
        return const_cast<localserver::GameServer&>(server).log().CountOf(method, path);
    }
    std::vector<std::string> DesignEvents() const;
    bool HasDesignEvent(const std::string& name) const;

    localserver::GameServer server{
        localserver::SeedData::Load(localserver::SeedData::DefaultFolder())};

private:
    device::AnalyticsServices::Recorders recorders_;
};
