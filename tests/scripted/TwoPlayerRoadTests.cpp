// Two players on two processes against one server: the second client is
// this program run again for the friend's side only.
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "accounts/UserManager.h"
#include "data/UserFullData.h"

#include "game/FriendGamesScreen.h"
#include "game/GameModeScreen.h"
#include "game/GamesScreen.h"
#include "localserver/GameServer.h"
#include "match/ChallengeCompleteScreen.h"
#include "social/ChatScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "support/PeerProcess.h"
#include "ui/HomeScreen.h"

namespace {

using device::HttpMethod;
using nlohmann::json;
using testsupport::PeerProcess;

constexpr const char* kFriendEmail = "friendroad@example.com";
constexpr const char* kFriendUsername = "friendroad";
constexpr const char* kPeerTest = "ScriptedFriendSide.PlaysTheFriendsTurns";
constexpr const char* kChatFriendEmail = "chatfriend@example.com";
constexpr const char* kChatFriendPassword = "secret-654";
constexpr const char* kChatPeerTest = "ScriptedFriendSide.ChatsWithTheChallenger";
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

// Two friends chat: each types a message that the other sees arrive, the
// player's as the chat badge on the friend's home screen, the friend's in the
// chat the player keeps open; then the player blocks the friend, which
// deletes their chat on both sides, and the friend's next message is refused.
TEST_F(ScriptedTwoPlayers, FriendsChatBothWaysUntilOneBlocksTheOther) {
    SignUpByEmail("chatter@example.com", "secret-123");
    // The friend's account, and a game the two have played, which makes them friends.
    const json friendAccount =
        Call("", HttpMethod::Post, "/users/email",
             {{"email", kChatFriendEmail}, {"password", kChatFriendPassword}});
    const std::string me = UserManager::PlayerData()->access_token;
    DecidedGame(me, friendAccount["access_token"], friendAccount["user"]["id"],
                kGeneralKnowledge);
    PutOffGameMessages();
    PeerProcess peer(kChatPeerTest, {{kPeerServerVariable, server.baseUrl()},
                                     {kPeerCaVariable, localserver::GameServer::caFile()}});
    WaitForFriend(peer, "signed in");

    // No chat yet: a new one with the friend, picked among the connections.
    player.Tap("Chat");
    player.WaitForScreen<ChatScreen>();
    player.Tap("NewChatButton");
    player.Tap("@chatfriend");
    player.Type("Write a message...", "Good game! Again?");
    player.Tap("SendButton");
    player.WaitForCaption("Good game! Again?");
    peer.Tell("sent");

    // The friend's answer comes into the open chat.
    WaitForFriend(peer, "answered");
    player.WaitForCaption("Sure, after lunch");

    player.Tap("BlockButton");
    player.WaitForPopup("WARNING!");
    player.Tap("Remove now!");
    player.WaitForCaption("No chats yet.");
    peer.Tell("blocked");

    WaitForFriend(peer, "refused");
    const json conversations = Call(me, HttpMethod::Get, "/chat/conversations");
    EXPECT_TRUE(conversations["items"].empty()) << conversations.dump();
    player.WaitUntil("the friend's process to end", [&] { return !peer.Running(); },
                     kFriendPatience);
    EXPECT_EQ(peer.exitStatus(), 0) << peer.Output();
}

TEST_F(ScriptedFriendSide, ChatsWithTheChallenger) {
    SignInByEmail(kChatFriendEmail, kChatFriendPassword);
    PeerProcess::Say("signed in");
    player.WaitUntil("the challenger's message", [] { return PeerProcess::Heard("sent"); },
                     kFriendPatience);

    // The message arrives as a push: the chat badge on the home screen counts it.
    player.WaitUntil("the chat badge to count one message",
                     [this] { return player.ReadLabel("ChatBadge", "Count") == "1"; });
    player.Tap("Chat");
    player.WaitForScreen<ChatScreen>();
    player.Tap("Good game! Again?");
    player.WaitForCaption("@chatter");
    player.Type("Write a message...", "Sure, after lunch");
    player.Tap("SendButton");
    player.Settle();
    PeerProcess::Say("answered");

    // Blocked: the next message is refused, and the chat is gone.
    player.WaitUntil("the block", [] { return PeerProcess::Heard("blocked"); }, kFriendPatience);
    player.Type("Write a message...", "Hello?");
    player.ExpectErrorPopup("api_error_popup");
    player.Tap("SendButton");
    player.WaitForPopup("Go back");
    player.Tap("Go back");
    player.Settle();
    // The text waits in the field; the chat itself is gone from the server.
    player.WaitForCaption("Hello?");
    // Back from the chat to the conversations, which still show it, and out.
    player.Tap("BackButton");
    player.Settle();
    player.Tap("BackButton");
    player.WaitForScreen<HomeScreen>();
    player.Tap("Chat");
    player.WaitForScreen<ChatScreen>();
    player.WaitForCaption("No chats yet.");
    PeerProcess::Say("refused");
}

}  // namespace
