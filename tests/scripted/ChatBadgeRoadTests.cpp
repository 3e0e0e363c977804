// The home screen's chat badge on a device that two accounts use in turn.
#include <nlohmann/json.hpp>

#include <string>

#include "accounts/LoginScreen.h"
#include "accounts/UserManager.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "scripted/ScriptedAppFixture.h"
#include "ui/HomeScreen.h"

namespace {

using device::HttpMethod;
using nlohmann::json;

class ChatBadgeRoad : public ScriptedAppFixture {};

// A friend's two messages arrive while the player is on the home screen and
// the badge counts them. The player signs out and another account signs in
// on the same device: the badge shows nothing of the first player's chat.
TEST_F(ChatBadgeRoad, AnotherAccountSignedInOnTheDeviceSeesNoneOfTheLastPlayersUnreadCount) {
    SignUpByEmail("badge.first@example.com", "secret-111");
    const json pal = Call("", HttpMethod::Post, "/users/email",
                          {{"email", "badge.pal@example.com"}, {"password", "secret-222"}});
    const std::string me = UserManager::PlayerData()->access_token;
    const std::string myId = UserManager::PlayerData()->user->id;
    DecidedGame(me, pal["access_token"], pal["user"]["id"], kGeneralKnowledge);
    PutOffGameMessages();
    for (const char* text : {"Rematch?", "Tonight then"})
        Call(pal["access_token"], HttpMethod::Post, "/chat", {{"to", myId}, {"message", text}});
    player.WaitUntil("the chat badge to count two messages",
                     [this] { return player.ReadLabel("ChatBadge", "Count") == "2"; });

    player.Tap("Settings");
    player.Tap("Sign out");
    player.WaitForScreen<LoginScreen>();
    Call("", HttpMethod::Post, "/users/email",
         {{"email", "badge.second@example.com"}, {"password", "secret-333"}});
    FromTheChoiceToTheEmailSignIn();
    player.Type("E-mail address", "badge.second@example.com");
    player.Type("Password", "secret-333");
    player.Tap("Sign in");
    player.WaitForScreen<HomeScreen>();
    PutOffTheFirstGame();
    player.Settle();
    EXPECT_EQ(player.ReadLabel("ChatBadge", "Count"), "");
}

}  // namespace
