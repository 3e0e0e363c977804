#pragma once

#include <string>

#include "DesktopServices.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/TutorialScreen.h"
#include "api/ApiManager.h"
#include "device/HttpClient.h"
#include "engine/Application.h"
#include "localserver/GameServer.h"
#include "support/ScriptedPlayer.h"
#include "support/TestWorld.h"
#include "ui/HomeScreen.h"

namespace benchroad {

// The app's services as a player's desktop has them, speaking to the game
// server at `url` (its certificate issued by the CA in `caFile`) at the frame
// rate players get.
inline void ConnectAppTo(const std::string& url, const std::string& caFile) {
    device::HttpClient::SetCaBundle(caFile);
    ApiManager::SetApiUrl(url);
    engine::Application::set_targetFrameRate(60);
    InstallDesktopServices();
}

inline void ConnectAppTo(const localserver::GameServer& server) {
    ConnectAppTo(server.baseUrl(), localserver::GameServer::caFile());
}

// The road of a first start through the app's own screens: the tutorial, an
// e-mail account, home, and the first-game popup put off until later; then
// whatever the arrival still animates has ended. False when the road stopped.
inline bool ReachHomeAsNewPlayer(testsupport::ScriptedPlayer& player,
                                 testsupport::TestWorld& world, const std::string& email) {
    try {
        player.WaitForScreen<TutorialScreen>();
        player.WaitUntil("the tutorial to end", [&player] {
            if (dynamic_cast<LoginScreen*>(player.CurrentScreen()) != nullptr)
                return true;
            if (player.Sees("TutorialScreen"))
                player.Tap("TutorialScreen");
            return false;
        });
        player.WaitForScreen<LoginScreen>();
        player.Tap("Continue with e-mail");
        player.WaitForScreen<EmailSignUpScreen>();
        player.Type("E-mail address", email);
        player.Type("Password", "secret-pw");
        player.TapIn("Privacy", "Toggle");
        player.Tap("Register");
        player.WaitForScreen<HomeScreen>();
        player.WaitForPopup("FirstGamePopup");
        player.Tap("Later");
        player.Settle();
        world.RunFor(3);
        world.RunUntilAnswered();
        return true;
    } catch (const testsupport::RoadStopped&) {
        return false;
    }
}

}  // namespace benchroad
