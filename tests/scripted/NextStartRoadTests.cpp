// The app started again on the same machine against the local server started
// again on the world it keeps, as scripts/run run a second time.
#include <string>

#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "economy/ShopScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "ui/HomeScreen.h"

namespace {

class NextStartRoad : public ScriptedAppFixture {};

// A new player spends coins in the shop; at the next start the stored
// sign-in brings the same player home, without the tutorial or the sign-in
// screens, with the wallet the server kept.
TEST_F(NextStartRoad, TheNextStartSignsTheSamePlayerInWithWhatTheServerKept) {
    SignUpByEmail("again.road@example.com", "secret-246");
    const std::string id = UserManager::PlayerData()->user->id;
    player.Tap("FiftyFiftiesShop");
    player.WaitForScreen<ShopScreen>();
    player.Tap("All offers");
    player.Tap("Exchange1");
    player.WaitForPopup("Exchange Completed!");
    player.Tap("Ok");
    player.TapIn("NavigationBar", "Home");
    player.WaitForScreen<HomeScreen>();
    PutOffTheFirstGame();
    EXPECT_EQ(player.ReadLabel("PlayerCard", "Coins"), "400");

    RestartServerAndApp();
    player.WaitForScreen<HomeScreen>();
    PutOffTheFirstGame();
    player.WaitForCaption("@againroad");
    EXPECT_EQ(UserManager::PlayerData()->user->id, id);
    EXPECT_EQ(player.ReadLabel("PlayerCard", "Coins"), "400");
    EXPECT_EQ(player.ReadLabel("PlayerCard", "FiftyFifties"), "6");
}

}  // namespace
