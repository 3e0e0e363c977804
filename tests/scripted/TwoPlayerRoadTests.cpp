// Two players on two processes against one server: the second client is
// this program run again for the friend's side only.
#include <map>
#include <string>

#include "game/FriendGamesScreen.h"
#include "game/GameModeScreen.h"
#include "game/GamesScreen.h"
#include "localserver/GameServer.h"
#include "match/ChallengeCompleteScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "support/PeerProcess.h"
#include "ui/HomeScreen.h"

namespace {

using testsupport::PeerProcess;

constexpr const char* kFriendEmail = "friendroad@example.com";
constexpr const char* kFriendUsername = "friendroad";
constexpr const char* kPeerTest = "ScriptedFriendSide.PlaysTheFriendsTurns";
// The friend walks a road of its own meanwhile.
constexpr double kFriendPatience = 600;

class ScriptedTwoPlayers : public ScriptedAppFixture {
protected:
    // Waits for the friend's word; a friend that has ended stops the road
    // with what it wrote.
    void WaitForFriend(PeerProcess& peer, const std::string& word) {
        try {
            player.WaitUntil("the friend to say '" + word + "'", [&] {
                if (peer.Said(word))
                    return true;
                if (!peer.Running())
                    player.Stop("the friend's process ended (" +
                                std::to_string(peer.exitStatus()) + ")");
                return false;
            }, kFriendPatience);
        } catch (const testsupport::RoadStopped&) {
            ADD_FAILURE() << "what the friend's process wrote:\n" << peer.Output();
            throw;
        }
    }
    // The games list, reached from the daily challenge.
    void OpenGamesList() {
        player.Tap("Daily challenge");
        player.Tap("Play");
        player.WaitForScreen<GamesScreen>();
    }
};

// The friend's side, run only as the peer of the road below.
class ScriptedFriendSide : public ScriptedAppFixture {
protected:
    void SetUp() override {
        if (std::getenv(kPeerServerVariable) == nullptr)
            GTEST_SKIP() << "runs only as the peer process of a two-player road";
        ScriptedAppFixture::SetUp();
    }
};

// A challenges a friend found by username in the games list to a game on a
// topic and plays the first turn; the friend, on the other process, gets the
// challenge as a push popup on the home screen, accepts it and plays the
// second turn up to the choice of how to watch; back home, A gets the
// friend's move as a push popup that offers the fight.
TEST_F(ScriptedTwoPlayers, AChallengeFoundByUsernameIsPlayedThroughBothTurns) {
    PeerProcess peer(kPeerTest, {{kPeerServerVariable, server.baseUrl()},
                                 {kPeerCaVariable, localserver::GameServer::caFile()}});
    SignUpByEmail("challenger@example.com", "secret-123");
    WaitForFriend(peer, "signed up");

    OpenGamesList();
    player.Tap("Search");
    player.Type("Username", kFriendUsername);
    player.Tap("search");
    player.WaitForPopup("Player found!");
    player.Tap("Challenge");
    player.WaitForScreen<FriendGamesScreen>();
    player.Tap("Space");
    PlayTurn();
    player.WaitForScreen<ChallengeCompleteScreen>();
    peer.Tell("your turn");

    WaitForFriend(peer, "played");
    // Back home, the friend's move arrives as a push message.
    player.Tap("Continue");
    player.WaitForScreen<HomeScreen>();
    player.WaitForPopup("Fight time!");
    player.WaitForCaption("friendroad has played their turn. Watch the fight!");
    EXPECT_TRUE(player.Sees("Fight now"));

    // The friend's own road must have ended well too.
    player.WaitUntil("the friend's process to end", [&] { return !peer.Running(); },
                     kFriendPatience);
    EXPECT_EQ(peer.exitStatus(), 0) << peer.Output();
}

TEST_F(ScriptedFriendSide, PlaysTheFriendsTurns) {
    SignUpByEmail(kFriendEmail, "secret-456");
    PeerProcess::Say("signed up");
    player.WaitUntil("the challenger's turn", [] { return PeerProcess::Heard("your turn"); });

    // The challenge arrives as a push message on the home screen.
    player.WaitForPopup("New challenge!");
    player.WaitForCaption("challenger challenged you in Space!");
    player.Tap("Accept");
    PlayTurn();
    // Both have played: the friend chooses how to watch.
    player.WaitForScreen<GameModeScreen>();
    player.WaitForCaption("How do you want to watch?");
    PeerProcess::Say("played");
}

}  // namespace
