#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ApiManager.h"
#include "device/AnalyticsServices.h"
#include "engine/GameObject.h"
#include "support/LoopbackServer.h"
#include "support/UiTest.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIScreen.h"

class DailyChallengeScreen;
class GamesScreen;
class MissionsScreen;
class ProgressUIManager;
class UserFullData;

namespace toolkit {
class UIPopup;
}

// The screen the missions screens are opened from in these tests.
class MissionsOpenerScreen : public UIScreen {};

// The missions screens as the scene lays them out, under the screen manager
// with an opener screen shown first and the games list behind the play button, the busy overlay,
// the popup templates, a signed-in player with a dashboard, and the API client on a loopback HTTPS
// server.
class MissionScreensTest : public testsupport::UiTest {
protected:
    using ServerAnswer = testsupport::ServerAnswer;

    void SetUp() override;

    // Shows a screen and lets its show animation finish.
    template <typename Screen>
    void Open() {
        manager->TryShowObject<Screen>(false);
        world.RunFor(1.0);
    }
    // Lets requests in flight finish.
    void Settle(double seconds = 1.0) { world.Settle(seconds); }
    std::string TextAt(const std::string& path) const;
    static toolkit::UIPopup* TopPopup();
    std::vector<std::string> DesignEvents() const;

    testsupport::LoopbackServer server;
    device::AnalyticsServices::Recorders recorders;
    std::shared_ptr<UserFullData> player;
    engine::GameObject* screens = nullptr;
    GlobalUIManager* manager = nullptr;
    ProgressUIManager* overlay = nullptr;
    MissionsOpenerScreen* opener = nullptr;
    MissionsScreen* missions = nullptr;
    DailyChallengeScreen* daily = nullptr;
    GamesScreen* games = nullptr;
};
