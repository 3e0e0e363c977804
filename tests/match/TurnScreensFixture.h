#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/GameData.h"
#include "data/Json.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "device/RecordingHaptics.h"
#include "device/ScriptedAdMediation.h"
#include "device/RecordingLocalNotifications.h"
#include "device/SimulatedFacebookClient.h"
#include "support/LoopbackServer.h"
#include "support/PopupRecorder.h"
#include "support/TestWorld.h"
#include "ui/GlobalUIManager.h"

namespace toolkit {
class UIPopup;
}  // namespace toolkit

class ChallengeCompleteScreen;
class ChallengeResultScreen;
class ChallengeScreen;

// The app's UI root with the question screen and the screens a turn leads
// to, a signed-in player and a current game; the API client talks to a
// loopback HTTPS server whose answers each test scripts.
class TurnScreensFixture : public testsupport::WorldTest {
protected:
    static constexpr const char* kGameId = "g1";
    static constexpr const char* kPlayerId = "me-1";

    TurnScreensFixture();
    void SetUp() override;

    // The player with a wallet; personalized ads on unless told otherwise.
    void SignIn(int fiftyFifties = 5, int timeExtensions = 5, bool personalizedAds = true);
    // A game of the player on the topic "t1" against a human or a bot, the
    // player's side in `state`, made the current game.
    std::shared_ptr<GameData> StartGame(const std::string& playerState = "guessing",
                                        bool playerOwnsGame = true, bool opponentIsBot = false,
                                        const std::string& challengeType = "friend");
    // The game's record as the server sends it.
    static Json GameJson(const std::string& playerState, bool playerOwnsGame = true,
                         const std::string& challengeType = "friend");
    static std::string QuestionJson(int number, int count, int seconds = 20, int fiftyFiftiesLeft = 1,
                                    int timeExtensionsLeft = 1);

    // Opens the question screen through the screen manager and waits until
    // its first question is on screen (or the curtain and show are over).
    void OpenQuestionScreen(bool waitForQuestion = true);
    bool WaitForQuestion(int number, double maxSeconds = 30);
    bool RunUntilCurrent(const std::type_info& type, double maxSeconds = 10);
    template <typename Screen>
    bool RunUntilCurrent(double maxSeconds = 10) {
        return RunUntilCurrent(typeid(Screen), maxSeconds);
    }
    void TapAnswer(int index);

    std::vector<std::string> DesignEvents() const;
    bool HasDesignEvent(const std::string& name) const;
    // The topmost visible popup made from that template, or null.
    static toolkit::UIPopup* VisiblePopup(const std::string& templateName);
    // "Start:1", "Complete:1", "Fail:2" ...
    std::vector<std::string> ProgressionEvents() const;
    std::vector<testsupport::ReceivedRequest> Requests(const char* method, const std::string& path) const {
        return server.RequestsTo(method, path);
    }

    testsupport::LoopbackServer server;
    device::AnalyticsServices::Recorders sent;
    device::RecordingLocalNotifications* notifications = nullptr;
    device::RecordingHaptics* haptics = nullptr;
    device::SimulatedFacebookClient* facebook = nullptr;
    device::ScriptedAdMediation* mediation = nullptr;
    std::shared_ptr<UserFullData> player;
    GlobalUIManager* manager = nullptr;
    ChallengeScreen* screen = nullptr;
    ChallengeCompleteScreen* completeScreen = nullptr;
    ChallengeResultScreen* resultScreen = nullptr;
    std::unique_ptr<testsupport::PopupRecorder> popups;
};
