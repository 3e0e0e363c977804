/*
 * Checks how GameManager turns server game records into one shared object per id, derives each
 * game's status from the two players' states and files it in a list by that status. Most tests
 * register a record, subscribe to events, then register a changed record with the same id and
 * compare events, lists and fields. Subscribing after the first registration keeps its events out
 * of the counts. The current game, its stored id, push payloads and unreadable records are covered
 * too.
 */
#include <gtest/gtest.h>

#include "accounts/UserManager.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "device/PreferenceStore.h"
#include "device/Services.h"
#include "game/GameManager.h"
#include "game/TopicsManager.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"
#include "support/JsonTrees.h"

namespace {

// Whichever side of a record carries this id is the player's side, so it decides between owner and
// challengee.
constexpr const char* kPlayer = "me";

class GameManagerTest : public testsupport::WorldTest {
protected:
    // Sets up a signed-in player without a server. Deriving a status needs this id to tell the two
    // sides apart, so it is in place before a test body registers a game.
    GameManagerTest() {
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = kPlayer;
        UserManager::set_PlayerData(player);
    }

    // A game as the server sends it; an empty challengee is left out.
    static Json GameJson(const std::string& id, const std::string& challenger,
                         const std::string& challengerState, const std::string& challengee = "",
                         const std::string& challengeeState = "") {
        Json game = {{"id", id},
                     {"topic_id", "t1"},
                     {"challenger", challenger},
                     {"challenger_state", challengerState}};
        // Both keys are left out together, since a missing second side, and not an empty one, is
        // what marks a game still waiting for a match.
        if (!challengee.empty()) {
            game["challengee"] = challengee;
            game["challengee_state"] = challengeeState;
        }
        return game;
    }
    static std::shared_ptr<GameData> Register(const Json& game) {
        // The temporary document lives until the end of this full expression, so the tree behind
        // Root stays valid during the whole call, though not after it.
        return GameManager::RegisterNewOrUpdateExistingGame(testsupport::Document(game).Root());
    }
};

// Every combination the derivation distinguishes. State texts as the server
// sends them; "" for the challengee means the game has no second player.
TEST_F(GameManagerTest, StatusIsDerivedFromBothPlayersStates) {
    // One row of the table. The earlier status matters where no rule applies: the derivation then
    // leaves it as it was, so such rows repeat it as the expected one.
    struct Case {
        bool owner;
        const char* challengerState;
        const char* challengeeState;  // nullptr: no challengee side
        GameStatus before;
        GameStatus expected;
    };
    using S = GameStatus;
    // The rows show that a combined state counts when all its flags belong to the group. For the
    // owner, "fighting, prize_available" gives UserTurn, as both flags do so alone. With
    // "guessing, waiting" the waiting flag falls outside, so it is not UserTurn; against
    // "challenged" it gives OpponentTurn, and against another "guessing, waiting" the old status
    // stays.
    const Case cases[] = {
        // The player owns the game.
        {true, "0", "waiting", S::Undefined, S::UserTurn},  // 0 fits every mask
        {true, "guessing", "pending", S::Undefined, S::UserTurn},
        {true, "pending", "pending", S::Undefined, S::UserTurn},
        {true, "fighting", "fighting", S::Undefined, S::UserTurn},
        {true, "prize_available", "prize_redeemed", S::Undefined, S::UserTurn},
        {true, "fighting, prize_available", "waiting", S::Undefined, S::UserTurn},
        {true, "waiting", nullptr, S::Undefined, S::PendingMatch},
        {true, "prize_redeemed", nullptr, S::Undefined, S::PendingMatch},
        {true, "prize_redeemed", "prize_available", S::Undefined, S::History},
        {true, "waiting", "challenged", S::Undefined, S::OpponentTurn},
        {true, "waiting", "guessing", S::Undefined, S::OpponentTurn},
        {true, "waiting", "0", S::Undefined, S::OpponentTurn},
        {true, "waiting", "waiting", S::OpponentTurn, S::OpponentTurn},  // unchanged
        {true, "waiting", "waiting", S::Undefined, S::Undefined},
        {true, "guessing, waiting", "challenged", S::Undefined, S::OpponentTurn},
        {true, "guessing, waiting", "guessing, waiting", S::History, S::History},
        {true, "prize_redeemed, opponent_forfeited", "forfeited", S::UserTurn, S::UserTurn},
        // The player is the challengee.
        {false, "waiting", "challenged", S::Undefined, S::UserTurn},
        {false, "waiting", "guessing", S::Undefined, S::UserTurn},
        {false, "prize_redeemed", "0", S::Undefined, S::UserTurn},
        {false, "fighting", "prize_redeemed", S::Undefined, S::History},
        {false, "guessing", "waiting", S::OpponentTurn, S::OpponentTurn},  // never OpponentTurn
        {false, "guessing", "waiting", S::Undefined, S::Undefined},
        {false, "waiting", "guessing, waiting", S::PendingMatch, S::PendingMatch},
    };
    for (const Case& c : cases) {
        // Names the row in failure output, since all rows share the same assertions.
        SCOPED_TRACE(std::string(c.owner ? "owner, " : "challengee, ") + c.challengerState + " / " +
                     (c.challengeeState ? c.challengeeState : "no challengee"));
        Json json = GameJson("g", c.owner ? kPlayer : "other", c.challengerState);
        if (c.challengeeState) {
            // The sides swap with the owner flag, so the player is always on exactly one of them.
            json["challengee"] = c.owner ? "other" : kPlayer;
            json["challengee_state"] = std::string(c.challengeeState);
        }
        // A text starting with a digit is sent as a JSON number, so "0" becomes 0 and the reading
        // of numeric states is covered too. The cast matters because isdigit is undefined for
        // negative char values.
        if (std::isdigit(static_cast<unsigned char>(c.challengerState[0])))
            json["challenger_state"] = std::stoi(c.challengerState);
        if (c.challengeeState && std::isdigit(static_cast<unsigned char>(c.challengeeState[0])))
            json["challengee_state"] = std::stoi(c.challengeeState);
        // Parsed directly and not registered, so each row has a fresh game and no earlier row can
        // influence its status.
        auto game = GameData::ParseFromGameJson(testsupport::Document(json).Root());
        // Set before the handler is attached; otherwise moving to the starting status would be
        // counted as a change.
        game->set_Status(c.before);
        int changes = 0;
        game->OnGameStatusChange += [&changes](std::shared_ptr<GameData>, S, S) { ++changes; };
        GameManager::DefineGameStatus(*game);
        EXPECT_EQ(game->Status(), c.expected);
        // Deriving the status a game already has must raise nothing: OpponentTurn to OpponentTurn
        // gives 0, Undefined to UserTurn gives 1.
        EXPECT_EQ(changes, c.before == c.expected ? 0 : 1);
    }
}

TEST_F(GameManagerTest, FilingANewGameAnnouncesItsStatusThenTheGame) {
    testsupport::LogRecorder log;
    std::vector<std::string> events;
    // Both handlers write into one list, which is what makes the order of the two events visible.
    GameManager::OnGameStatusChange +=
        [&events](std::shared_ptr<GameData> g, GameStatus from, GameStatus to) {
            events.push_back("status " + g->id + " " + EnumName(from) + "->" + EnumName(to));
        };
    GameManager::OnNewGameAdded +=
        [&events](std::shared_ptr<GameData> g) { events.push_back("new " + g->id); };
    auto game = Register(GameJson("g1", kPlayer, "guessing", "other", "pending"));

    EXPECT_EQ(events, (std::vector<std::string>{"status g1 Undefined->UserTurn", "new g1"}));
    EXPECT_EQ(GameManager::FindGame("g1"), game);
    EXPECT_EQ(GameManager::GamesWithStatus(GameStatus::UserTurn),
              (std::vector<std::shared_ptr<GameData>>{game}));
    // The first move out of Undefined raises the event but writes no log line, unlike a later move
    // between lists.
    EXPECT_EQ(log.Count("GameStatusChanged."), 0);
    EXPECT_TRUE(game->IsInitialized);
    // Compares pointers, so the game must share the manager's user object and not hold a copy.
    EXPECT_EQ(game->OpponentUserData, UserManager::GetUser("other"));
    EXPECT_EQ(game->Topic, TopicsManager::GetGeneralTopic("t1"));
}

TEST_F(GameManagerTest, OneInstancePerIdAndTheMergeMovesItBetweenLists) {
    testsupport::LogRecorder log;
    auto first = Register(GameJson("g1", kPlayer, "guessing", "other", "pending"));
    int newGames = 0;
    // Attached after the first registration, so it would count just the second, which has to merge
    // into the existing game.
    GameManager::OnNewGameAdded += [&newGames](std::shared_ptr<GameData>) { ++newGames; };
    auto second = Register(GameJson("g1", kPlayer, "waiting", "other", "challenged"));

    EXPECT_EQ(second, first);
    EXPECT_EQ(newGames, 0);
    // The states went from guessing against pending, the player's turn, to waiting against
    // challenged, the opponent's. The game must leave the old list as it joins the new one, or it
    // would show up in both.
    EXPECT_EQ(first->Status(), GameStatus::OpponentTurn);
    EXPECT_TRUE(GameManager::GamesWithStatus(GameStatus::UserTurn).empty());
    EXPECT_EQ(GameManager::GamesWithStatus(GameStatus::OpponentTurn).size(), 1u);
    // The logged length is that of the target list before the game joins it: 0 here, while the
    // list holds 1 afterwards.
    EXPECT_TRUE(
        log.Contains("GameStatusChanged. Sender id: g1, from: UserTurn, to: OpponentTurn. "
                     "Length of target group: 0"));
}

TEST_F(GameManagerTest, LaterStatusChangesStandFirstInTheirList) {
    auto a = Register(GameJson("a", kPlayer, "waiting", "other", "challenged"));
    auto b = Register(GameJson("b", kPlayer, "waiting", "other", "challenged"));
    // Both games start in OpponentTurn. Game a moves first, then b, and each is put at the front,
    // so the list reads b, a.
    Register(GameJson("a", kPlayer, "guessing", "other", "waiting"));
    Register(GameJson("b", kPlayer, "guessing", "other", "waiting"));
    EXPECT_EQ(GameManager::GamesWithStatus(GameStatus::UserTurn),
              (std::vector<std::shared_ptr<GameData>>{b, a}));
}

TEST_F(GameManagerTest, EndedGamesAreNotFiledOrLeaveTheRegistry) {
    // One counter serves both events, so 0 means that neither was raised.
    int raised = 0;
    GameManager::OnNewGameAdded += [&raised](std::shared_ptr<GameData>) { ++raised; };
    GameManager::OnGameStatusChange +=
        [&raised](std::shared_ptr<GameData>, GameStatus, GameStatus) { ++raised; };
    auto cancelled = Register(GameJson("c", kPlayer, "waiting", "other", "cancelled"));
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(GameManager::FindGame("c"));
    // The caller still gets a fully prepared game back; it is merely absent from the registry and
    // keeps the status Undefined.
    EXPECT_TRUE(cancelled->IsInitialized);
    EXPECT_EQ(cancelled->Status(), GameStatus::Undefined);

    // Combined with another flag, or opponent_forfeited: the game stays.
    Register(GameJson("k", kPlayer, "forfeited, prize_available", "other", "opponent_forfeited"));
    EXPECT_TRUE(GameManager::FindGame("k"));

    auto live = Register(GameJson("f", kPlayer, "guessing", "other", "pending"));
    // Made current so that the removal has everything to undo: the registry entry, the status
    // list, the current game and the stored id.
    GameManager::set_Game(live);
    std::shared_ptr<GameData> canceledEvent;
    GameManager::OnGameCanceled +=
        [&canceledEvent](std::shared_ptr<GameData> g) { canceledEvent = g; };
    // A lone forfeited on the player's side ends the game. The result is the instance already
    // held, so callers keep a valid object after it has left the registry.
    auto removed = Register(GameJson("f", kPlayer, "forfeited", "other", "opponent_forfeited"));
    EXPECT_EQ(removed, live);
    EXPECT_FALSE(GameManager::FindGame("f"));
    EXPECT_TRUE(GameManager::GamesWithStatus(GameStatus::UserTurn).empty());
    EXPECT_FALSE(GameManager::Game());
    EXPECT_EQ(canceledEvent, live);
    EXPECT_FALSE(GameManager::TryGetOngoingGame());
}

TEST_F(GameManagerTest, AMergeRaisesPlayerStateChangeOnlyWhenThePlayersStateChanged) {
    auto game = Register(GameJson("g", kPlayer, "guessing", "other", "pending"));
    std::vector<UserGameState> changes;
    // Attached after the first registration, so the initial state is not recorded.
    game->OnPlayerStateChange += [&changes](UserGameState s) { changes.push_back(s); };

    Json scoreOnly = GameJson("g", kPlayer, "guessing", "other", "pending");
    scoreOnly["challengee_score"] = 40;
    Register(scoreOnly);
    EXPECT_TRUE(changes.empty());
    // The score is kept twice, in the flat field and in the challengee's side, and a merge has to
    // update both.
    EXPECT_EQ(game->challengee_score, 40);
    EXPECT_EQ(game->Challengee->Score, 40);

    Register(GameJson("g", kPlayer, "waiting", "other", "challenged"));
    // The opponent's state also went from pending to challenged, yet the list holds one entry, for
    // the player's own change.
    EXPECT_EQ(changes, (std::vector<UserGameState>{UserGameState::waiting}));
}

TEST_F(GameManagerTest, AMergeKeepsThePenaltyUnlessTheNewCopyHasOne) {
    Json json = GameJson("g", kPlayer, "guessing", "other", "pending");
    json["forfeit_penalty"] = Json::parse(R"([{"type": "coins", "amount": -20}])");
    auto game = Register(json);
    // An empty list counts as no penalty given, so the merge keeps the -20. A list with an entry
    // replaces it, and the value becomes -30.
    json["forfeit_penalty"] = Json::array();
    Register(json);
    ASSERT_TRUE(game->forfeit_penalty);
    EXPECT_EQ(game->forfeit_penalty->Amount(IAPType::coins), -20);
    json["forfeit_penalty"] = Json::parse(R"([{"type": "coins", "amount": -30}])");
    Register(json);
    EXPECT_EQ(game->forfeit_penalty->Amount(IAPType::coins), -30);
}

TEST_F(GameManagerTest, ARandomGameTakesTheChallengeeTheServerMatched) {
    // No challengee is passed, so the record has no second side; the random placeholder stands in
    // as opponent until a match arrives.
    auto game = Register(GameJson("r", kPlayer, "waiting"));
    EXPECT_EQ(game->Status(), GameStatus::PendingMatch);
    EXPECT_EQ(game->OpponentUserData, UserManager::RandomOpponentUserData());

    // Reloads before the match keep it pending, with no second side.
    for (int reload = 0; reload < 2; ++reload)
        Register(GameJson("r", kPlayer, "waiting"));
    EXPECT_EQ(game->Status(), GameStatus::PendingMatch);
    // A reload must not create an empty second side, which would make the game look matched.
    EXPECT_FALSE(game->Challengee.has_value());
    EXPECT_EQ(GameManager::GamesWithStatus(GameStatus::PendingMatch),
              (std::vector<std::shared_ptr<GameData>>{game}));
    EXPECT_TRUE(GameManager::GamesWithStatus(GameStatus::OpponentTurn).empty());

    Register(GameJson("r", kPlayer, "waiting", "matched", "challenged"));
    EXPECT_EQ(game->challengee, "matched");
    // The match has to reach the flat id, the challengee's side, the opponent id and the user data
    // together; any one left behind would still point at the placeholder.
    EXPECT_EQ(game->Challengee->Id, "matched");
    EXPECT_EQ(game->OpponentId(), "matched");
    EXPECT_EQ(game->OpponentUserData, UserManager::GetUser("matched"));
    EXPECT_EQ(game->Status(), GameStatus::OpponentTurn);

    // A later copy never replaces a challengee the game already has.
    Register(GameJson("r", kPlayer, "waiting", "someone-else", "challenged"));
    EXPECT_EQ(game->challengee, "matched");
}

TEST_F(GameManagerTest, TheCurrentGameSetsTheContextAndTheStoredId) {
    auto game = Register(GameJson("g", kPlayer, "guessing", "other", "pending"));
    std::vector<std::string> events;
    GameManager::OnTopicSelected +=
        [&events](std::shared_ptr<TopicData> t) { events.push_back("topic " + t->id); };
    // The event type allows a null user, so the handler guards against it before reading the id.
    GameManager::OnOpponentSelected += [&events](std::shared_ptr<BaseUserData> u) {
        events.push_back("opponent " + (u ? u->id : std::string("none")));
    };
    GameManager::OnGameLoaded +=
        [&events](std::shared_ptr<GameData> g) { events.push_back("loaded " + g->id); };
    GameManager::set_Game(game);
    // The topic and the opponent are announced before the game, so a handler for the loaded game
    // comes after both selections.
    EXPECT_EQ(events, (std::vector<std::string>{"topic t1", "opponent other", "loaded g"}));
    EXPECT_EQ(GameManager::TryGetOngoingGame(), "g");
    EXPECT_EQ(GameManager::Topic()->id, "t1");

    // Emptied so that the next check sees just what clearing the current game raises.
    events.clear();
    GameManager::set_Game(nullptr);
    EXPECT_TRUE(events.empty()) << "clearing the opponent raises no selection";
    EXPECT_FALSE(GameManager::Opponent());
    EXPECT_EQ(GameManager::Topic()->id, "t1") << "the topic stays";
    EXPECT_FALSE(GameManager::TryGetOngoingGame());
}

TEST_F(GameManagerTest, PushGamesMatterUnlessCurrentOrFinished) {
    // Returns the document by value; in the calls below the temporary lives until the check has
    // finished reading its tree.
    auto payload = [](const Json& game) {
        return testsupport::Document(Json{{"type", "fighting"}, {"game", game}});
    };
    // An unknown game still being fought matters. With the player's state at prize_redeemed the
    // same game is finished for the player and is ignored, even though the other side is still
    // fighting.
    EXPECT_TRUE(GameManager::IsPushMessageGameDataActual(
        payload(GameJson("p", kPlayer, "fighting", "other", "fighting")).Root()));
    EXPECT_FALSE(GameManager::IsPushMessageGameDataActual(
        payload(GameJson("p", kPlayer, "prize_redeemed", "other", "fighting")).Root()));
    EXPECT_FALSE(GameManager::FindGame("p")) << "the payload's game is not filed";

    GameManager::set_Game(Register(GameJson("cur", kPlayer, "guessing", "other", "pending")));
    // The states equal those accepted for p above, so being the current game is what makes the
    // payload unimportant.
    EXPECT_FALSE(GameManager::IsPushMessageGameDataActual(
        payload(GameJson("cur", kPlayer, "fighting", "other", "fighting")).Root()));
}

TEST_F(GameManagerTest, AGameThatDoesNotReadIsTheCallersError) {
    // A null score cannot be read as a number, and the exception passes through the registration
    // to the caller. Reading fails before filing, so no half-read game stays behind.
    EXPECT_THROW(Register(Json::parse(R"({"id": "x", "challenger_score": null})")), JsonReadError);
    EXPECT_FALSE(GameManager::FindGame("x"));
}

TEST_F(GameManagerTest, ThePrizeReadsItsSixTexts) {
    // The amounts are quoted in the JSON and stay texts, so they are compared as strings: 1000
    // before plus a reward of 50 arrives as "1050".
    auto prize = JsonRecord::Parse<GameManager::GamePrize>(
        R"({"coins_reward": "50", "coins_after": "1050", "coins_before": "1000",
            "league_points_reward": "20", "league_points_after": "520",
            "league_points_before": "500"})");
    EXPECT_EQ(prize->coins_after, "1050");
    EXPECT_EQ(prize->league_points_before, "500");
}

}  // namespace
