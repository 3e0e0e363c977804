/*
 * Sets up a challenge turn from sign-in to the screens that follow it, against a loopback server
 * and recording device services. SetUp swaps the services, creates the managers and builds the
 * screens. A test then signs a player in, starts a game in a chosen state and opens the question
 * screen, with QuestionJson supplying question bodies in the server's format. The remaining
 * helpers wait for a question or screen, tap an answer, and read back popups and recorded
 * analytics events.
 */
#include "match/TurnScreensFixture.h"

#include <algorithm>

#include "ChallengeScreenScene.h"
#include "CharactersScene.h"
#include "EndOfTurnScreensScene.h"
#include "FriendGamesScreenScene.h"
#include "TournamentScreenScene.h"
#include "SceneLayout.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "core/AppManager.h"
#include "device/ScriptedAdMediation.h"
#include "economy/AdsManager.h"
#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "core/UpdateManager.h"
#include "device/Services.h"
#include "engine/GameObject.h"
#include "game/GameManager.h"
#include "match/AnswerButton.h"
#include "match/AnswersController.h"
#include "match/ChallengeCompleteScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/ChallengeScreen.h"
#include "game/FriendGamesScreen.h"
#include "economy/AdsManager.h"
#include "economy/ShopScreen.h"
#include "social/TournamentScreen.h"
#include "support/ScreenWaits.h"
#include "support/UiTap.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "support/JsonTrees.h"

// Installed at construction, so whatever the managers and screens report during SetUp is already
// recorded.
TurnScreensFixture::TurnScreensFixture() : sent(device::AnalyticsServices::InstallRecorders()) {}

// The order matters: server address and scene data first, then the replaced services, then the
// managers and screens that use them.
void TurnScreensFixture::SetUp() {
    server.TrustInClient();
    ApiManager::SetApiUrl(server.baseUrl());
    ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
    // The fixture keeps plain pointers to the services that Use returns and does not delete them.
    notifications = &device::Services::Use<device::LocalNotifications, device::RecordingLocalNotifications>();
    haptics = &device::Services::Use<device::Haptics, device::RecordingHaptics>();
    facebook = &device::Services::Use<device::FacebookClient, device::SimulatedFacebookClient>();
    // A static setting that outlives a test, so it is set again here instead of relying on what an
    // earlier test left behind.
    AppManager::IsVibrationEnabled = true;
    mediation = &device::Services::Use<device::AdMediation, device::ScriptedAdMediation>();
    engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    BuildCharacters(world.world(), CLIENT_ASSETS_DIR);
    // The app root's resume step, which undoes an ad's pause of the game clock.
    for (auto* event : {&AdsManager::OnInterstitialAdStateChange,
                        &AdsManager::OnRewardedAdStateChange, &AdsManager::OnOfferwallStateChange})
        *event += &AppManager::TryResumeMusic;
    // The three screens of the turn are kept in members for direct access. The friend games and
    // tournament screens are not, but a test can still wait for them by type with RunUntilCurrent.
    BuildUiRoot(world.world(), [this](engine::GameObject* screens) {
        screen = BuildChallengeScreen(screens);
        completeScreen = BuildChallengeCompleteScreen(screens, CLIENT_ASSETS_DIR);
        resultScreen = BuildChallengeResultScreen(screens, CLIENT_ASSETS_DIR);
        BuildFriendGamesScreen(screens);
        BuildTournamentScreen(screens);
    });
    manager = GlobalUIManager::Instance();
    popups = std::make_unique<testsupport::PopupRecorder>();
    // Gives the new objects their first frames before the test body starts.
    world.RunFrames(2);
}

// The wallet is attached before the player is published through set_PlayerData, so whatever reacts
// to the new player already finds the helper counts. Coins are fixed at 100.
void TurnScreensFixture::SignIn(int fiftyFifties, int timeExtensions, bool personalizedAds) {
    player = std::make_shared<UserFullData>();
    player->user = std::make_shared<UserData>();
    player->user->id = kPlayerId;
    player->user->username = "ann";
    player->user->IsPlayer = true;
    player->user->personalized_ads = personalizedAds;
    auto wallet = std::make_shared<CurrenciesData>();
    wallet->coins = 100;
    wallet->fifty_fifties = fiftyFifties;
    wallet->time_extensions = timeExtensions;
    player->set_Currencies(wallet);
    UserManager::set_PlayerData(player);
}

// The opponent's state follows the player's: "fighting" when the player is fighting, "pending" for
// any other state. With playerOwnsGame false the player becomes the challengee, and the two states
// change sides with the ids.
Json TurnScreensFixture::GameJson(const std::string& playerState, bool playerOwnsGame,
                                  const std::string& challengeType) {
    const std::string opponentState = playerState == "fighting" ? "fighting" : "pending";
    return Json{{"id", kGameId},
                {"topic_id", "t1"},
                {"challenge_type", challengeType},
                {"challenger", playerOwnsGame ? kPlayerId : "op-1"},
                {"challenger_state", playerOwnsGame ? playerState : opponentState},
                {"challengee", playerOwnsGame ? "op-1" : kPlayerId},
                {"challengee_state", playerOwnsGame ? opponentState : playerState}};
}

// Call SignIn with the same player id first if the game is to be seen from the player's side.
std::shared_ptr<GameData> TurnScreensFixture::StartGame(const std::string& playerState,
                                                        bool playerOwnsGame, bool opponentIsBot,
                                                        const std::string& challengeType) {
    std::shared_ptr<GameData> game =
        GameManager::RegisterNewOrUpdateExistingGame(
            testsupport::Document(GameJson(playerState, playerOwnsGame, challengeType)).Root());
    GameManager::set_Game(game);
    // Opponent() is asked without naming a game, so set_Game has to come first. When there is no
    // opponent the flag is skipped and the test goes on.
    if (opponentIsBot && GameManager::Opponent())
        GameManager::Opponent()->IsBot = true;
    return game;
}

// Returns the body as text, ready to be served. Option ids count from 1 while TapAnswer counts
// from 0: for question 2, TapAnswer(0) picks q2-o1, "Answer 2.1". The number also goes into
// question_number, which is what WaitForQuestion compares.
std::string TurnScreensFixture::QuestionJson(int number, int count, int seconds, int fiftyFiftiesLeft,
                                             int timeExtensionsLeft) {
    Json options = Json::array();
    for (int i = 1; i <= 4; ++i)
        options.push_back({{"id", "q" + std::to_string(number) + "-o" + std::to_string(i)},
                           {"option", "Answer " + std::to_string(number) + "." + std::to_string(i)}});
    return Json{{"id", "q" + std::to_string(number)},
                {"question", "Question number " + std::to_string(number) + "?"},
                {"options", options},
                {"time_to_guess_in_seconds", seconds},
                {"fifty_fifties_remaining", fiftyFiftiesLeft},
                {"time_extensions_remaining", timeExtensionsLeft},
                {"question_number", number},
                {"number_of_questions", count}}
        .dump();
}

// Pass false when no first question is expected, for example because the server's answer is an
// error. Waiting for question 1 would then fail the test.
void TurnScreensFixture::OpenQuestionScreen(bool waitForQuestion) {
    manager->TryShowObject<ChallengeScreen>(false);
    if (waitForQuestion) {
        ASSERT_TRUE(WaitForQuestion(1));
    } else {
        ASSERT_TRUE(RunUntilCurrent<ChallengeScreen>());
        // There is no question to wait for here, so a fixed time passes once the screen is
        // current.
        world.RunFor(1.5);
    }
}

bool TurnScreensFixture::WaitForQuestion(int number, double maxSeconds) {
    // currentQuestion() is tested for null first, since there may be no question yet. The number
    // must match exactly, so an earlier question still on screen does not end the wait.
    const bool arrived = world.RunUntilPatiently(
        [&] { return screen->currentQuestion() && screen->currentQuestion()->question_number == number; },
        maxSeconds);
    // Runs after a timeout too, but the result was taken before it, so a question that turns up
    // during the fade does not count as arrived.
    world.RunFor(0.3);  // the panels' fade
    return arrived;
}

bool TurnScreensFixture::RunUntilCurrent(const std::type_info& type, double maxSeconds) {
    return testsupport::RunUntilScreen(world, type, maxSeconds);
}

// The index counts from 0. An index outside the buttons throws from at(), and so does a negative
// one, because the cast turns it into a huge value. A tap that TapObject reports as failed fails
// the test.
void TurnScreensFixture::TapAnswer(int index) {
    AnswersController* answers = screen->_answersControllers.get();
    ASSERT_NE(answers, nullptr);
    ASSERT_TRUE(testsupport::TapObject(answers->Buttons().at(static_cast<std::size_t>(index))->gameObject()));
}

// at() throws when a recorded call has no event name, so such a call ends the test instead of
// being passed over.
std::vector<std::string> TurnScreensFixture::DesignEvents() const {
    std::vector<std::string> names;
    for (const nlohmann::json& call : sent.gameplayAnalytics->Named("design"))
        names.push_back(call.at("event").get<std::string>());
    return names;
}

// Compares whole names; a prefix of a recorded event does not match.
bool TurnScreensFixture::HasDesignEvent(const std::string& name) const {
    const std::vector<std::string> events = DesignEvents();
    return std::find(events.begin(), events.end(), name) != events.end();
}

// Searches from the back, so of two visible popups with the same template the later one in the
// list is returned. The result is null when none matches.
toolkit::UIPopup* TurnScreensFixture::VisiblePopup(const std::string& templateName) {
    std::vector<toolkit::UIPopup*> visible = testsupport::PopupRecorder::Visible();
    for (auto it = visible.rbegin(); it != visible.rend(); ++it)
        if ((*it)->templateName() == templateName)
            return *it;
    return nullptr;
}

// Joins status and progression with a colon: status "Start" and progression "a:b" become
// "Start:a:b".
std::vector<std::string> TurnScreensFixture::ProgressionEvents() const {
    std::vector<std::string> events;
    for (const nlohmann::json& call : sent.gameplayAnalytics->Named("progression"))
        events.push_back(call.at("status").get<std::string>() + ":" +
                         call.at("progression").get<std::string>());
    return events;
}
