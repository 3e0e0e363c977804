#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "device/HttpRequest.h"
#include "device/SimulatedFacebookClient.h"
#include "localserver/GameServer.h"
#include "localserver/SeedData.h"
#include "support/ScriptedPlayer.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

// The assembled app, as main() builds it with the desktop services, on a
// virtual clock against the local game server over loopback HTTPS, with a
// scripted player at its controls.
class ScriptedAppFixture : public testsupport::WorldTest {
public:
    // Set for a peer process: the server it plays against and its CA file.
    static constexpr const char* kPeerServerVariable = "SCRIPTED_PEER_SERVER";
    static constexpr const char* kPeerCaVariable = "SCRIPTED_PEER_CA";
    // Topics of the shipped seed.
    static constexpr const char* kGeneralKnowledge = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
    static constexpr const char* kSpace = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";

protected:
    ScriptedAppFixture() : ScriptedAppFixture(DefaultSeed()) {}
    // A road that needs a world of its own making (a quicker mission, say) or
    // other waits; the server's world is kept in this test's own folder.
    explicit ScriptedAppFixture(localserver::SeedData seed,
                                localserver::ServerSettings settings = {});
    static localserver::SeedData DefaultSeed();

    void SetUp() override;
    void TearDown() override;

    // From the first start to the home screen: the tutorial paged through,
    // then a new account by e-mail with the privacy consent given, and the
    // first-game popup put off (unless told to leave it open).
    void SignUpByEmail(const std::string& email, const std::string& password,
                       bool putOffTheFirstGame = true);
    // A player who has not started a first game gets its popup on every
    // arrival at home; "Later" closes it.
    void PutOffTheFirstGame();
    // Answers the questions of the turn on screen, using the 50/50 on the
    // first, until the question screen has gone; the advertising consent
    // asked on a first turn is accepted. A player who knows the answers
    // (they are in the server's seed) taps the right one every time.
    enum class Answers { Any, Right };
    void PlayTurn(Answers answers = Answers::Any);
    // The turn on screen answered right, then its fight watched to the
    // result screen.
    void WinTheTurnAndWatchTheFight();
    // From home into a paid tournament game against the slow bot, its
    // advertising consent accepted; ends as the question screen opens.
    void EnterAPaidTournamentGameAgainstSlowJoe();

    // The right option's caption for the question on screen; empty when the
    // question is none the seed knows.
    std::string RightAnswerShown();

    // The app's next start on the same machine after the server, too, was
    // stopped and started again on the world it keeps (scripts/run run twice).
    void RestartServerAndApp();
    // The server the app talks to now.
    localserver::GameServer& LiveServer();
    // From the first start, the tutorial paged through, to the sign-in choice.
    void ToTheSignInChoice();
    // From the first start, the tutorial paged through, to the e-mail sign-up.
    void ToTheEmailSignUp();
    // From the sign-in choice through the e-mail sign-up to its sign-in.
    void FromTheChoiceToTheEmailSignIn();
    // Signs in from the first start with an account made elsewhere.
    void SignInByEmail(const std::string& email, const std::string& password);

    // What another player does on their own phone: a request of theirs to
    // the server (the token empty for an open route); the answer must succeed.
    nlohmann::json Call(const std::string& token, device::HttpMethod method,
                        const std::string& path, const nlohmann::json& body = nullptr);
    // A whole turn of one side through the server, always the first option.
    void PlayTurn(const std::string& token, const std::string& gameId);
    // A game that `me` starts against a friend on a topic and both play, up
    // to the fight neither has watched yet; its id.
    std::string PlayedUpToTheFight(const std::string& me, const std::string& friendToken,
                                   const std::string& friendId, const std::string& topicId);
    // A game that `me` starts against a friend on a topic and both play to
    // the end, the fight finished and the prizes redeemed.
    void DecidedGame(const std::string& me, const std::string& friendToken,
                     const std::string& friendId, const std::string& topicId);
    // The friend's moves come in as push messages; this player watches later.
    void PutOffGameMessages();

    // Points the client at a server (its address, its CA, its ad-reward key).
    void PointAt(localserver::GameServer& gameServer);
    // Builds the app's scene as main() does, with the desktop services.
    void StartApp();
    // Where the desktop keeps what the player shares: a folder of this
    // test's own, standing for the player's pictures.
    static std::string PicturesFolder();
    // What the desktop share sheet was handed so far, one call per entry.
    static std::vector<nlohmann::json> SharedCalls();
    // The app started again from nothing on a phone that has Facebook: the
    // simulator, which the test scripts, in place of the desktop's client.
    device::SimulatedFacebookClient& RestartOnAPhoneWithFacebook();

    // The server keeps its world in a folder of this test's own.
    testsupport::TempFolder serverFolder;
    // What the server plays with (the questions and their answers).
    localserver::SeedData seed;
    localserver::GameServer server;
    // The server started again by RestartServerAndApp, on the same folder.
    std::unique_ptr<localserver::GameServer> restartedServer;
    testsupport::ScriptedPlayer player{world};

private:
    bool phoneWithFacebook_ = false;
};
