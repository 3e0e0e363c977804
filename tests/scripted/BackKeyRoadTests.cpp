// The phone's back key (Escape in the desktop window) in the assembled app:
// an edit ends first, then the topmost popup closes, then the current screen
// goes back as its own back control does.
#include "accounts/EmailSignUpScreen.h"
#include "economy/DailyChallengeScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "social/LeaderboardScreen.h"
#include "toolkit/EventSystem.h"
#include "toolkit/InputField.h"
#include "ui/HomeScreen.h"

namespace {

class BackKeyRoad : public ScriptedAppFixture {
protected:
    template <typename Screen>
    bool IsCurrent() {
        return dynamic_cast<Screen*>(player.CurrentScreen()) != nullptr;
    }
};

TEST_F(BackKeyRoad, BackClosesThePopupThenLeavesTheScreenAsItsBackControlDoes) {
    SignUpByEmail("back.key@example.com", "secret-123", false);

    // The first-game popup over home closes; home stays.
    player.WaitForPopup("FirstGamePopup");
    player.PressBack();
    player.WaitUntil("the first-game popup to close", [this] {
        return !player.SeesPopup("FirstGamePopup");
    });
    player.Settle();
    EXPECT_TRUE(IsCurrent<HomeScreen>());
    // With nothing over home, back leaves the player there.
    player.PressBack();
    player.Settle();
    EXPECT_TRUE(IsCurrent<HomeScreen>());

    // Screens with a back or close control go back as it does.
    player.Tap("Ranks");
    player.WaitForScreen<LeaderboardScreen>();
    player.PressBack();
    player.WaitForScreen<HomeScreen>();
    PutOffTheFirstGame();

    player.Tap("Daily challenge");
    player.WaitForScreen<DailyChallengeScreen>();
    player.PressBack();
    player.WaitForScreen<HomeScreen>();
}

TEST_F(BackKeyRoad, BackWhileTypingOnlyEndsTheEdit) {
    ToTheEmailSignUp();
    player.Tap("E-mail address");
    auto* field = toolkit::EventSystem::currentSelectedGameObject() != nullptr
                      ? toolkit::EventSystem::currentSelectedGameObject()
                            ->GetComponent<toolkit::InputField>()
                      : nullptr;
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isFocused());
    toolkit::EventSystem::PressBack();
    player.Idle(0.5);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(IsCurrent<EmailSignUpScreen>());
}

}  // namespace
