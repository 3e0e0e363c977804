// Inviting friends from the assembled app on the desktop.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "device/DesktopShareSheet.h"
#include "engine/Clipboard.h"
#include "game/GamesScreen.h"
#include "scripted/ScriptedAppFixture.h"

namespace {

class InviteRoad : public ScriptedAppFixture {};

// The games list's invitation, shared: the desktop has no share sheet, so the
// invitation lands on the clipboard and a toast says so; the tap is not lost.
TEST_F(InviteRoad, TheInvitationSharedOnTheDesktopIsOnTheClipboardAndSaysSo) {
    SignUpByEmail("inviter@example.com", "secret-741");
    player.TapIn("NavigationBar", "Games");
    player.WaitForScreen<GamesScreen>();
    player.Tap("Invite friends");
    player.WaitForPopup("FriendInvitePopup");
    player.Tap("invite");
    player.WaitUntil("the invitation handed to the share sheet",
                     [] { return !SharedCalls().empty(); });
    const nlohmann::json shared = SharedCalls().back();
    EXPECT_EQ(shared["call"], "share_text");
    const std::string invitation = shared["text"];
    EXPECT_NE(invitation.find("Download at "), std::string::npos) << invitation;
    EXPECT_EQ(engine::Clipboard::Get(), invitation);
    player.WaitUntil("the toast that says where the invitation went", [&] {
        return player.SeesCaption(device::DesktopShareSheet::kTextCopiedToast);
    });
}

}  // namespace
