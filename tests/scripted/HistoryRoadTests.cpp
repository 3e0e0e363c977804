// The history with one opponent, reached in the assembled app as a player
// reaches it: from a chat with a friend, through the friend-games screen.
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "accounts/UserManager.h"
#include "data/GameData.h"
#include "data/UserFullData.h"
#include "device/HttpRequest.h"
#include "game/FriendGamesScreen.h"
#include "game/GameModeScreen.h"
#include "game/GamesScreen.h"
#include "game/HistoryTopicUIItem.h"
#include "game/TurnUIItem.h"
#include "match/ChallengeHistoryScreen.h"
#include "match/ChallengeResultScreen.h"
#include "match/FightScreen.h"
#include "match/GameHistoryBlock.h"
#include "match/HistoryScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "social/ChatScreen.h"
#include "toolkit/Text.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/NavButton.h"
#include "ui/NavigationMenu.h"

namespace {

using nlohmann::json;
using device::HttpMethod;

class HistoryRoad : public ScriptedAppFixture {
protected:
    // The navigation bar is up and lights its button of this name.
    static bool BarLights(const std::string& buttonName) {
        NavigationMenu* bar = GlobalUIManager::Instance()->_navigationMenu.get();
        if (bar == nullptr || !bar->IsVisible())
            return false;
        for (NavButton* button : bar->gameObject()->GetComponentsInChildren<NavButton>(false))
            if (button->gameObject()->name() == buttonName)
                return button->IsSelected();
        return false;
    }
};

// A player whose friend has beaten them (or not) in two categories opens the
// history from their chat, looks at both blocks, replays a game in classic
// mode and comes back to the same history.
TEST_F(HistoryRoad, APlayerLooksBackOnTheGamesWithAFriendAndReplaysOne) {
    SignUpByEmail("history.road@example.com", "secret-789");
    const std::string me = UserManager::PlayerData()->access_token;
    const json bea =
        Call("", HttpMethod::Post, "/users/email",
             {{"email", "bea.history@example.com"}, {"password", "secret-987"}});
    const std::string beaToken = bea["access_token"];
    const std::string beaId = bea["user"]["id"];
    DecidedGame(me, beaToken, beaId, kGeneralKnowledge);
    DecidedGame(me, beaToken, beaId, kSpace);
    Call(beaToken, HttpMethod::Post, "/chat",
         {{"to", UserManager::PlayerData()->user->id}, {"message", "Another round?"}});
    PutOffGameMessages();

    player.Tap("Chat");
    player.WaitForScreen<ChatScreen>();
    player.Tap("Another round?");
    player.WaitForCaption("@" + bea["user"]["username"].get<std::string>());
    player.Settle();
    ASSERT_TRUE(BarLights("Chat"));
    player.Tap("Play");
    player.WaitForScreen<FriendGamesScreen>();
    player.Settle();
    // A game with the friend is no longer the chat: the bar does not say so.
    EXPECT_FALSE(BarLights("Chat"));
    player.Tap("History");
    auto* history = player.WaitForScreen<HistoryScreen>();
    player.Settle();
    EXPECT_FALSE(BarLights("Chat"));
    player.WaitForCaption("General Knowledge");
    player.WaitForCaption("Space");
    player.Settle();
    ASSERT_EQ(history->blocks().size(), 2u);
    EXPECT_EQ(history->opponentData()->id, beaId);

    player.Tap("Replay");
    player.WaitForPopup("GameModePopup");
    player.Tap("Classic");
    player.WaitForScreen<ChallengeHistoryScreen>();
    player.TapIn("ChallengeHistoryScreen", "Close");
    player.WaitForScreen<HistoryScreen>();
    player.WaitForCaption("General Knowledge");
    player.Settle();
    EXPECT_EQ(history->opponentData()->id, beaId);
    EXPECT_EQ(history->blocks().size(), 2u);

    player.Tap("Back");
    player.WaitForScreen<FriendGamesScreen>();
    // And back in the chat, the bar is there again with the chat lit.
    player.Tap("Back");
    player.WaitForScreen<ChatScreen>();
    player.Settle();
    EXPECT_TRUE(BarLights("Chat"));
}

// A new player's games list tells them there are no games yet. Once a game
// with a friend is decided, the list shows it; the player replays it in
// classic mode and as a fight, then picks the friend from the list's
// connections and looks at the history with them.
TEST_F(HistoryRoad, APlayerReplaysADecidedGameFromTheGamesListBothWaysThenSeesTheHistory) {
    SignUpByEmail("replay.road@example.com", "secret-789");
    player.Tap("Games");
    player.WaitForScreen<GamesScreen>();
    player.WaitForCaption("No games yet");
    // The connections strip offers a game with someone new.
    player.WaitUntil("the random opponent in the strip", [this] { return player.Sees("Random user"); });
    player.Snapshot("games-empty");

    const std::string me = UserManager::PlayerData()->access_token;
    const json bea = Call("", HttpMethod::Post, "/users/email",
                          {{"email", "bea.replay@example.com"}, {"password", "secret-987"}});
    const std::string beaName = "@" + bea["user"]["username"].get<std::string>();
    DecidedGame(me, bea["access_token"], bea["user"]["id"], kGeneralKnowledge);
    PutOffGameMessages();
    // Back to the list, which asks for the games again.
    player.Tap("Home");
    player.WaitForScreen<HomeScreen>();
    player.Tap("Games");
    player.WaitForScreen<GamesScreen>();
    player.WaitForCaption("Recent fights");
    EXPECT_FALSE(player.SeesCaption("No games yet"));

    player.TapIn("HistoryBlock", "Replay");
    player.WaitForPopup("GameModePopup");
    player.Tap("classic_mode");
    player.WaitForScreen<ChallengeHistoryScreen>();
    player.WaitForCaption(beaName.substr(1));
    player.TapIn("ChallengeHistoryScreen", "Close");
    player.WaitForScreen<GamesScreen>();

    player.TapIn("HistoryBlock", "Replay");
    player.WaitForPopup("GameModePopup");
    player.Tap("fight_mode");
    player.WaitForScreen<FightScreen>();
    // A replay plays to its end and goes back to the list.
    player.WaitForScreen<GamesScreen>(300);

    player.TapIn("Connections", beaName);
    player.WaitForScreen<FriendGamesScreen>();
    player.Tap("History");
    auto* history = player.WaitForScreen<HistoryScreen>();
    player.WaitForCaption("General Knowledge");
    player.Settle();
    ASSERT_EQ(history->blocks().size(), 1u);
    EXPECT_EQ(history->opponentData()->id, bea["user"]["id"]);
}

// A new player's first game is a friend's challenge, decided while the
// player was away: the fight's push leads to the choice of how to watch,
// where a player who has never watched a game gets only the fight.
TEST_F(HistoryRoad, AFirstGameDecidedByAFriendIsWatchedAsAFight) {
    SignUpByEmail("firstfriend.road@example.com", "secret-789");
    const std::string me = UserManager::PlayerData()->access_token;
    const json bea = Call("", HttpMethod::Post, "/users/email",
                          {{"email", "bea.first@example.com"}, {"password", "secret-987"}});
    PlayedUpToTheFight(me, bea["access_token"], bea["user"]["id"], kGeneralKnowledge);
    // The friend's move comes as a push; the player watches later. Home
    // asks for the dashboard again on the way back from the games list.
    player.WaitForPopup("FightingPopup");
    PutOffGameMessages();
    player.Tap("Games");
    player.WaitForScreen<GamesScreen>();
    player.Tap("Home");
    player.WaitForScreen<HomeScreen>();
    player.Settle();

    player.Tap("Games");
    player.WaitForScreen<GamesScreen>();
    player.TapIn("UserTurnBlock", "Play");
    player.WaitForScreen<GameModeScreen>();
    EXPECT_FALSE(player.Sees("ClassicMode"));
    player.Tap("FightMode");
    player.WaitForScreen<FightScreen>();
    player.WaitForScreen<ChallengeResultScreen>(300);
}

// Two games with one friend, on two topics: each row of the games list shows
// its game's topic, so that the player can tell them apart, and the decided
// one marks the player's result on it.
TEST_F(HistoryRoad, EachGameRowShowsItsTopicAndADecidedOneItsResult) {
    SignUpByEmail("rows.road@example.com", "secret-789");
    const std::string me = UserManager::PlayerData()->access_token;
    const std::string myId = UserManager::PlayerData()->user->id;
    const json bea = Call("", HttpMethod::Post, "/users/email",
                          {{"email", "bea.rows@example.com"}, {"password", "secret-987"}});
    const std::string beaToken = bea["access_token"];
    DecidedGame(me, beaToken, bea["user"]["id"], kGeneralKnowledge);
    const json challenge =
        Call(beaToken, HttpMethod::Post, "/games", {{"user_id", myId}, {"topic_id", kSpace}});
    PlayTurn(beaToken, challenge["id"]);
    PutOffGameMessages();
    while (player.SeesPopup("ChallengedPopup")) {
        player.Tap("play_later");
        player.Settle();
    }

    player.Tap("Games");
    auto* games = player.WaitForScreen<GamesScreen>();
    player.WaitForCaption("Recent fights");
    player.WaitForCaption("Your turn");
    player.Settle();
    std::set<std::string> topicsShown;
    for (TurnUIItem* row : games->gameObject()->GetComponentsInChildren<TurnUIItem>()) {
        if (!row->data() || !row->gameObject()->activeInHierarchy())
            continue;
        const GameData& game = *row->data();
        ASSERT_NE(row->_historyTopicUiItem.get(), nullptr) << game.id;
        const HistoryTopicUIItem& tile = *row->_historyTopicUiItem;
        ASSERT_TRUE(tile.gameObject()->activeInHierarchy()) << game.id;
        ASSERT_NE(tile.Data, nullptr) << game.id;
        EXPECT_EQ(tile.Data->id, game.topic_id);
        topicsShown.insert(tile.Data->id);
        // The mark of the player's result, and none of the others.
        const GameData::UserGameResult result = game.PlayerGameUser()->Result;
        const std::pair<const engine::Ref<engine::GameObject>&, GameData::UserGameResult> marks[] = {
            {tile._wonBadge, GameData::UserGameResult::win},
            {tile._lostBadge, GameData::UserGameResult::loss},
            {tile._tieBadge, GameData::UserGameResult::tie},
        };
        for (const auto& [badge, itsResult] : marks) {
            ASSERT_TRUE(badge) << game.id;
            EXPECT_EQ(badge->activeSelf(), itsResult == result) << game.id;
        }
    }
    EXPECT_EQ(topicsShown, (std::set<std::string>{kGeneralKnowledge, kSpace}));
}

}  // namespace
