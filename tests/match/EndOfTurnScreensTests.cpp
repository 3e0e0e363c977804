/*
 * Plays out the screens that follow a turn and a decided game against a scripted server and
 * scripted ads. A test signs a player in, makes a game current in GameManager, scripts the prize
 * answer and opens the screen; labels, wallet, analytics and the next screen are then compared.
 * The game has to be registered and the answer scripted before the result screen opens, because
 * opening it is what redeems the prize. Leaving through Continue runs in a fixed order: a share
 * card if one is wanted, then an interstitial, then the next screen. Loops over cases reuse one
 * world, so they reset shared recorders and counters between passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "core/AppManager.h"
#include "data/DashboardData.h"
#include "data/ScoreData.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "economy/AdsManager.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "match/ChallengeCompleteScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/CharacterController.h"
#include "match/TurnScreensFixture.h"
#include "social/ChallengeSharePopup.h"
#include "social/TournamentScreen.h"
#include "support/LogRecorder.h"
#include "support/UiTap.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "ui/UserUIItem.h"
#include "support/JsonTrees.h"

namespace {

using testsupport::ServerAnswer;
using Mediation = device::ScriptedAdMediation;

class EndOfTurnTest : public TurnScreensFixture {
protected:
    // A decided game of the player (the challenger) with both results and scores.
    std::shared_ptr<GameData> DecidedGame(const std::string& playerResult, int playerScore,
                                          int opponentScore, const std::string& type = "friend") {
        // The opponent's result mirrors the player's: "win" gives "loss", "loss" gives "win", and
        // anything else, such as "tie", is the same for both sides.
        const std::string opponentResult =
            playerResult == "win" ? "loss" : playerResult == "loss" ? "win" : playerResult;
        Json game = GameJson("fighting", true, type);
        game["challenger_result"] = playerResult;
        game["challengee_result"] = opponentResult;
        game["challenger_score"] = playerScore;
        game["challengee_score"] = opponentScore;
        game["challenger_character"] = "ninja";
        // Registering turns the JSON into the shared game object. That object, and not the JSON,
        // has to become the current game, since the screens and the later checks read it through
        // GameManager.
        std::shared_ptr<GameData> registered =
            GameManager::RegisterNewOrUpdateExistingGame(testsupport::Document(game).Root());
        GameManager::set_Game(registered);
        return registered;
    }
    // Both amounts are passed as strings, so a test can also send text that is no number, such as
    // "lots".
    static std::string Prize(const std::string& coins, const std::string& points) {
        return Json{{"coins_reward", coins}, {"league_points_reward", points}}.dump();
    }
    // Works only for a prize that is redeemed: it waits for the completed-games counter to rise,
    // which a refused prize would not bring about. The ASSERT macros return from this helper
    // alone, so a caller's next lines still run after a failure here.
    void ShowResult(const std::string& prizeBody) {
        server.Script("POST", "/games/{id}/redeem_prize", ServerAnswer::Json(200, prizeBody));
        // Read before the screen opens, so the wait below looks for a rise and works whatever
        // count earlier games have left.
        const int completed = AppManager::CompletedGamesCounter();
        manager->TryShowObject<ChallengeResultScreen>(false);
        ASSERT_TRUE(RunUntilCurrent<ChallengeResultScreen>());
        // A redeemed prize counts the game.
        ASSERT_TRUE(world.RunUntilPatiently([&] { return AppManager::CompletedGamesCounter() > completed; }));
        world.Settle(1);
    }
    std::string Text(const engine::Ref<toolkit::Text>& label) const { return label ? label->text() : "<none>"; }
    void Tap(const engine::Ref<toolkit::UIButton>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(testsupport::TapObject(button->gameObject()));
    }
    void TapButton(const char* path) {
        ASSERT_TRUE(testsupport::TapPath(std::string("UICanvas/Screens/ChallengeResultScreen/Buttons/") + path));
    }
    // Replaces the player's whole dashboard, so scores other than the finished games go back to
    // their defaults. Call it after SignIn, which provides the player.
    void SetFinishedGames(int count) {
        auto dashboard = std::make_shared<DashboardData>();
        dashboard->score = std::make_shared<ScoreData>();
        dashboard->score->games_finished = count;
        player->set_Dashboard(dashboard);
    }
    // With the preference at 0, Continue after a win goes straight on to the interstitial;
    // otherwise the share card opens first and holds the way home until it is closed.
    void NoSharePopupWanted() { device::Services::Get<device::PreferenceStore>().SetInt("show_share_popup", 0); }
};

TEST_F(EndOfTurnTest, TheTurnDoneScreenShowsTheOpponentOrThePlaceholderAndLeadsHome) {
    // Both kinds of opponent run through the same screen object, so the second pass also shows
    // that the views switched on for a friend are switched off again for a random opponent.
    for (const bool randomOpponent : {false, true}) {
        SCOPED_TRACE(randomOpponent ? "random opponent" : "friend");
        SignIn();
        player->user->character = "witch";
        StartGame("waiting");
        std::shared_ptr<GameData> game = GameManager::Game();
        if (randomOpponent)
            game->OpponentUserData = UserManager::RandomOpponentUserData();
        else
            game->OpponentUserData->character = "ninja";
        // The opponent is put in place before this call, because the screen takes its data from
        // the current game when it opens.
        manager->TryShowObject<ChallengeCompleteScreen>(false);
        ASSERT_TRUE(RunUntilCurrent<ChallengeCompleteScreen>());
        world.RunFor(0.5);

        EXPECT_EQ(completeScreen->_randomOpponentImage->activeSelf(), randomOpponent);
        EXPECT_EQ(completeScreen->_randomOpponentUIItem->gameObject()->activeSelf(), randomOpponent);
        EXPECT_EQ(completeScreen->_opponentUIItem->gameObject()->activeSelf(), !randomOpponent);
        EXPECT_EQ(completeScreen->_opponentCharacterController->gameObject()->activeSelf(), !randomOpponent);
        // Compares the pointers: the item has to show the signed-in user object itself and not an
        // equal copy.
        EXPECT_EQ(completeScreen->_playerUIItem->Data, player->user);
        ASSERT_TRUE(completeScreen->_playerCharacterController->CharacterAssetData());
        EXPECT_EQ(completeScreen->_playerCharacterController->CharacterAssetData()->Slug, "witch");
        if (!randomOpponent) {
            EXPECT_EQ(completeScreen->_opponentUIItem->Data, game->OpponentUserData);
            EXPECT_EQ(completeScreen->_opponentCharacterController->CharacterAssetData()->Slug, "ninja");
        }

        // The current game is dropped at once, while the change of screen waits. A check 0.3
        // seconds later still falls inside that wait.
        completeScreen->Continue();
        EXPECT_EQ(GameManager::Game(), nullptr);
        world.RunFor(0.3);
        EXPECT_EQ(GlobalUIManager::CurrentScreen(), completeScreen);  // half a second first
        ASSERT_TRUE(RunUntilCurrent<HomeScreen>(2));
        world.RunFor(1);
        EXPECT_FALSE(completeScreen->_playerCharacterController->CharacterAssetData());  // disposed
    }
}

TEST_F(EndOfTurnTest, TheResultAddsTheScoreShowsThePrizeAndCreditsTheWallet) {
    // One row per result. The amounts are strings because they go into the prize body as they
    // stand; std::stoi turns them into numbers for the wallet checks.
    struct Case {
        const char* result;
        const char* title;
        const char* subtitle;
        int wins, losses, ties;
        const char* coins;
        const char* coinsText;
        const char* points;
        const char* pointsText;  // reads right for one point as for many
    };
    // The loss row has 1 for both amounts to reach the singular "+1 coin", while the others reach
    // "+2 coins" and "+5 coins".
    const Case cases[] = {
        {"win", "You won!", "In this fight you earned", 1, 0, 0, "2", "+2 coins", "15",
         "League points: +15"},
        {"loss", "You lost!", "But you got away with", 0, 1, 0, "1", "+1 coin", "1",
         "League points: +1"},
        {"tie", "It's a tie!", "But you got away with", 0, 0, 1, "5", "+5 coins", "15",
         "League points: +15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        SignIn();
        NoSharePopupWanted();
        // The score is 3 to 1 in each pass, even for the loss and the tie. The title therefore has
        // to come from the stored result and not from comparing the scores.
        DecidedGame(c.result, 3, 1);
        ShowResult(Prize(c.coins, c.points));

        EXPECT_EQ(Text(resultScreen->_resultLabel), c.title);
        EXPECT_EQ(Text(resultScreen->_subTitleLabel), c.subtitle);
        EXPECT_EQ(Text(resultScreen->_scoreLabel), "3-1");
        EXPECT_EQ(Text(resultScreen->_coinsLabel), c.coinsText);
        EXPECT_EQ(Text(resultScreen->_pointsLabel), c.pointsText);
        // Signing in anew gives each pass a player with no finished games, so one game is the
        // right count all three times.
        ASSERT_TRUE(player->Score());
        EXPECT_EQ(player->Score()->games_finished, 1);
        EXPECT_EQ(player->Score()->wins, c.wins);
        EXPECT_EQ(player->Score()->losses, c.losses);
        EXPECT_EQ(player->Score()->ties, c.ties);
        // The player starts with 100 coins, so the win ends at 102, the loss at 101 and the tie at
        // 105. League points start from zero.
        EXPECT_EQ(player->Currencies()->coins, 100 + std::stoi(c.coins));
        EXPECT_EQ(player->Currencies()->league_points, std::stoi(c.points));
        EXPECT_TRUE(resultScreen->_prizeUiView->IsVisible());
        EXPECT_TRUE(resultScreen->_buttonsUiView->IsVisible());
        EXPECT_TRUE(resultScreen->_rematchUIButton->gameObject()->activeSelf());
        EXPECT_TRUE(HasDesignEvent(std::string("challenge_result_screen:") + c.result));
        EXPECT_EQ(GameManager::Game()->Status(), GameData::GameStatus::History);
        const auto resources = sent.gameplayAnalytics->Named("resource");
        // Guards the index below: the size is unsigned, and subtracting 2 from a shorter list
        // would wrap round to a huge number.
        ASSERT_GE(resources.size(), 2u);
        // The coins are reported before the league points, so they are the last entry but one.
        EXPECT_EQ(resources[resources.size() - 2].at("currency"), "Coins");
        EXPECT_EQ(resources.back().at("currency"), "LeaguePoints");
        EXPECT_EQ(sent.attribution->Count("event"), 1);

        // Continue: no share card wanted, the interstitial, then home.
        const int interstitials = mediation->Count("ShowInterstitial:ClaimMissionPrize");
        // The mediation's record is not cleared between passes, which is why the count is compared
        // with the one taken just before this tap.
        TapButton("Continue");
        ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
        EXPECT_EQ(mediation->Count("ShowInterstitial:ClaimMissionPrize"), interstitials + 1);
        EXPECT_EQ(GameManager::Game(), nullptr);
        world.RunFor(1);
        // Events left over from this pass would satisfy the next pass's checks or push the
        // attribution count above one.
        sent.gameplayAnalytics->Clear();
        sent.attribution->Clear();
        mediation->interstitialReady = false;
        AppManager::set_CompletedGamesCounter(0);
    }
}

TEST_F(EndOfTurnTest, AWinOpensTheShareCardAndTheInterstitialFollowsOnlyWhenItHasHidden) {
    SignIn();
    // The preference for the share popup is left alone here, so the win brings up the card.
    DecidedGame("win", 4, 2);
    ShowResult(Prize("2", "10"));
    TapButton("Continue");
    world.RunFor(0.5);
    toolkit::UIPopup* share = VisiblePopup("ChallengeSharePopup");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->analyticsName(), "challenge_result_screen:challenge_share_popup");
    ASSERT_NE(share->GetComponent<ChallengeSharePopup>(), nullptr);
    // The card works on the current game, so Continue must not drop that game while the card is
    // still open.
    EXPECT_EQ(share->GetComponent<ChallengeSharePopup>()->game(), GameManager::Game());
    world.RunFor(1);
    // One and a half seconds after the tap there is still no ad. It waits for the card to hide and
    // not for a timer.
    EXPECT_EQ(mediation->Count("ShowInterstitial"), 0);

    ASSERT_TRUE(testsupport::TapObject(share->GetButton("close")->gameObject()));
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
    EXPECT_EQ(mediation->Count("ShowInterstitial:ClaimMissionPrize"), 1);
}

TEST_F(EndOfTurnTest, ATournamentGameHasNoRematchOrAdButtonAndContinuesToTheTournament) {
    SignIn();
    NoSharePopupWanted();
    SetFinishedGames(1);
    // Scripted before the game is registered, so that the request for the opponent's record finds
    // its answer.
    server.Script("GET", "/users/{id}", ServerAnswer::Json(200, R"({"id": "op-1", "username": "robo"})"));
    DecidedGame("loss", 1, 5, "tournament");
    GameManager::Opponent()->IsBot = true;
    // The opponent's name comes with their user record, which the event names.
    ASSERT_TRUE(world.RunUntilPatiently([] { return GameManager::Opponent()->username == "robo"; }));
    // Both amounts are zero, so the prize view stays hidden, yet the buttons still have to come in
    // or the player could not leave.
    ShowResult(Prize("0", "0"));

    EXPECT_FALSE(resultScreen->_rematchUIButton->gameObject()->activeSelf());
    EXPECT_FALSE(resultScreen->_watchAdUIButton->gameObject()->activeSelf());
    EXPECT_TRUE(HasDesignEvent("tournament_game_completed"));
    EXPECT_TRUE(HasDesignEvent("tournament_game_completed_robo"));
    EXPECT_FALSE(resultScreen->_prizeUiView->IsVisible());  // nothing won
    EXPECT_TRUE(resultScreen->_buttonsUiView->IsVisible());
    TapButton("Continue");
    ASSERT_TRUE(RunUntilCurrent<TournamentScreen>());
    // Continue raises this flag for a friend game, as the next test shows, but must leave it alone
    // when it leads to the tournament.
    EXPECT_FALSE(AppManager::NeedToProcessFirstGameCompletion());
}

TEST_F(EndOfTurnTest, TheFirstFinishedGameSetsTheFirstGameFlagAndARematchKeepsTheOpponent) {
    SignIn();
    NoSharePopupWanted();
    SetFinishedGames(1);
    DecidedGame("win", 2, 1);
    // Kept before the rematch, because the game is dropped on the way and the opponent has to
    // outlive it as the same object.
    std::shared_ptr<BaseUserData> opponent = GameManager::Opponent();
    ShowResult(Prize("1", "1"));
    TapButton("Rematch");
    ASSERT_TRUE(RunUntilCurrent<FriendGamesScreen>());
    EXPECT_EQ(GameManager::Game(), nullptr);
    EXPECT_EQ(GameManager::Opponent(), opponent);
    EXPECT_FALSE(AppManager::NeedToProcessFirstGameCompletion());  // only Continue sets it

    // The flag is still down at this point, so the second game shows that Continue is what raises
    // it.
    DecidedGame("win", 2, 1);
    ShowResult(Prize("1", "1"));
    TapButton("Continue");
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
    EXPECT_TRUE(AppManager::NeedToProcessFirstGameCompletion());
}

TEST_F(EndOfTurnTest, APrizeThatCannotBeRedeemedExplainsAConflictAndStillOffersTheButtons) {
    SignIn();
    DecidedGame("win", 2, 1);
    // ShowResult cannot be used here: a 409 redeems nothing, so the counter it waits for would not
    // move.
    server.Script("POST", "/games/{id}/redeem_prize", ServerAnswer::Json(409, R"({"error": "conflict"})"));
    manager->TryShowObject<ChallengeResultScreen>(false);
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("TwoOptionsRedButtonPopup") != nullptr; }));
    toolkit::UIPopup* popup = VisiblePopup("TwoOptionsRedButtonPopup");
    EXPECT_EQ(popup->labelsTexts().at(0), "Can't redeem the prize!");
    EXPECT_EQ(popup->labelsTexts().at(1),
              "Something bad happened!\nPlease report this bug and Team Zembrio will have a look at this ASAP");
    world.RunFor(0.5);
    // The buttons come in behind the popup although the request failed, and the wallet keeps its
    // 100 coins.
    EXPECT_TRUE(resultScreen->_buttonsUiView->IsVisible());
    EXPECT_EQ(player->Currencies()->coins, 100);
    ASSERT_TRUE(testsupport::TapObject(popup->GetButton("back")->gameObject()));
    EXPECT_TRUE(RunUntilCurrent<HomeScreen>());
}

TEST_F(EndOfTurnTest, APrizeTextThatIsNotAWholeNumberCountsAsNothing) {
    SignIn();
    NoSharePopupWanted();
    DecidedGame("win", 2, 1);
    // Has to exist before the result opens, since the line is logged while the answer is being
    // read.
    testsupport::LogRecorder logs;
    // The two amounts are read independently: "lots" counts as no coins and leaves the label
    // empty, while "7" is still credited as league points.
    ShowResult(Prize("lots", "7"));
    EXPECT_TRUE(logs.Contains("Can't parse coins reward value: <lots>"));
    EXPECT_EQ(player->Currencies()->coins, 100);
    EXPECT_EQ(player->Currencies()->league_points, 7);
    EXPECT_EQ(Text(resultScreen->_coinsLabel), "");
}

TEST_F(EndOfTurnTest, AnInterstitialOnHoldKeepsTheResultScreenUntilItsFinalValue) {
    SignIn();
    NoSharePopupWanted();
    // The scripted ad opens and does not end by itself, so the test decides which state is
    // reported and when.
    mediation->interstitialShow = Mediation::Show::Stays;
    DecidedGame("loss", 0, 3);
    ShowResult(Prize("1", "1"));
    TapButton("Continue");
    ASSERT_TRUE(world.RunUntil([&] { return mediation->Count("ShowInterstitial:ClaimMissionPrize") == 1; }));
    // A hold is not an outcome. The screen has to keep listening after it and leave only on a
    // final value such as Closed.
    AdsManager::OnInterstitialAdStateChange.Invoke(AdsManager::AdResult::OnAppHold);
    world.RunFor(1);
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), resultScreen);
    AdsManager::OnInterstitialAdStateChange.Invoke(AdsManager::AdResult::Closed);
    EXPECT_TRUE(RunUntilCurrent<HomeScreen>());
}

// Taps that get through while the first one is under way start nothing more.
TEST_F(EndOfTurnTest, ASecondTapOnTheResultButtonsSubscribesNothingMore) {
    SignIn();
    NoSharePopupWanted();
    mediation->interstitialReady = true;
    mediation->rewardedAvailable = true;
    DecidedGame("win", 2, 1);
    ShowResult(Prize("1", "1"));
    // Other parts of the app may listen too, so the checks use the difference from this number and
    // not a fixed count.
    const std::size_t rewardListeners = AdsManager::OnRewardedAdStateChange.Count();
    TapButton("WatchAd");
    // Called directly to get past whatever the button itself blocks. The count may rise by one for
    // the two requests, not by two.
    resultScreen->ShowRewardedVideo();
    EXPECT_EQ(AdsManager::OnRewardedAdStateChange.Count(), rewardListeners + 1);
    // The listener has to be gone once the ad is over, or the next video would be answered twice.
    ASSERT_TRUE(world.RunUntil([&] { return AdsManager::OnRewardedAdStateChange.Count() == rewardListeners; }, 15));
    ASSERT_TRUE(world.RunUntil([] { return !ProgressUIManager::Instance()->IsActive(); }));

    const std::size_t listeners = AdsManager::OnInterstitialAdStateChange.Count();
    TapButton("Continue");
    resultScreen->PlayAgain();  // taps that got through anyway
    resultScreen->Continue();
    // Three requests, one new listener. The first one decides where the player goes, so the screen
    // reached is the home screen.
    EXPECT_EQ(AdsManager::OnInterstitialAdStateChange.Count(), listeners + 1);
    ASSERT_TRUE(RunUntilCurrent<HomeScreen>());
    // Leaves time for a late second ad or change of screen to show itself before the final counts.
    world.RunFor(1);
    EXPECT_NE(dynamic_cast<HomeScreen*>(GlobalUIManager::CurrentScreen()), nullptr);
    EXPECT_EQ(mediation->Count("ShowInterstitial:ClaimMissionPrize"), 1);
    EXPECT_EQ(AdsManager::OnInterstitialAdStateChange.Count(), listeners);
}

TEST_F(EndOfTurnTest, ARewardedVideoThatFailsEndsInTheNoAdNotice) {
    SignIn();
    NoSharePopupWanted();
    // The ad counts as available, so the button can be used, and the failure comes only when the
    // video is to be shown.
    mediation->rewardedShow = Mediation::Show::Fails;
    mediation->rewardedAvailable = true;
    DecidedGame("win", 2, 1);
    ShowResult(Prize("1", "1"));
    TapButton("WatchAd");
    ASSERT_TRUE(world.RunUntil([&] { return VisiblePopup("OneOptionNoSubtitleShortPopup") != nullptr; }, 15));
    toolkit::UIPopup* popup = VisiblePopup("OneOptionNoSubtitleShortPopup");
    EXPECT_EQ(popup->labelsTexts().at(0), "No ad available");
    EXPECT_EQ(popup->GetButton(0)->labelText(), "Continue");
    // A failed video costs the player nothing: the result screen stays current beneath the notice.
    EXPECT_EQ(GlobalUIManager::CurrentScreen(), resultScreen);
}

}  // namespace
