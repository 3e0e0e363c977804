// The history with one opponent, reached in the assembled app as a player
// reaches it: from a chat with a friend, through the friend-games screen.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "device/HttpRequest.h"
#include "game/FriendGamesScreen.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/GameHistoryBlock.h"
#include "match/HistoryScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "social/ChatScreen.h"
#include "toolkit/Text.h"
#include "ui/HomeScreen.h"

namespace {

using nlohmann::json;
using device::HttpMethod;

constexpr const char* kGeneralKnowledge = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
constexpr const char* kSpace = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";

class HistoryRoad : public ScriptedAppFixture {
protected:
    // The friend's moves come in as push messages; this player watches later.
    void PutOffGameMessages() {
        player.Settle();
        while (player.SeesPopup("FightingPopup")) {
            player.Tap("later");
            player.Settle();
        }
    }
};

// A player whose friend has beaten them (or not) in two categories opens the
// history from their chat, looks at both blocks, replays a game in classic
// mode and comes back to the same history.
TEST_F(HistoryRoad, APlayerLooksBackOnTheGamesWithAFriendAndReplaysOne) {
    SignUpByEmail("history.road@example.com", "secret-789");
    const std::string me = UserManager::PlayerData()->access_token;
    const json bea =
        CallServer("", HttpMethod::Post, "/users/email",
             {{"email", "bea.history@example.com"}, {"password", "secret-987"}});
    const std::string beaToken = bea["access_token"];
    const std::string beaId = bea["user"]["id"];
    DecidedGameOnServer(me, beaToken, beaId, kGeneralKnowledge);
    DecidedGameOnServer(me, beaToken, beaId, kSpace);
    CallServer(beaToken, HttpMethod::Post, "/chat",
         {{"to", UserManager::PlayerData()->user->id}, {"message", "Another round?"}});
    PutOffGameMessages();

    player.Tap("Chat");
    player.WaitForScreen<ChatScreen>();
    player.Tap("Another round?");
    player.WaitForCaption("@" + bea["user"]["username"].get<std::string>());
    player.Tap("Play");
    player.WaitForScreen<FriendGamesScreen>();
    player.Tap("History");
    auto* history = player.WaitForScreen<HistoryScreen>();
    player.WaitForCaption("General Knowledge");
    player.WaitForCaption("Space");
    player.Settle();
    ASSERT_EQ(history->blocks().size(), 2u);
    EXPECT_EQ(history->opponentData()->id, beaId);

    player.Tap("Replay");
    player.WaitForPopup("GameModePopup");
    player.Tap("Classic");
    player.WaitForScreen<ChallengeHistoryScreen>();
    player.Tap("X");
    player.WaitForScreen<HistoryScreen>();
    player.WaitForCaption("General Knowledge");
    player.Settle();
    EXPECT_EQ(history->opponentData()->id, beaId);
    EXPECT_EQ(history->blocks().size(), 2u);

    player.Tap("Back");
    player.WaitForScreen<FriendGamesScreen>();
}

}  // namespace
