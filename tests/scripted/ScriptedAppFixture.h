#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "device/HttpRequest.h"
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

    // The right option's caption for the question on screen; empty when the
    // question is none the seed knows.
    std::string RightAnswerShown();

    // What another player does on their own phone: a request of theirs to
    // the server (token empty for none), its answer read as JSON.
    nlohmann::json CallServer(const std::string& token, device::HttpMethod method,
                              const std::string& path, const nlohmann::json& body = nullptr);
    // A whole turn of one side on the server, always the first option.
    void PlayTurnOnServer(const std::string& token, const std::string& gameId);
    // A friend game the first player starts and both play to the end, prizes
    // redeemed; its id.
    std::string DecidedGameOnServer(const std::string& me, const std::string& friendToken,
                                    const std::string& friendId, const std::string& topic);

    // The server keeps its world in a folder of this test's own.
    testsupport::TempFolder serverFolder;
    // What the server plays with (the questions and their answers).
    localserver::SeedData seed;
    localserver::GameServer server;
    testsupport::ScriptedPlayer player{world};
};
