// The economy played in the assembled app: the shop's coin exchange and a
// mission claimed after play.
#include <string>
#include <utility>
#include <vector>

#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "device/HttpRequest.h"
#include "economy/MissionsScreen.h"
#include "economy/ShopScreen.h"
#include "game/GameModeScreen.h"
#include "game/GamesScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/CharacterScreen.h"
#include "match/FightScreen.h"
#include "social/LeaderboardScreen.h"
#include "social/TournamentScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "toolkit/Image.h"
#include "toolkit/UIButton.h"
#include "ui/HomeScreen.h"

namespace {

using Wallet = std::vector<std::string>;

class EconomyRoad : public ScriptedAppFixture {
protected:
    EconomyRoad() = default;
    EconomyRoad(localserver::SeedData seed, localserver::ServerSettings settings)
        : ScriptedAppFixture(std::move(seed), std::move(settings)) {}

    // The wallet as the home screen's player card shows it: coins, 50/50s,
    // time extensions.
    Wallet ShownWallet() {
        player.Settle();
        return {player.ReadLabel("PlayerCard", "Coins"),
                player.ReadLabel("PlayerCard", "FiftyFifties"),
                player.ReadLabel("PlayerCard", "TimeExtensions")};
    }
    // Taps an exchange offer of the shop page on screen and waits for the
    // popup that tells what was added: the 50/50s and time extensions it shows
    // ("" for a good it does not show).
    std::vector<std::string> Exchange(const char* offer) {
        player.Tap(offer);
        player.WaitForPopup("Exchange Completed!");
        std::vector<std::string> added{
            player.ReadLabel("CurrenciesUpdatePopup/FiftyFifties", "Amount"),
            player.ReadLabel("CurrenciesUpdatePopup/TimeExtensions", "Amount")};
        EXPECT_EQ(player.ReadLabel("CurrenciesUpdatePopup/Coins", "Amount"), "")
            << "coins spent are not shown as added";
        player.Tap("Ok");
        player.Settle();
        return added;
    }
    // The full shop from the navigation bar, at the page of this tab.
    void OpenShopPage(const char* tab) {
        player.TapIn("NavigationBar", "Shop");
        player.WaitForScreen<ShopScreen>();
        player.Tap("All offers");
        player.Tap(tab);
        player.Settle();
    }
    // The popup telling the 50 coins of a watched video, over the screen the
    // video was watched on; "Ok" closes it.
    template <typename Screen>
    void ExpectTheVideosCoinsOver() {
        player.WaitForPopup("Congratulations!");
        EXPECT_NE(dynamic_cast<Screen*>(player.CurrentScreen()), nullptr) << player.Describe();
        EXPECT_EQ(player.ReadLabel("CurrenciesUpdatePopup/Coins", "Amount"), "50");
        player.Tap("Ok");
        player.Settle();
    }
    void GoHome() {
        player.TapIn("NavigationBar", "Home");
        player.WaitForScreen<HomeScreen>();
        PutOffTheFirstGame();
    }
};

// A new player's 500 coins buy 50/50s on the 50/50 page and a combo of both
// power-ups; home shows the wallet the server keeps. Back in the shop, a
// second 50/50 offer spends the rest, and one more is refused for want of
// coins, which leads to the coins page.
TEST_F(EconomyRoad, APlayerExchangesCoinsForPowerUpsInTheShop) {
    SignUpByEmail("shop.road@example.com", "secret-321");
    player.WaitForCaption("@shoproad");
    EXPECT_EQ(ShownWallet(), (Wallet{"500", "3", "3"}));

    player.Tap("FiftyFiftiesShop");
    player.WaitForScreen<ShopScreen>();
    player.Tap("All offers");
    player.Settle();
    // The 50/50 counter opened the 50/50 page: 3 for 100 coins.
    EXPECT_EQ(Exchange("Exchange1"), (Wallet{"3", ""}));
    player.Tap("Combos");
    player.Settle();
    // 3 of each for 150 coins.
    EXPECT_EQ(Exchange("Exchange1"), (Wallet{"3", "3"}));

    GoHome();
    EXPECT_EQ(ShownWallet(), (Wallet{"250", "9", "6"}));

    player.TapIn("NavigationBar", "Shop");
    player.WaitForScreen<ShopScreen>();
    player.Tap("All offers");
    player.Tap("50/50");
    player.Settle();
    // 10 for 250 coins: the last of them.
    EXPECT_EQ(Exchange("Exchange2"), (Wallet{"10", ""}));
    player.Tap("Exchange1");
    player.WaitForPopup("Not enough coins");
    player.Tap("Get more coins");
    player.Settle();
    player.WaitForCaption("x 2,000");

    GoHome();
    EXPECT_EQ(ShownWallet(), (Wallet{"0", "19", "6"}));
}


// The coins of a video watched in the shop come back by push while the
// player is still there: the popup that tells them shows over the shop, and
// only once, not again on the way home.
TEST_F(EconomyRoad, AVideoWatchedInTheShopShowsItsCoinsThere) {
    SignUpByEmail("video.shop@example.com", "secret-321");
    OpenShopPage("Coins");
    player.Tap("WatchAd");
    ExpectTheVideosCoinsOver<ShopScreen>();

    GoHome();
    EXPECT_FALSE(player.SeesPopup("CurrenciesUpdatePopup")) << player.Describe();
    EXPECT_EQ(ShownWallet(), (Wallet{"550", "3", "3"}));
}

// Short of coins for a character, the player earns them with a video from
// the popup that says so: the coins are told over the gallery, and the popup
// has gone, its shortfall covered.
TEST_F(EconomyRoad, AVideoWatchedForACharacterShowsItsCoinsInTheGallery) {
    SignUpByEmail("video.gallery@example.com", "secret-321");
    OpenShopPage("50/50");
    // 250 of the 500 coins: 50 short of a zombie.
    Exchange("Exchange2");
    player.TapIn("NavigationBar", "Characters");
    player.WaitForScreen<CharacterScreen>();
    player.Tap("Zombie Boy");
    player.Tap("Select");
    player.WaitForPopup("NotEnoughCurrencyPopup");
    player.TapIn("NotEnoughCurrencyPopup", "WatchVideo");
    ExpectTheVideosCoinsOver<CharacterScreen>();
    EXPECT_FALSE(player.SeesPopup("NotEnoughCurrencyPopup")) << player.Describe();
}

// The result of a game decided while the player was away offers coins for a
// video: they are told on the result screen, where the video was watched.
TEST_F(EconomyRoad, AVideoWatchedOnAResultShowsItsCoinsThere) {
    using device::HttpMethod;
    SignUpByEmail("video.result@example.com", "secret-321");
    const std::string me = UserManager::PlayerData()->access_token;
    const nlohmann::json friendAccount =
        Call("", HttpMethod::Post, "/users/email",
             {{"email", "video.friend@example.com"}, {"password", "secret-987"}});
    PlayedUpToTheFight(me, friendAccount["access_token"], friendAccount["user"]["id"],
                       kGeneralKnowledge);
    player.WaitForPopup("FightingPopup");
    PutOffGameMessages();

    player.Tap("Games");
    player.WaitForScreen<GamesScreen>();
    player.TapIn("UserTurnBlock", "Play");
    player.WaitForScreen<GameModeScreen>();
    player.Tap("FightMode");
    player.WaitForScreen<FightScreen>();
    player.WaitForScreen<ChallengeResultScreen>(300);
    player.Tap("WatchAd");
    ExpectTheVideosCoinsOver<ChallengeResultScreen>();
    EXPECT_TRUE(player.Sees("Continue"));
}

// A world whose warm-up mission asks for one game, so that one game completes
// it, and where a random game waits only a moment for a second player.
localserver::SeedData OneGameWarmUp() {
    localserver::SeedData seed = localserver::SeedData::Load(localserver::SeedData::DefaultFolder());
    for (localserver::SeedMission& mission : seed.missions) {
        if (mission.id == "m-play-3") {
            mission.text = "Play a game";
            mission.target = 1;
        }
        // A won turn against the bot would also pay the day's prize by
        // push, a popup and coins this road does not look for.
        if (mission.daily)
            mission.target = 1000;
    }
    return seed;
}

class MissionRoad : public EconomyRoad {
protected:
    MissionRoad() : EconomyRoad(OneGameWarmUp(), {.randomMatchWaitSeconds = 0.5}) {}
    // Home after the turn: the bot's move (a push, once it has joined and
    // played) and the first-game offer (made on the dashboard's answer while
    // no game is decided yet) come in either order, or the offer not at all;
    // both are put off.
    void PutOffTheOfferAndTheMove() {
        auto putOffTheOffer = [this] {
            player.TapIn("FirstGamePopup", "later");
            player.Settle();
        };
        for (bool moved = false; !moved;) {
            player.WaitUntil("the bot's move or the first-game offer", [this] {
                return player.SeesPopup("FightingPopup") || player.SeesPopup("FirstGamePopup");
            });
            player.Settle();
            if (player.SeesPopup("FightingPopup")) {
                player.TapIn("FightingPopup", "fight_later");
                player.Settle();
                moved = true;
            } else {
                putOffTheOffer();
            }
        }
        player.WaitUntil("the dashboard", [this] { return !MissionsLeft().empty(); });
        player.Settle();
        if (player.SeesPopup("FirstGamePopup"))
            putOffTheOffer();
    }
    std::string MissionsLeft() { return player.ReadLabel("HomeScreen/Missions", "Value"); }
};

// A player starts a game against a random opponent from the play-now popup
// and plays the first turn; nobody else is waiting, so a bot takes the seat
// and its move arrives as a push. That game completes the warm-up mission:
// the player claims its 50 coins in the missions screen, the row says so,
// and home shows the coins and one mission less to do.
TEST_F(MissionRoad, AMissionCompletedByPlayIsClaimedAndItsRewardCredited) {
    SignUpByEmail("mission.road@example.com", "secret-321");
    EXPECT_EQ(MissionsLeft(), "3 left");
    player.Tap("Play");
    player.WaitForPopup("PlayNowPopup");
    // The button goes live once the popup has its topics.
    player.TapIn("PlayNowPopup", "play");
    PlayTurn();
    player.Tap("Continue");
    player.WaitForScreen<HomeScreen>();
    PutOffTheOfferAndTheMove();
    EXPECT_EQ(ShownWallet(), (Wallet{"500", "2", "3"}));
    EXPECT_EQ(MissionsLeft(), "3 left");

    player.Tap("Missions");
    player.WaitForScreen<MissionsScreen>();
    player.WaitForCaption("Play a game");
    player.Tap("Claim Reward");
    player.WaitForPopup("Congratulations!");
    EXPECT_EQ(player.ReadLabel("CurrenciesUpdatePopup/Coins", "Amount"), "50");
    player.Tap("Ok");
    player.WaitForCaption("Claimed!");
    // A claimed reward's button no longer looks like one to tap.
    toolkit::UIButton* claimed = nullptr;
    for (toolkit::UIButton* button :
         player.CurrentScreen()->gameObject()->GetComponentsInChildren<toolkit::UIButton>())
        if (button->buttonName() == "ClaimButton" && button->labelText() == "Claimed!")
            claimed = button;
    ASSERT_NE(claimed, nullptr);
    const auto* claimedLook = claimed->gameObject()->GetComponent<toolkit::Image>();
    EXPECT_LT(claimedLook->tintedColor().a, claimedLook->color().a);
    player.Tap("Close");
    player.WaitForScreen<HomeScreen>();
    // Home fills its tiles again from the dashboard it reloads on arrival.
    player.WaitUntil("the dashboard", [this] { return !MissionsLeft().empty(); });
    EXPECT_EQ(ShownWallet(), (Wallet{"550", "2", "3"}));
    // Home fills its missions tile again from the dashboard it asks for.
    player.WaitUntil("one mission less on home", [this] { return MissionsLeft() == "2 left"; });
}

// A world whose daily missions are out of reach, so that a won game brings
// no daily prize (a popup and coins of its own) into the count.
localserver::SeedData NoDailyPrize() {
    localserver::SeedData seed = localserver::SeedData::Load(localserver::SeedData::DefaultFolder());
    for (localserver::SeedMission& mission : seed.missions)
        if (mission.daily)
            mission.target = 1000;
    return seed;
}

class TournamentPrizeRoad : public EconomyRoad {
protected:
    TournamentPrizeRoad() : EconomyRoad(NoDailyPrize(), {}) {}
    std::string HomeLeaguePoints() {
        player.Settle();
        return player.ReadLabel("Stats", "LeaguePoints");
    }
};

// A paid tournament game won against a bot, then the tournament's end: its
// first prize is 500 coins and 100 league points, which the server books and
// announces by push. Home and the player's own row on the board show the
// same league points as the server, before the end and after it.
TEST_F(TournamentPrizeRoad, ATournamentsLeaguePointsReachHomeAndThePlayersOwnRow) {
    SignUpByEmail("prize.road@example.com", "secret-321");
    EnterAPaidTournamentGameAgainstSlowJoe();
    WinTheTurnAndWatchTheFight();
    player.Tap("Continue");
    player.WaitForPopup("ChallengeSharePopup");
    player.Tap("close");
    player.WaitForScreen<TournamentScreen>();
    player.Tap("Back");
    player.WaitForScreen<HomeScreen>();
    // 500 − 50 for the entry + 60 for the win; 20 league points for it.
    EXPECT_EQ(ShownWallet(), (Wallet{"510", "2", "3"}));
    EXPECT_EQ(HomeLeaguePoints(), "20");

    server.FinishTournament();
    player.WaitForPopup("Tournament finished!");
    EXPECT_TRUE(player.SeesCaption("+500 coins")) << player.Describe();
    player.Tap("collect");
    EXPECT_EQ(ShownWallet(), (Wallet{"1,010", "2", "3"}));
    EXPECT_EQ(HomeLeaguePoints(), "120");

    player.Tap("Ranks");
    player.WaitForScreen<LeaderboardScreen>();
    player.Settle();
    EXPECT_EQ(player.ReadLabel("PlayerRow", "Points"), "120");
}

}  // namespace
