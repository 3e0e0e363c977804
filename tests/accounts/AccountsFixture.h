#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/UpdateManager.h"
#include "device/AnalyticsServices.h"
#include "device/SimulatedAppleSignIn.h"
#include "device/SimulatedFacebookClient.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/LoopbackServer.h"
#include "support/ScreenWaits.h"
#include "support/TestWorld.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIScreen.h"

namespace toolkit {
class UIPopup;
}

// A world with the routine host, the API client on a fresh loopback HTTPS
// server that answers the loading after sign-in (wallet, score, bots), the
// Facebook and Apple simulators and the account manager on its object.
class AccountsFixture : public testsupport::WorldTest {
protected:
    using Result = ServerResponse::ServerResult;
    using Internal = InternalResponse::InternalResult;
    using LoginType = UserManager::LoginType;
    using ServerAnswer = testsupport::ServerAnswer;

    struct Attempt {
        LoginType type;
        InternalResponse response;
        long long frame;
    };

    void SetUp() override;
    void TearDown() override;

    // The sign-in answer of a player (201 for a new account).
    static std::string PlayerAnswer(const std::string& id,
                                    const std::string& email = "ann@mail.test",
                                    const std::string& access = "acc-tok-1",
                                    const std::string& refresh = "ref-tok-1");
    void ScriptLoading();
    void ScriptEmailLogin(int status = 200, std::string body = "");

    // Runs until the next attempt answer; false when none came.
    bool RunUntilAttempts(std::size_t count, double maxSeconds = 20);
    // Lets whatever is in flight finish.
    void Settle(double seconds = 0.5);
    // Signs in by e-mail through the whole loading.
    void SignInByEmail(const std::string& id = "me-1");

    std::vector<std::string> DesignEvents() const;

    static UIScreen* Current() { return GlobalUIManager::CurrentScreen(); }
    template <typename Screen>
    static bool CurrentIs() {
        return testsupport::CurrentScreenIs<Screen>();
    }
    template <typename Screen>
    bool RunUntilCurrent(double maxSeconds = 10) {
        return testsupport::RunUntilScreen(world, typeid(Screen), maxSeconds);
    }
    // The visible popup made from the template once it has finished showing;
    // null when none has within the time.
    toolkit::UIPopup* WaitForPopup(const std::string& templateName, double maxSeconds = 10) {
        return testsupport::WaitForShownPopup(world, templateName, maxSeconds);
    }
    // A bare screen of the type under the screen manager's object, hidden at
    // start and replacing what is shown when it opens.
    template <typename Screen>
    static void AddPlainScreen(engine::GameObject* screens, const char* name) {
        PlainScreenObject(screens, name)->AddComponent<Screen>()->IsConcurrentWithScreens = false;
    }
    static engine::GameObject* PlainScreenObject(engine::GameObject* screens, const char* name);
    std::vector<std::string> Progressions() const;

    testsupport::LoopbackServer server;
    testsupport::LogRecorder log;
    device::AnalyticsServices::Recorders recorders;
    device::SimulatedFacebookClient* facebook = nullptr;
    device::SimulatedAppleSignIn* apple = nullptr;
    UserManager* manager = nullptr;
    std::vector<Attempt> attempts;
    std::vector<std::pair<std::string, bool>> broadcasts;
    std::vector<long long> broadcastFrames;
};
