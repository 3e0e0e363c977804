/*
 * Starts a local game server, points the app at it, builds the app's scene and gives the scripted
 * tests their shared steps. Control runs from SetUp through PointAt to StartApp, and the player
 * can act once the scene is built and watched; both restarts go through the same two calls again.
 * Some steps drive the screens through the player and expect a given screen to be up, while Call
 * and what builds on it speak to the server's API under a token, without touching the screens. The
 * seed is shared by both sides: the server is made from it, and the right answers are looked up in
 * it.
 */
#include "scripted/ScriptedAppFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <utility>

#include "DesktopServices.h"
#include "Scene.h"
#include "accounts/EmailSignInScreen.h"
#include "accounts/EmailSignUpScreen.h"
#include "accounts/LoginScreen.h"
#include "accounts/TutorialScreen.h"
#include "api/ApiManager.h"
#include "device/HttpClient.h"
#include "device/Services.h"
#include "engine/Application.h"
#include "game/GameModeScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/ChallengeScreen.h"
#include "social/TournamentScreen.h"
#include "support/OtherPlayerCalls.h"
#include "ui/HomeScreen.h"

namespace {
constexpr const char* kAnswers[] = {"Answer1", "Answer2", "Answer3", "Answer4"};
constexpr const char* kAdsConsentPopup = "IDFAPopup";
}  // namespace

namespace {
// Overwrites any data folder the caller had set, so the server's files land in the fixture's own
// folder.
localserver::ServerSettings KeptIn(localserver::ServerSettings settings, std::string folder) {
    settings.dataFolder = std::move(folder);
    return settings;
}
}  // namespace

// Inside the initialisers the name seed means the parameter: the member takes a copy, then the
// server takes the original by move. Members are initialised in the order of their declaration, so
// serverFolder and seed must stay declared ahead of server.
ScriptedAppFixture::ScriptedAppFixture(localserver::SeedData seed,
                                       localserver::ServerSettings settings)
    : seed(seed), server(std::move(seed), KeptIn(std::move(settings), serverFolder.path())) {}

localserver::SeedData ScriptedAppFixture::DefaultSeed() {
    return localserver::SeedData::Load(localserver::SeedData::DefaultFolder());
}

void ScriptedAppFixture::SetUp() {
    // A peer process plays against the server of the test that started it.
    const char* peerServer = std::getenv(kPeerServerVariable);
    const char* peerCa = std::getenv(kPeerCaVariable);
    // Both variables are needed to act as a peer; with one missing the test starts its own server.
    // A peer leaves its own server unstarted.
    if (peerServer != nullptr && peerCa != nullptr) {
        device::HttpClient::SetCaBundle(peerCa);
        ApiManager::SetApiUrl(peerServer);
        StartApp();
        return;
    }
    // A failed assertion returns from SetUp here, so the app is not started without a server to
    // talk to.
    ASSERT_TRUE(server.Start());
    PointAt(server);
    StartApp();
}

void ScriptedAppFixture::PointAt(localserver::GameServer& gameServer) {
    device::HttpClient::SetCaBundle(localserver::GameServer::caFile());
    ApiManager::SetApiUrl(gameServer.baseUrl());
    // As scripts/run does: the placeholder ads tell this server of the
    // rewards they grant (a peer process inherits the setting).
    setenv("QUIZCLIENT_ADS_REWARD_KEY_FILE", gameServer.adRewardKeyFile().c_str(), 1);
}

// Reads one JSON value per line, in file order. A missing file gives an empty list, while a line
// that is not valid JSON, a blank one included, makes the parse throw.
std::vector<nlohmann::json> ScriptedAppFixture::SharedCalls() {
    std::vector<nlohmann::json> calls;
    std::ifstream lines(engine::Application::persistentDataPath() + "/device/share.jsonl");
    for (std::string line; std::getline(lines, line);)
        calls.push_back(nlohmann::json::parse(line));
    return calls;
}

std::string ScriptedAppFixture::PicturesFolder() {
    return engine::Application::persistentDataPath() + "/pictures/quizclient";
}

void ScriptedAppFixture::StartApp() {
    engine::Application::set_targetFrameRate(60);
    // The player's pictures are the test's own, never the machine user's.
    setenv("XDG_PICTURES_DIR", (engine::Application::persistentDataPath() + "/pictures").c_str(), 1);
    InstallDesktopServices();
    // The flag is read at each start, so once set it also holds for later restarts in the same
    // test. The simulated client is put in place after the desktop services and before the scene
    // is built.
    if (phoneWithFacebook_)
        device::Services::Use<device::FacebookClient, device::SimulatedFacebookClient>();
    BuildScene(world.world());
    player.WatchScene();
}

device::SimulatedFacebookClient& ScriptedAppFixture::RestartOnAPhoneWithFacebook() {
    world.Restart();
    PointAt(server);
    // Must be set before StartApp, which reads it to choose the Facebook client. The cast below
    // throws if another kind of client is registered.
    phoneWithFacebook_ = true;
    StartApp();
    return dynamic_cast<device::SimulatedFacebookClient&>(
        device::Services::Get<device::FacebookClient>());
}

void ScriptedAppFixture::RestartServerAndApp() {
    // The old server stops before its successor opens the same data folder. What the first one
    // stored there is what the new one finds; of the settings, just the folder is passed on.
    server.Stop();
    restartedServer = std::make_unique<localserver::GameServer>(
        seed, localserver::ServerSettings{.dataFolder = serverFolder.path()});
    ASSERT_TRUE(restartedServer->Start());
    world.Restart();
    PointAt(*restartedServer);
    StartApp();
}

// After RestartServerAndApp the first server is stopped, so direct calls ask here for the one that
// is running.
localserver::GameServer& ScriptedAppFixture::LiveServer() {
    return restartedServer ? *restartedServer : server;
}

void ScriptedAppFixture::TearDown() {
    // What went wrong after the road's last step still counts.
    for (const std::string& fault : player.faults())
        ADD_FAILURE() << "fault after the road: " << fault;
}

void ScriptedAppFixture::ToTheSignInChoice() {
    player.WaitForScreen<TutorialScreen>();
    // A tap anywhere turns the page; the last page leads on to the sign-in choice.
    player.WaitUntil("the tutorial to end", [this] {
        if (dynamic_cast<LoginScreen*>(player.CurrentScreen()) != nullptr)
            return true;
        // Taps while the tutorial is still seen, then reports false so that the next poll looks at
        // the current screen afresh. The number of pages therefore doesn't matter.
        if (player.Sees("TutorialScreen"))
            player.Tap("TutorialScreen");
        return false;
    });
    player.WaitForScreen<LoginScreen>();
}

void ScriptedAppFixture::ToTheEmailSignUp() {
    ToTheSignInChoice();
    player.Tap("Continue with e-mail");
    player.WaitForScreen<EmailSignUpScreen>();
}

// Ends on the home screen. With putOffTheFirstGame false the first-game popup is left for the test
// to deal with, as a road does that starts its game from it.
void ScriptedAppFixture::SignUpByEmail(const std::string& email, const std::string& password,
                                       bool putOffTheFirstGame) {
    ToTheEmailSignUp();
    player.Type("E-mail address", email);
    player.Type("Password", password);
    player.TapIn("Privacy", "Toggle");
    player.Tap("Register");
    player.WaitForScreen<HomeScreen>();
    if (putOffTheFirstGame)
        PutOffTheFirstGame();
}

// The sign-in form is reached by way of the sign-up screen. Starting from the sign-in choice and
// not the tutorial, this also serves after a sign-out.
void ScriptedAppFixture::FromTheChoiceToTheEmailSignIn() {
    player.Tap("Continue with e-mail");
    player.WaitForScreen<EmailSignUpScreen>();
    player.Tap("Already have a user");
    player.WaitForScreen<EmailSignInScreen>();
}

void ScriptedAppFixture::SignInByEmail(const std::string& email, const std::string& password) {
    ToTheSignInChoice();
    FromTheChoiceToTheEmailSignIn();
    player.Type("E-mail address", email);
    player.Type("Password", password);
    player.Tap("Sign in");
    player.WaitForScreen<HomeScreen>();
    player.Settle();
}

// Waits for the popup and doesn't merely check for it, so call this on arrivals home where the
// popup is due.
void ScriptedAppFixture::PutOffTheFirstGame() {
    player.WaitForPopup("FirstGamePopup");
    player.Tap("Later");
    player.Settle();
}

// Finds the seed question whose text is on screen and returns its right option, folded to compare
// with the captions the player reads. The answer is a zero-based index: 2 means the third option,
// and an index past the options throws. Empty when no seed question is readable yet.
std::string ScriptedAppFixture::RightAnswerShown() {
    for (const localserver::SeedTopic& topic : seed.topics)
        for (const localserver::SeedQuestion& question : topic.questions)
            if (player.SeesCaption(question.text))
                return testsupport::ScriptedPlayer::Folded(
                    question.options.at(static_cast<std::size_t>(question.answer)));
    return {};
}

// Each round of the loop handles one thing: the consent popup, the 50/50, or an answer. The turn
// is over when the question screen is no longer the current one.
void ScriptedAppFixture::PlayTurn(Answers answers) {
    auto onQuestionScreen = [this] {
        return dynamic_cast<ChallengeScreen*>(player.CurrentScreen()) != nullptr;
    };
    player.WaitForScreen<ChallengeScreen>();
    bool powerUpUsed = false;
    while (onQuestionScreen()) {
        const char* answer = nullptr;
        bool consentAsked = false;
        player.WaitUntil("a question to answer, or the end of the turn", [&] {
            answer = nullptr;
            if (!onQuestionScreen())
                return true;
            // The popup is looked for before the answers, so that it is dealt with first when both
            // are seen. The assignment also gives the true that ends the wait.
            if (player.SeesPopup(kAdsConsentPopup))
                return consentAsked = true;
            for (const char* name : kAnswers)
                if (player.Sees(name))
                    return (answer = name) != nullptr;
            return false;
        });
        if (consentAsked) {
            // The first turn asks about personalised advertising.
            player.Tap("Accept");
            continue;
        }
        // With no consent asked, a null answer means the wait ended because the question screen
        // was left.
        if (answer == nullptr)
            break;
        if (!powerUpUsed) {
            player.Tap("FiftyFifty");
            powerUpUsed = true;
            player.WaitUntil("the 50/50 to take two answers away", [this] {
                int left = 0;
                for (const char* name : kAnswers)
                    left += player.Sees(name) ? 1 : 0;
                return left == 2;
            });
            // The answer chosen above may be one of the two taken away, so choose again. If
            // Answer1 was chosen and Answer2 and Answer4 are left, the next round takes Answer2.
            continue;
        }
        if (answers == Answers::Right) {
            // The question and its options fade in; a reader waits for them.
            player.WaitUntil("the question and its right answer to be readable", [&] {
                // Drops the first visible answer found earlier, and any match from a previous
                // poll, so that what is tapped matches the question now shown.
                answer = nullptr;
                const std::string right = RightAnswerShown();
                for (const char* name : kAnswers) {
                    const std::vector<std::string> captions = player.CaptionsOf(name);
                    if (!right.empty() &&
                        std::find(captions.begin(), captions.end(), right) != captions.end())
                        answer = name;
                }
                // Leaving the question screen ends the wait too; the null answer then ends the
                // loop.
                return answer != nullptr || !onQuestionScreen();
            });
            if (answer == nullptr)
                break;
        }
        player.Tap(answer);
    }
}

// Accepts the advertising consent itself and stops there, leaving the turn to PlayTurn.
void ScriptedAppFixture::EnterAPaidTournamentGameAgainstSlowJoe() {
    player.Tap("Tournament");
    player.WaitForScreen<TournamentScreen>();
    player.Tap("Play 50 coins");
    player.WaitForPopup("Play with JOE");
    player.Tap("Slow Joe");
    player.WaitForPopup("IDFAPopup");
    player.Tap("Accept");
}

void ScriptedAppFixture::WinTheTurnAndWatchTheFight() {
    PlayTurn(Answers::Right);
    player.WaitForScreen<GameModeScreen>();
    player.Tap("FightMode");
    player.WaitForScreen<ChallengeResultScreen>(300);
}

nlohmann::json ScriptedAppFixture::Call(const std::string& token, device::HttpMethod method,
                                        const std::string& path, const nlohmann::json& body) {
    // Hands the helper the player's own way of waiting, so a direct call waits through the same
    // WaitUntil as the steps on screen.
    const auto wait = [this](const std::string& what, const std::function<bool()>& condition) {
        player.WaitUntil(what, condition);
    };
    return testsupport::CallAsOtherPlayer(LiveServer().baseUrl(), token, method, path, body, wait);
}

void ScriptedAppFixture::PlayTurn(const std::string& token, const std::string& gameId) {
    const auto call = [this, &token](device::HttpMethod method, const std::string& path,
                                     const nlohmann::json& body) {
        return Call(token, method, path, body);
    };
    testsupport::PlayTurnWithFirstOptions(call, gameId);
}

// Here me and friendToken are tokens, while friendId is the user id the game is addressed to. The
// order is create, play, accept, play: the friend's turn comes after accepting. Neither side has
// finished the fight when the id is returned.
std::string ScriptedAppFixture::PlayedUpToTheFight(const std::string& me,
                                                   const std::string& friendToken,
                                                   const std::string& friendId,
                                                   const std::string& topicId) {
    using device::HttpMethod;
    const nlohmann::json game =
        Call(me, HttpMethod::Post, "/games", {{"user_id", friendId}, {"topic_id", topicId}});
    const std::string id = game["id"];
    PlayTurn(me, id);
    Call(friendToken, HttpMethod::Post, "/games/" + id + "/accept");
    PlayTurn(friendToken, id);
    return id;
}

void ScriptedAppFixture::DecidedGame(const std::string& me, const std::string& friendToken,
                                     const std::string& friendId, const std::string& topicId) {
    using device::HttpMethod;
    const std::string id = PlayedUpToTheFight(me, friendToken, friendId, topicId);
    // Each player finishes the fight before redeeming the prize, and me does both before the
    // friend.
    for (const std::string& token : {me, friendToken}) {
        Call(token, HttpMethod::Post, "/games/" + id + "/finish_fight");
        Call(token, HttpMethod::Post, "/games/" + id + "/redeem_prize");
    }
}

void ScriptedAppFixture::PutOffGameMessages() {
    player.Settle();
    // Another message may follow the one put off, so look again after each settles. With none
    // showing, nothing is tapped.
    while (player.SeesPopup("FightingPopup")) {
        player.Tap("later");
        player.Settle();
    }
}
