// The scripted player itself: what it must refuse to walk past.
#include <gtest/gtest-spi.h>

#include "accounts/TutorialScreen.h"
#include "engine/Debug.h"
#include "scripted/ScriptedAppFixture.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIScreen.h"

namespace {

// A screen type that the app never registers.
class ScreenNobodyBuilt : public UIScreen {};

// Each test starts on the tutorial screen of a freshly started app; faults are then planted from
// test code to see whether the player stops or carries on.
class ScriptedPlayerTest : public ScriptedAppFixture {
protected:
    void SetUp() override {
        ScriptedAppFixture::SetUp();
        // The busy overlay test taps this screen by name, so it must be up before a test body
        // runs.
        player.WaitForScreen<TutorialScreen>();
    }
    // Runs a step that must stop the road with a failure naming what.
    void ExpectStop(const std::function<void()>& step, const std::string& what) {
        bool stopped = false;
        // The macro passes only if the step records exactly one non-fatal failure whose text
        // contains `what`; that failure is captured and does not fail the test. The exception is
        // caught inside the block, so it cannot escape before the macro has checked what was
        // recorded.
        EXPECT_NONFATAL_FAILURE(
            {
                try {
                    step();
                } catch (const testsupport::RoadStopped&) {
                    stopped = true;
                }
            },
            what);
        // Checked outside the macro, which would otherwise capture this failure as well. A step
        // that reports the fault but runs on is caught here.
        EXPECT_TRUE(stopped) << what;
    }
};

TEST_F(ScriptedPlayerTest, StopsAtAnErrorLineAScreenTheAppLacksAndAnUnexpectedErrorPopup) {
    ExpectStop(
        [this] {
            engine::Debug::LogError("the disk is on fire");
            player.Idle(0.1);
        },
        "the disk is on fire");
    world.ExpectMissingScreen();
    ExpectStop(
        [this] {
            GlobalUIManager::Instance()->TryShowObject<ScreenNobodyBuilt>(false);
            player.Idle(0.1);
        },
        "a screen the app does not have was asked for");
    ExpectStop(
        [this] {
            GlobalUIManager::Instance()->ShowInternalErrorNotification({});
            player.Idle(0.1);
        },
        "an unexpected error popup internal_error_popup");
    ExpectStop(
        [this] {
            GlobalUIManager::Instance()->ShowConnectionErrorNotification("Quit", "Try again", {},
                                                                         {});
            player.Idle(0.1);
        },
        "an unexpected error popup connection_error_popup");
}

TEST_F(ScriptedPlayerTest, TakingRetryChoicesItTriesAgainAndGoesOnWithItsWait) {
    player.TakeRetryChoices();
    int retried = 0;
    GlobalUIManager::Instance()->ShowConnectionErrorNotification("Quit", "Try again", {},
                                                                 [&retried] { ++retried; });
    // Nothing here taps the popup: `retried` rises only if the player chooses "Try again" itself
    // while it waits.
    player.WaitUntil("the retry", [&retried] { return retried > 0; });
    GlobalUIManager::Instance()->ShowInternalErrorNotification({});
    // This popup is given an empty callback, so the player's own record is what shows the choice
    // was taken; two entries means one for each popup.
    player.WaitUntil("the way back", [this] { return player.retriesTaken().size() == 2; });
    player.Settle();
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(player.retriesTaken(),
              (std::vector<std::string>{"connection_error_popup: Try again",
                                        "internal_error_popup: Go back"}));
    EXPECT_TRUE(player.faults().empty());
}

TEST_F(ScriptedPlayerTest, WalksPastAnErrorPopupTheRoadAnnounced) {
    // Announced before the popup is shown, since the same popup unannounced stops the road in the
    // first test.
    player.ExpectErrorPopup("internal_error_popup");
    GlobalUIManager::Instance()->ShowInternalErrorNotification({});
    player.WaitForPopup("Whoops!");
    player.Tap("Go back");
    player.Settle();
    EXPECT_TRUE(player.faults().empty());
}

TEST_F(ScriptedPlayerTest, WillNotTapThroughABusyOverlayThatStaysUp) {
    ProgressUIManager::ShowBusy("Working...");
    ExpectStop([this] { player.Tap("TutorialScreen", 3); }, "busy overlay UP");
    ProgressUIManager::HideBusy();
    // The same tap goes through once the overlay is hidden, so the overlay was what held it back.
    player.Tap("TutorialScreen");
}

}  // namespace
