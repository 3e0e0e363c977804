/*
 * Plays random matches, delayed bot turns and blocking through the client's ApiManager against a
 * real server run by the test. A test that needs its own waiting times calls UseServer before it
 * signs anyone up, because that call replaces the server and points the client at the new address.
 * Signing up also signs in, so requests act for the account made last until SignInAs changes it.
 * What the server does later, without a request, is seen through PushedTo, which polls the pushes
 * of one user and leaves the match in lastPush.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "localserver/GameServerFixture.h"

namespace {

using Callback = ApiManager::Callback;
using nlohmann::json;

// Two different topics, so a request on one cannot fill a seat that is open on the other.
constexpr const char* kTopic = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";
constexpr const char* kOtherTopic = "c7d9e1f3-5a6b-4c8d-9e0f-1a2b3c4d5e24";

// Random matches, bots that take their time, and blocking, on a server whose
// waits are short.
class MatchingTest : public GameServerFixture {
protected:
    // Swaps in a server with other waiting times on the same data folder, so a second call in one
    // test works as a restart that keeps the world. On that second call the new server is built
    // first, the assignment then destroys the old one, and Start runs after it is gone.
    void UseServer(localserver::ServerSettings settings) {
        server.Stop();
        settings.dataFolder = serverFolder.path();
        timed = std::make_unique<localserver::GameServer>(
            localserver::SeedData::Load(localserver::SeedData::DefaultFolder()), settings);
        // ASSERT_TRUE leaves this helper when the start fails, so the client is not sent to a
        // server that is not running.
        ASSERT_TRUE(timed->Start());
        ApiManager::SetApiUrl(timed->baseUrl());
    }
    // The server the client talks to now: the one from UseServer if there is one, otherwise the
    // fixture's own. Pushes must be asked of this one.
    localserver::GameServer& Server() { return timed ? *timed : server; }

    // Asks as the signed-in account. The answer is either a game of his own or one whose free seat
    // he was given, and the id tells which.
    json StartRandom(const std::string& topicId) {
        return Ok(
            [&](Callback done) { ApiManager::RequestStartGameWithRandomOpponent(topicId, done); });
    }
    json Game(const std::string& id) {
        return Ok([&](Callback done) { ApiManager::RequestGame(id, done); });
    }
    // Waits until the server has pushed a message of this type to the user.
    bool PushedTo(const std::string& userId, const std::string& type) {
        // Stays false when the limit of 60 runs out, so the caller gets a plain failure and
        // lastPush keeps its former value.
        bool seen = false;
        // The server's bots and fallbacks keep real time.
        world.WaitUntil(
            [&] {
                // Looks through the whole batch, but the check on seen keeps the first match in
                // lastPush even if later pushes have the same type.
                for (const auto& push : Server().TakePushes(userId))
                    if (!seen && push["type"] == type) {
                        seen = true;
                        lastPush = push;
                    }
                return seen;
            },
            60);
        return seen;
    }

    // The push PushedTo found.
    json lastPush;
    // Empty until UseServer runs. The test owns this server, and it goes away with the fixture.
    std::unique_ptr<localserver::GameServer> timed;
};

TEST_F(MatchingTest, TwoPlayersAskingForARandomMatchPlayEachOther) {
    // Bob comes however slow the machine is: no bot takes the seat meanwhile.
    UseServer({.randomMatchWaitSeconds = 3600});
    // Ann plays her turn first, so her game is waiting with an empty challengee when the others
    // ask.
    const Account ann = SignUp("ann@quiz.example");
    const std::string gameId = StartRandom(kTopic)["id"];
    const json waiting = PlayTurn(gameId);
    EXPECT_EQ(waiting["challenger_state"], "waiting");
    EXPECT_EQ(waiting["challengee"], "");
    const json overview = Ok([](Callback done) { ApiManager::RequestGamesOverview(done); });
    EXPECT_EQ(overview["pending_match"]["total_items"], 1);

    // Cid wants another topic: a game of his own. Bob takes Ann's seat.
    SignUp("cid@quiz.example");
    // Cid asks while Ann's seat is still open, so an equal id here would mean that topics are
    // mixed up.
    EXPECT_NE(StartRandom(kOtherTopic)["id"], gameId);
    const Account bob = SignUp("bob@quiz.example");
    const json joined = StartRandom(kTopic);
    EXPECT_EQ(joined["id"], gameId);
    EXPECT_EQ(joined["challenger"], ann.id);
    EXPECT_EQ(joined["challengee"], bob.id);
    EXPECT_EQ(joined["challengee_state"], "guessing");
    EXPECT_EQ(joined["challenge_type"], "random-player");
    // Bob signed up last, so this plays his turn in the shared game. Ann's is already done, and
    // his last answer settles both sides.
    const json settled = PlayTurn(gameId);
    EXPECT_EQ(settled["challengee_state"], "fighting");
    EXPECT_EQ(settled["challenger_state"], "fighting");
    // Ann is not signed in at this point. Her push is looked up by user id, so the session does
    // not matter.
    EXPECT_TRUE(PushedTo(ann.id, "fighting"));

    // The seat is taken: the next one asking on the topic waits on his own.
    SignUp("dan@quiz.example");
    EXPECT_NE(StartRandom(kTopic)["id"], gameId);
}

TEST_F(MatchingTest, ARandomGameGivenUpBeforeAnyoneJoinedLeavesItsOwnersListsAndItsSeat) {
    UseServer({.randomMatchWaitSeconds = 3600});
    // The owner leaves at two different moments: after fetching one question, with the turn
    // unfinished, and after the whole turn, when the game is already waiting for an opponent.
    for (const bool turnPlayed : {false, true}) {
        SCOPED_TRACE(turnPlayed ? "given up waiting for a match" : "given up mid-turn");
        // Both rounds share one server, so each needs addresses of its own.
        SignUp(std::string(turnPlayed ? "eve" : "fay") + "@quiz.example");
        const std::string gameId = StartRandom(kTopic)["id"];
        if (turnPlayed)
            PlayTurn(gameId);
        else
            Ok([&](Callback done) { ApiManager::RequestFetchQuestion(gameId, done); });
        Ok([&](Callback done) { ApiManager::RequestForfeitGame(gameId, done); });

        const json overview = Ok([](Callback done) { ApiManager::RequestGamesOverview(done); });
        // History is among the groups: a game given up before it had an opponent does not count as
        // a finished one either.
        for (const char* group :
             {"users_turn", "awaiting_match", "pending_match", "opponents_turn", "history"}) {
            SCOPED_TRACE(group);
            EXPECT_EQ(overview[group]["total_items"], 0);
        }
        // Nobody is seated in a game its owner left.
        SignUp(std::string(turnPlayed ? "gus" : "hal") + "@quiz.example");
        // The newcomer asks on the same topic, so he would get this very id if the seat were still
        // offered.
        EXPECT_NE(StartRandom(kTopic)["id"], gameId);
    }
}

TEST_F(MatchingTest, WhenNobodyComesABotTakesTheSeatAndTheResultIsPushed) {
    // Short enough that the bot steps in during the test, while PushedTo waits far longer than
    // that.
    UseServer({.randomMatchWaitSeconds = 0.2});
    const Account ann = SignUp("ann@quiz.example");
    const std::string gameId = StartRandom(kTopic)["id"];
    PlayTurn(gameId);
    // The push marks the moment when the bot has both taken the seat and played. Reading the game
    // before it could still show an empty seat.
    ASSERT_TRUE(PushedTo(ann.id, "fighting"));
    const json game = Game(gameId);
    EXPECT_EQ(game["challenger_state"], "fighting");
    EXPECT_NE(game["challengee"], "");
    EXPECT_NE(game["challenger_result"], "undefined");
    // The push names the bot by its display name, as it names a player who
    // took the seat.
    const json bots = Ok([](Callback done) { ApiManager::RequestBots(done); });
    // Stays empty if the challengee is not in the bot list, so the check after the loop also
    // proves that a bot took the seat.
    std::string botName;
    for (const json& bot : bots)
        if (bot["user_id"] == game["challengee"])
            botName = bot["name"];
    EXPECT_FALSE(botName.empty());
    EXPECT_EQ(lastPush["opponent_name"], botName);
}

TEST_F(MatchingTest, ABotTakesItsTimeAndItsMoveArrivesAsAPush) {
    UseServer({.botTurnDelaySeconds = 0.2});
    const Account ann = SignUp("ann@quiz.example");
    const json bots = Ok([](Callback done) { ApiManager::RequestBots(done); });
    const std::string gameId = Ok([&](Callback done) {
        ApiManager::RequestStartGame(bots[0]["user_id"], kTopic, done);
    })["id"];
    // The delay has not passed when the turn's last answer comes back, so the player sees himself
    // waiting and the bot still guessing.
    const json waiting = PlayTurn(gameId);
    EXPECT_EQ(waiting["challenger_state"], "waiting");
    EXPECT_EQ(waiting["challengee_state"], "guessing");
    ASSERT_TRUE(PushedTo(ann.id, "fighting"));
    EXPECT_EQ(lastPush["opponent_name"], bots[0]["name"]);
    EXPECT_EQ(Game(gameId)["challengee_state"], "fighting");
    // The first game of a new player does not wait.
    const json introduction = Ok([](Callback done) { ApiManager::RequestIntroductoryGame(done); });
    // The server still has the same delay here, yet the result is in the answer to the turn itself
    // and no push is awaited.
    EXPECT_EQ(PlayTurn(introduction["id"])["challenger_state"], "fighting");
}

TEST_F(MatchingTest, ABotStillDueWhenTheServerStopsPlaysAfterTheRestart) {
    // With an hour's delay the bot cannot move before the server is replaced, so its turn is
    // certain to be pending at the stop.
    UseServer({.botTurnDelaySeconds = 3600});
    const Account ann = SignUp("ann@quiz.example");
    const json bots = Ok([](Callback done) { ApiManager::RequestBots(done); });
    const std::string gameId = Ok([&](Callback done) {
        ApiManager::RequestStartGame(bots[0]["user_id"], kTopic, done);
    })["id"];
    PlayTurn(gameId);
    // The new server finds the game in the shared folder. The push comes within PushedTo's limit,
    // which shows that the bot does not sit out the hour set on the first server.
    UseServer({.botTurnDelaySeconds = 0.1});
    ASSERT_TRUE(PushedTo(ann.id, "fighting"));
    EXPECT_EQ(Game(gameId)["challenger_state"], "fighting");
}

TEST_F(MatchingTest, BlockingDeletesTheConversationAndRefusesNewMessagesBothWays) {
    const Account cid = SignUp("cid@quiz.example");
    const Account ann = SignUp("ann@quiz.example");
    const Account bob = SignUp("bob@quiz.example");
    SignInAs(ann);
    // Ann writes to two people, so that the block can be shown to remove one conversation and
    // leave the other.
    Ok([&](Callback done) { ApiManager::RequestSendChatMessage(bob.id, "hello bob", done); });
    Ok([&](Callback done) { ApiManager::RequestSendChatMessage(cid.id, "hello cid", done); });

    SignInAs(bob);
    Ok([&](Callback done) { ApiManager::RequestBlockUser(ann.id, done); });
    EXPECT_TRUE(
        Ok([&](Callback done) { ApiManager::RequestReadChat(ann.id, done); })["items"].empty());
    // Call is used in place of Ok because a refusal is the expected answer. The one who blocked
    // cannot write either.
    const ServerResponse fromBob =
        Call([&](Callback done) { ApiManager::RequestSendChatMessage(ann.id, "hi again", done); });
    EXPECT_EQ(ErrorCode(fromBob), "blocked");

    SignInAs(ann);
    const ServerResponse fromAnn = Call(
        [&](Callback done) { ApiManager::RequestSendChatMessage(bob.id, "are you there?", done); });
    EXPECT_EQ(ErrorCode(fromAnn), "blocked");
    EXPECT_EQ(Ok([&](Callback done) { ApiManager::RequestReadChat(cid.id, done); })["items"].size(),
              1u);
    // This test never calls UseServer, so the fixture's server holds the pushes. Bob has the one
    // for "hello bob", and the refused message added none.
    EXPECT_TRUE(server.TakePushes(bob.id).size() == 1) << "only the message before the block";
}

}  // namespace
