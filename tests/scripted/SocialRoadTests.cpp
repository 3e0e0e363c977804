// A player's statistics and the leaderboards in the assembled app, reached
// as a player reaches them: from a user item's profile button, and between
// the statistics and the boards they open.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "game/GameManager.h"
#include "game/GamesScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "social/LeaderboardScreen.h"
#include "social/OverallStatsController.h"
#include "social/TopicStatsScreen.h"
#include "social/UserStatsScreen.h"
#include "toolkit/Text.h"
#include "ui/SimpleLabel.h"

namespace {

using device::HttpMethod;
using nlohmann::json;

class StatisticsRoad : public ScriptedAppFixture {
protected:
    // The statistics on screen, once their page is in: whose they are.
    std::string ShownUser() {
        player.WaitForScreen<UserStatsScreen>();
        // The header's buttons come in with the statistics page, shown as
        // "Play" for the player's own and "Challenge" for anyone else's.
        player.WaitUntil("the statistics page", [this] {
            return player.Sees("Play") || player.Sees("Challenge");
        });
        player.Settle();
        return player.ReadLabel("UserStatsScreen/User", "Username");
    }
    // The numbers of friends and fights the statistics on screen show.
    std::vector<std::string> FriendsAndFights() {
        std::vector<std::string> shown;
        auto* screen = player.WaitForScreen<UserStatsScreen>();
        for (const auto& value : screen->_overallStats->_labels)
            shown.push_back(value && value->Label() ? value->Label()->text() : "?");
        return shown;
    }
};

// The player's own statistics count the friends and fights of the games
// played since signing in, not those the sign-in knew of.
TEST_F(StatisticsRoad, ThePlayersOwnStatisticsCountTheGamesPlayedSinceSigningIn) {
    SignUpByEmail("own.count@example.com", "secret-789");
    const json dee = Call("", HttpMethod::Post, "/users/email",
                          {{"email", "dee.count@example.com"}, {"password", "secret-987"}});
    DecidedGame(UserManager::PlayerData()->access_token, dee["access_token"], dee["user"]["id"],
                kGeneralKnowledge);
    PutOffGameMessages();

    player.TapIn("NavigationBar", "Games");
    player.WaitForScreen<GamesScreen>();
    player.TapIn("HistoryBlock", "@deecount");
    EXPECT_EQ(ShownUser(), "@deecount");
    EXPECT_EQ(FriendsAndFights(), (std::vector<std::string>{"1", "1"}));
    player.TapIn("League", "World");
    player.WaitForScreen<LeaderboardScreen>();
    player.Tap("@owncount");
    EXPECT_EQ(ShownUser(), "@owncount");
    player.WaitUntil("the own numbers to count the game", [this] {
        return FriendsAndFights() == std::vector<std::string>{"1", "1"};
    });
}

// A friend's row in the games list opens the friend's statistics, on top of
// the list. A rank opens the world board over them; the player's own row
// there brings the statistics back showing the player's own, from which the
// board is opened again and the friend picked on it. Each board's back
// returns to the statistics, and closing them returns to the games list.
TEST_F(StatisticsRoad, APlayerGoesBetweenAFriendsStatisticsTheirOwnAndTheBoards) {
    SignUpByEmail("stats.road@example.com", "secret-789");
    const json cy = Call("", HttpMethod::Post, "/users/email",
                         {{"email", "cy.stats@example.com"}, {"password", "secret-987"}});
    DecidedGame(UserManager::PlayerData()->access_token, cy["access_token"], cy["user"]["id"],
                kGeneralKnowledge);
    PutOffGameMessages();

    player.TapIn("NavigationBar", "Games");
    player.WaitForScreen<GamesScreen>();
    // The game's row, not the friend in the connections strip.
    player.TapIn("HistoryBlock", "@cystats");
    EXPECT_EQ(ShownUser(), "@cystats");
    EXPECT_TRUE(player.Sees("Challenge"));
    EXPECT_TRUE(player.Sees("History"));  // they have played each other

    player.TapIn("League", "World");
    player.WaitForScreen<LeaderboardScreen>();
    player.WaitForCaption("@cystats");
    player.Tap("@statsroad");
    EXPECT_EQ(ShownUser(), "@statsroad");
    EXPECT_TRUE(player.Sees("Play"));
    EXPECT_TRUE(player.Sees("Character"));
    EXPECT_FALSE(player.Sees("History"));

    player.Tap("Ranks");
    player.WaitForScreen<LeaderboardScreen>();
    player.Tap("Back");
    EXPECT_EQ(ShownUser(), "@statsroad");
    player.Tap("Ranks");
    player.WaitForScreen<LeaderboardScreen>();
    player.Tap("@cystats");
    EXPECT_EQ(ShownUser(), "@cystats");

    // A topic's board, from the topic's card, a stroke down the list.
    player.Swipe(0, 300);
    player.Settle();
    player.Tap("Details");
    player.WaitForScreen<TopicStatsScreen>();
    player.WaitForCaption("10 points");
    player.Tap("Back");
    EXPECT_EQ(ShownUser(), "@cystats");

    player.Tap("Close");
    player.WaitForScreen<GamesScreen>();
    player.Settle();
    EXPECT_EQ(GameManager::Opponent(), nullptr);
}

}  // namespace
