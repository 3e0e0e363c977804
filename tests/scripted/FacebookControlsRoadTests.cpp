// Where the app offers Facebook: on a phone that has it, each place that
// links or signs in with Facebook shows its control; on a desktop, which has
// none, no place does, so no control a player sees ends in nothing.
#include <string>

#include "accounts/EmailSignUpScreen.h"
#include "accounts/SettingsScreen.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/GamesScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "toolkit/RectTransform.h"
#include "ui/HomeScreen.h"

namespace {

class FacebookControlsRoad : public ScriptedAppFixture {
protected:
    // What the player sees of Facebook at each place, as it was offered.
    void ExpectFacebookOffered(bool offered) {
        // The sign-in choice.
        ToTheSignInChoice();
        player.Settle();
        EXPECT_EQ(player.Sees("Continue with Facebook"), offered) << "sign-in choice";
        EXPECT_TRUE(player.Sees("Continue with e-mail"));
        player.Tap("Continue with e-mail");
        player.WaitForScreen<EmailSignUpScreen>();
        player.Type("E-mail address", offered ? "phone.fb@example.com" : "desk.fb@example.com");
        player.Type("Password", "secret-123");
        player.TapIn("Privacy", "Toggle");
        player.Tap("Register");
        player.WaitForScreen<HomeScreen>();
        // The first game is put off on every arrival at home.
        player.Whenever("FirstGamePopup", "Later");

        // The play-now popup and its invitation.
        player.Tap("Play");
        player.WaitForPopup("PlayNowPopup");
        EXPECT_EQ(player.Sees("Connect Facebook"), offered) << "play-now popup";
        // Without a link to offer, the one big invitation stands for both.
        EXPECT_EQ(player.Sees("Invite friends"), !offered);
        player.TapIn("PlayNowPopup", offered ? "invite" : "invite_big");
        player.WaitForPopup("FriendInvitePopup");
        EXPECT_EQ(player.Sees("Connect Facebook"), offered) << "friend invitation";
        EXPECT_TRUE(player.Sees("Invite friends"));
        player.PressBack();
        player.Settle();
        player.PressBack();
        player.Settle();

        // The games list.
        player.TapIn("NavigationBar", "Games");
        player.WaitForScreen<GamesScreen>();
        player.Settle();
        EXPECT_EQ(player.Sees("Connect"), offered) << "games list";
        EXPECT_EQ(player.Sees("Invite friends"), !offered);

        // The settings, with the link's reward.
        player.TapIn("NavigationBar", "Home");
        player.WaitForScreen<HomeScreen>();
        player.Tap("Settings");
        player.WaitForScreen<SettingsScreen>();
        player.Settle();
        EXPECT_EQ(player.Sees("Connect Facebook"), offered) << "settings";
        EXPECT_EQ(player.SeesCaption("+500 coins"), offered) << "settings";
        if (!offered) {
            // The button that shared the link's row stands alone in its middle.
            const std::string path = "UICanvas/Screens/SettingsScreen";
            engine::GameObject* screen = world.world().Find(path);
            engine::GameObject* ads = world.world().Find(path + "/LinkRow/RemoveAds");
            ASSERT_TRUE(screen != nullptr && ads != nullptr);
            const engine::Rect whole = toolkit::RectTransform::Of(screen)->worldRect();
            const engine::Rect alone = toolkit::RectTransform::Of(ads)->worldRect();
            EXPECT_NEAR(alone.x + alone.width / 2, whole.x + whole.width / 2, 1.0f);
        }
    }
};

TEST_F(FacebookControlsRoad, ADesktopShowsNoFacebookControl) {
    ExpectFacebookOffered(false);
}

TEST_F(FacebookControlsRoad, APhoneWithFacebookOffersItEverywhere) {
    RestartOnAPhoneWithFacebook();
    ExpectFacebookOffered(true);
}

}  // namespace
