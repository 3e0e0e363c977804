// The rating prompt met in the assembled app, on the way home from a result.
#include <string>

#include "core/AppManager.h"
#include "game/GameModeScreen.h"
#include "match/ChallengeResultScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "ui/HomeScreen.h"

namespace {

class RatingRoad : public ScriptedAppFixture {};

// The player's second redeemed prize is their first game's: home has its
// first-fight popup waiting while the rating prompt is up. The answer's
// follow-up comes at once, before the popup that was waiting.
TEST_F(RatingRoad, TheLikeAnswersFollowUpComesBeforeThePopupsWaitingAtHome) {
    SignUpByEmail("rating.road@example.com", "secret-321", false);
    // One prize redeemed before, on this phone.
    AppManager::set_CompletedGamesCounter(1);
    player.WaitForPopup("FirstGamePopup");
    player.Tap("play");
    WinTheTurnAndWatchTheFight();
    player.WaitForCaption("coins");
    player.Tap("Continue");
    player.WaitForPopup("ChallengeSharePopup");
    player.Tap("close");
    // The day's first win sends its prize, which shows at once.
    player.Whenever("DailyChallengeCompletedPopup", "Collect");
    player.WaitForScreen<HomeScreen>();

    player.WaitForPopup("Do you like the app?");
    player.Tap("Yeah!");
    std::string next;
    player.WaitUntil("the popup after the answer", [&] {
        if (player.SeesPopup("Would you mind rating"))
            next = "rate";
        else if (player.SeesPopup("FirstPostFightPopup"))
            next = "first fight";
        return !next.empty();
    });
    EXPECT_EQ(next, "rate");
    player.Tap("No, Thanks");
    player.WaitForPopup("FirstPostFightPopup");
}

}  // namespace
