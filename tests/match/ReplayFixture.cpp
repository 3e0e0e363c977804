/*
 * Prepares a decided game and the world its replay runs in. StartServices points the client at the
 * loopback server and creates the managers, and it has to run before BuildScreens, which builds
 * the UI and fills manager and popups. SignIn sets the player whose id DecidedGame writes into the
 * game. DecidedGame registers that game, replaces its outcomes with the given rounds and makes it
 * current. FinishRequests then tells how often the client asked the server to finish it.
 */
#include "ReplayFixture.h"

#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/ObjectPool.h"
#include "core/UpdateManager.h"
#include "data/Json.h"
#include "data/QuestionOutcome.h"
#include "data/UserFullData.h"
#include "device/ScriptedAdMediation.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "engine/GameObject.h"
#include "game/GameManager.h"
#include "support/JsonTrees.h"
#include "support/ScreenWaits.h"
#include "ui/GlobalUIManager.h"
#include "ui/UIScreen.h"

namespace testsupport {

// Only the dropped connection can be retried: the first request fails, the retry is the second,
// and the result screen follows. The 400 and 500 answers stop after one request and lead home.
std::vector<FinishFailure> FinishFailures() {
    ServerAnswer dropped = ServerAnswer::Json(200, "{}");
    dropped.dropConnection = true;
    return {
        {{dropped}, "connection_error_popup", true, 2},
        {{ServerAnswer::Json(400, R"({"error": "no_such_thing", "message": "?"})")},
         "internal_error_popup",
         false,
         1},
        {{ServerAnswer::Json(500, "{}")}, "api_error_popup", false, 1},
    };
}

// The recorders are installed at construction, before StartServices creates anything that could
// report an event.
ReplayTest::ReplayTest() : sent(device::AnalyticsServices::InstallRecorders()) {}

// A failed ASSERT_TRUE returns from this function alone, before the managers exist. A caller that
// must stop then has to check HasFatalFailure.
void ReplayTest::StartServices() {
    server.TrustInClient();
    ApiManager::SetApiUrl(server.baseUrl());
    ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
    engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    engine::GameObject::Create("Pool")->AddComponent<ObjectPool>();
    // Registered before AdsManager is created, so the manager meets the scripted service from its
    // start.
    ads = &device::Services::Use<device::AdMediation, device::ScriptedAdMediation>();
    engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    // The app root's resume step, which undoes an ad's pause of the game clock.
    for (auto* event : {&AdsManager::OnInterstitialAdStateChange,
                        &AdsManager::OnRewardedAdStateChange, &AdsManager::OnOfferwallStateChange})
        *event += &AppManager::TryResumeMusic;
}

// manager and popups are null until this has run.
void ReplayTest::BuildScreens(const std::function<void(engine::GameObject*)>& build) {
    BuildUiRoot(world.world(), build);
    manager = GlobalUIManager::Instance();
    popups = std::make_unique<PopupRecorder>();
}

void ReplayTest::SignIn(const std::string& name, const std::string& username) {
    auto player = std::make_shared<UserFullData>();
    player->user = std::make_shared<UserData>();
    player->user->id = kPlayerId;
    player->user->name = name;
    player->user->username = username;
    player->user->IsPlayer = true;
    UserManager::set_PlayerData(player);
}

// The owner flag decides which side the player is on. With owner false, playerResult goes to
// challengee_result and opponentResult to challenger_result, and the outcome fields below swap in
// the same way.
std::shared_ptr<GameData> ReplayTest::DecidedGame(const std::vector<Round>& rounds,
                                                  const std::string& playerResult,
                                                  const std::string& opponentResult,
                                                  bool replay, bool owner) {
    // Only the player's side takes this state; the opponent's stays "fighting" even in a replay.
    const std::string state = replay ? "prize_redeemed" : "fighting";
    Json json{{"id", "g1"},
              {"topic_id", "t1"},
              {"challenge_type", "friend"},
              {"challenger", owner ? kPlayerId : kOpponentId},
              {"challenger_state", owner ? state : "fighting"},
              {"challenger_character", owner ? kPlayerSkin : kOpponentSkin},
              {"challengee", owner ? kOpponentId : kPlayerId},
              {"challengee_state", owner ? "fighting" : state},
              {"challengee_character", owner ? kOpponentSkin : kPlayerSkin}};
    // An empty result leaves the key out of the record instead of sending an empty string.
    if (!playerResult.empty())
        json[owner ? "challenger_result" : "challengee_result"] = playerResult;
    if (!opponentResult.empty())
        json[owner ? "challengee_result" : "challenger_result"] = opponentResult;
    // Taken after the results are added but before the outcomes are, so the text holds no rounds.
    gameJson = json.dump();
    // The temporary Document lives until the end of this statement, which keeps its root valid
    // during the call.
    std::shared_ptr<GameData> game =
        GameManager::RegisterNewOrUpdateExistingGame(Document(json).Root());
    // Filled in only when registering left the game without opponent data; existing data is kept.
    if (!game->OpponentUserData) {
        game->OpponentUserData = std::make_shared<BaseUserData>();
        game->OpponentUserData->id = kOpponentId;
        game->OpponentUserData->username = "bob";
    }
    // The registry keeps one record per game id.
    game->Outcomes.clear();
    int index = 0;
    int playerScore = 0;
    int opponentScore = 0;
    for (const Round& round : rounds) {
        // The correct flags come from the round and are not derived from the texts: the guess "P"
        // may be marked right although the correct answer reads "Right 1".
        auto outcome = std::make_shared<QuestionOutcome>();
        outcome->question = "Question " + std::to_string(++index) + "?";
        outcome->correct_answer = "Right " + std::to_string(index);
        // Running totals that include the current round. A player who is right in rounds 1 and 3
        // has 1, 1, 2, which gives scores of 73, 73 and 146.
        playerScore += round.playerCorrect ? 1 : 0;
        opponentScore += round.opponentCorrect ? 1 : 0;
        (owner ? outcome->challenger_correct : outcome->challengee_correct) = round.playerCorrect;
        (owner ? outcome->challenger_guess : outcome->challengee_guess) = round.playerGuess;
        (owner ? outcome->challenger_time_taken_to_guess
               : outcome->challengee_time_taken_to_guess) = 7500;
        (owner ? outcome->challenger_score_after_guess : outcome->challengee_score_after_guess) =
            73 * playerScore;
        (owner ? outcome->challengee_correct : outcome->challenger_correct) =
            round.opponentCorrect;
        (owner ? outcome->challengee_guess : outcome->challenger_guess) = round.opponentGuess;
        (owner ? outcome->challengee_time_taken_to_guess
               : outcome->challenger_time_taken_to_guess) = 12000;
        (owner ? outcome->challengee_score_after_guess : outcome->challenger_score_after_guess) =
            61 * opponentScore;
        game->Outcomes.push_back(outcome);
    }
    GameManager::set_Game(game);
    return game;
}

bool ReplayTest::IsCurrent(const std::type_info& type) {
    return CurrentScreenIs(type);
}

// The path contains the game id g1, so this counts correctly only while DecidedGame keeps using
// that id.
std::size_t ReplayTest::FinishRequests() const {
    return server.RequestsTo("POST", kFinishRequestPath).size();
}

}  // namespace testsupport
