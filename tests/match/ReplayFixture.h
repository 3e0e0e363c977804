#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/GameData.h"
#include "device/AnalyticsServices.h"
#include "support/LoopbackServer.h"
#include "support/PopupRecorder.h"
#include "support/TestWorld.h"

namespace device {
class ScriptedAdMediation;
}
namespace engine {
class GameObject;
}
class GlobalUIManager;

namespace testsupport {

// One question of a decided game: who was right and what each one answered.
struct Round {
    bool playerCorrect;
    bool opponentCorrect;
    std::string playerGuess = "P";
    std::string opponentGuess = "O";
};

// A way the finish request fails, the popup it shows, and where the popup's
// action leads: to the result after a retry, else home.
struct FinishFailure {
    std::vector<ServerAnswer> answers;
    const char* popupName;
    bool landsOnResult;
    std::size_t requests;
};
std::vector<FinishFailure> FinishFailures();

// Both replays (classic and fight) finish a decided game the same way; this
// is the world they run in: the app's UI root with the screens a fixture
// builds, a signed-in player, the ad service scripted and a loopback server.
class ReplayTest : public WorldTest {
protected:
    static constexpr const char* kPlayerId = "me-1";
    static constexpr const char* kOpponentId = "op-1";
    static constexpr const char* kFinishPath = "/games/{id}/finish_fight";
    static constexpr const char* kFinishRequestPath = "/games/g1/finish_fight";
    // The player fights as the professor, the opponent as the bear.
    static constexpr const char* kPlayerSkin = "classic-professor";
    static constexpr const char* kOpponentSkin = "brown-bear";

    ReplayTest();

    // The services every screen of the replay needs, before the UI is built.
    void StartServices();
    void BuildScreens(const std::function<void(engine::GameObject*)>& build);
    void SignIn(const std::string& name, const std::string& username);

    // A decided game of the player with one outcome per round, made the
    // current game; `replay` marks the prize as already redeemed. The server
    // scores points, not right answers, so the scores after each guess are
    // multiples that no count of right answers equals.
    std::shared_ptr<GameData> DecidedGame(const std::vector<Round>& rounds,
                                          const std::string& playerResult,
                                          const std::string& opponentResult, bool replay,
                                          bool owner);

    static bool IsCurrent(const std::type_info& type);
    std::size_t FinishRequests() const;

    LoopbackServer server;
    // The current game's record as the server sends it.
    std::string gameJson;
    device::AnalyticsServices::Recorders sent;
    device::ScriptedAdMediation* ads = nullptr;
    GlobalUIManager* manager = nullptr;
    std::unique_ptr<PopupRecorder> popups;
};

}  // namespace testsupport
