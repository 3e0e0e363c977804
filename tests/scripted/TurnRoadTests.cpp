// Turns played one after the other in the assembled app: what the question
// screen's progress shows as each turn begins.
#include <string>
#include <utility>
#include <vector>

#include "core/AppManager.h"
#include "engine/GameObject.h"
#include "match/ChallengeCompleteScreen.h"
#include "match/ChallengeScreen.h"
#include "match/PowerUpButton.h"
#include "scripted/ScriptedAppFixture.h"
#include "toolkit/Image.h"
#include "ui/HomeScreen.h"

namespace {

class TurnRoad : public ScriptedAppFixture {
protected:
    TurnRoad() = default;
    explicit TurnRoad(localserver::ServerSettings settings)
        : ScriptedAppFixture(DefaultSeed(), std::move(settings)) {}
    void SignUpForTurns(const std::string& email) {
        SignUpByEmail(email, "secret-123");
        player.Whenever("FirstGamePopup", "Later");
        // The first turn asks about personalised advertising before its question.
        player.Whenever("IDFAPopup", "Accept");
        // As a player who has told the power-up reminder not to come again.
        AppManager::set_DisablePowerUpDialog(true);
    }
    // From home, a game against a random opponent up to its first question;
    // the progress counts the player sees on the way, once each.
    std::vector<std::string> StartARandomGame() {
        player.Tap("Play");
        player.WaitForPopup("PlayNowPopup");
        player.TapIn("PlayNowPopup", "play");
        std::vector<std::string> seen;
        player.WaitUntil("the first question's count", [&] {
            for (const char* count : {"Question 0/", "Question 1/7", "Question 7/7"})
                if (player.SeesCaption(count) && (seen.empty() || seen.back() != count))
                    seen.push_back(count);
            return !seen.empty() && seen.back() == std::string("Question 1/7") &&
                   player.Sees("Answer1");
        });
        return seen;
    }
    void FinishTheTurnAndGoHome() {
        PlayTurn();
        player.WaitForScreen<ChallengeCompleteScreen>();
        player.Tap("Continue");
        player.WaitForScreen<HomeScreen>();
        player.Settle();
    }
};

// A turn's progress starts at its first question, in the first game as in
// the next: no question 0 while the count comes in, and nothing left over
// from the last turn while the question screen comes in again.
TEST_F(TurnRoad, EachTurnsProgressStartsAtItsFirstQuestion) {
    SignUpForTurns("turns.road@example.com");
    const std::vector<std::string> firstOnly{"Question 1/7"};

    EXPECT_EQ(StartARandomGame(), firstOnly) << "the first game";
    FinishTheTurnAndGoHome();
    EXPECT_EQ(StartARandomGame(), firstOnly) << "the next game";
}

// A power-up used on a question leaves neither button usable until the next
// question, and both look so: their pictures fade while a tap would do
// nothing, and come back with the next question's counts.
TEST_F(TurnRoad, UsedPowerUpsLookUnusableUntilTheNextQuestion) {
    SignUpForTurns("powerups.road@example.com");
    StartARandomGame();
    auto* screen = world.world().FindObjectOfType<ChallengeScreen>();
    ASSERT_NE(screen, nullptr);
    const auto pictureAlpha = [](const PowerUpButton& button) {
        engine::GameObject* icon = button.gameObject()->Find("Icon");
        return icon != nullptr ? icon->GetComponent<toolkit::Image>()->EffectiveAlpha() : -1.0f;
    };
    const auto looks = [&](bool usable) {
        for (const engine::Ref<PowerUpButton>& button : screen->_powerUpButtons) {
            if (button->IsInteractable() != usable || (pictureAlpha(*button) == 1.0f) != usable)
                return false;
        }
        return true;
    };
    player.WaitUntil("both power-ups to be usable on the first question", [&] { return looks(true); });

    player.Tap("FiftyFifty");
    player.WaitUntil("both power-ups to look spent after the 50/50", [&] { return looks(false); });
    for (const engine::Ref<PowerUpButton>& button : screen->_powerUpButtons)
        EXPECT_LE(pictureAlpha(*button), 0.5f) << button->gameObject()->name();

    player.Tap("Answer1");
    player.WaitForCaption("Question 2/7");
    player.WaitUntil("both power-ups to be usable again on the next question",
                     [&] { return looks(true); });
}

// A random game whose seat a bot takes soon after the player's turn.
class QuickMatchTurnRoad : public TurnRoad {
protected:
    QuickMatchTurnRoad() : TurnRoad({.randomMatchWaitSeconds = 0.2}) {}
};

// The bot that takes the seat plays while the turn-complete screen is up:
// the screen stops saying that the opponent has yet to play, and home then
// offers the fight.
TEST_F(QuickMatchTurnRoad, TheTurnCompleteScreenTellsWhenTheOpponentHasPlayed) {
    SignUpForTurns("quick.match@example.com");
    StartARandomGame();
    PlayTurn();
    player.WaitForScreen<ChallengeCompleteScreen>();
    player.WaitForCaption("Your opponent has played!");
    EXPECT_FALSE(player.SeesCaption("Waiting for your opponent to play"));
    player.Tap("Continue");
    player.WaitForScreen<HomeScreen>();
    player.WaitForPopup("FightingPopup");
}

}  // namespace
