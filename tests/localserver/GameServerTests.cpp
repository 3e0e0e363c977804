/*
 * Drives whole player journeys, from sign-up to prizes, tournaments and friend games, through the
 * client's own API calls and checks the answers, the wallets and the pushes that come back. Ok is
 * used where a request must succeed and Call where the status or the error code is itself the
 * point. Requests go out as the player set last by SignUp or SignInAs, so the order of sign-ups
 * decides who acts in a two-player test. Some checks go round the client and read the server
 * object directly, for wallets, pushes and the request log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Helper.h"
#include "engine/Texture.h"
#include "localserver/Game.h"
#include "localserver/GameServerFixture.h"
#include "localserver/PictureMaker.h"

namespace {

using Callback = ApiManager::Callback;
using nlohmann::json;
using Result = ServerResponse::ServerResult;

// Adds to the fixture what needs the seed's right answers or the server's push queue. Its seed is
// a second load from the same folder the server loads, so topic, question and option ids agree on
// both sides.
class GameServerTest : public GameServerFixture {
protected:
    // The request carries the signed-in player's token whatever id is passed. The tests call it
    // while that same player is signed in, and use server.WalletOf when they need someone else's
    // wallet.
    json Wallet(const std::string& playerId) {
        return Ok([&](Callback done) { ApiManager::RequestUserCurrencies(playerId, done); });
    }
    // Answers every question of the topic rightly, or every one wrongly.
    Pick Answering(const std::string& topicId, bool right) {
        // The returned picker keeps this pointer and not a copy of the topic, so it must not be
        // used after the test object is gone.
        const localserver::SeedTopic* topic = seed.FindTopic(topicId);
        EXPECT_NE(topic, nullptr);
        return [topic, right](const json& question) {
            // The wrong choice is the option after the right one, wrapping at the end. With four
            // options and answer 3, right gives 3 % 4 = 3 and wrong gives (3 + 1) % 4 = 0, so the
            // index stays in range and never hits the answer by accident.
            for (const localserver::SeedQuestion& asked : topic->questions)
                if (asked.id == question["id"])
                    return localserver::Game::OptionId(
                        asked, (asked.answer + (right ? 0 : 1)) % asked.options.size());
            // This marks the test failed without leaving the lambda, which still has to return a
            // string. PlayTurn then sees HasFailure after the guess and ends the turn instead of
            // going on through the questions.
            ADD_FAILURE() << "no such question in the seed";
            return std::string();
        };
    }
    // The pushes of one type the server sent the player since last asked.
    std::vector<json> PushesOfType(const Account& account, const std::string& type) {
        // TakePushes hands over the player's whole queue, so pushes of other types are dropped
        // here for good. Ask for one type at a time only when the others no longer matter.
        std::vector<json> found;
        for (const auto& push : server.TakePushes(account.id))
            if (push["type"] == type)
                found.push_back(json::parse(push.dump()));
        // An empty result means no push of that type arrived since the queue was last taken, by
        // this helper or by a direct TakePushes.
        return found;
    }

    const localserver::SeedData seed =
        localserver::SeedData::Load(localserver::SeedData::DefaultFolder());
};

TEST_F(GameServerTest, SignUpAndSignInWithTheStoredPassword) {
    // Call is used in place of SignUp because SignUp keeps only the id and the access token, while
    // the status code, the e-mail, the character and the refresh token are checked here.
    const ServerResponse created = Call([](Callback done) {
        ApiManager::RequestEmailRegistration("ann@quiz.example", "secret-1", done);
    });
    EXPECT_EQ(created.ResponseApiData.Code, 201);
    const json account = json::parse(*created.Data);
    EXPECT_EQ(account["user"]["email"], "ann@quiz.example");
    EXPECT_EQ(account["user"]["character"], "classic-professor");
    EXPECT_FALSE(account["access_token"].get<std::string>().empty());
    EXPECT_NE(account["access_token"], account["refresh_token"]);

    struct Case {
        const char* name;
        std::string email;
        std::string password;
        long code;
    };
    // A wrong password and an unknown address both give 401, so the status does not tell which of
    // the two was wrong. The second case shows that the address is matched without regard to case.
    const std::vector<Case> cases = {
        {"the right password", "ann@quiz.example", "secret-1", 200},
        {"the address in other case", "ANN@quiz.example", "secret-1", 200},
        {"a wrong password", "ann@quiz.example", "secret-2", 401},
        {"an unknown address", "bob@quiz.example", "secret-1", 401},
    };
    // The body is read only on a 200, where it must name the account made above and not a new one.
    for (const Case& c : cases) {
        const ServerResponse login =
            Call([&](Callback done) { ApiManager::RequestEmailLogin(c.email, c.password, done); });
        EXPECT_EQ(login.ResponseApiData.Code, c.code) << c.name;
        if (c.code == 200) {
            EXPECT_EQ(json::parse(*login.Data)["user"]["id"], account["user"]["id"]) << c.name;
        }
    }
    // The address is taken, so a second registration conflicts even with a different password.
    const ServerResponse again = Call([](Callback done) {
        ApiManager::RequestEmailRegistration("ann@quiz.example", "other-pw", done);
    });
    EXPECT_EQ(again.ResponseApiData.Code, 409);
}

TEST_F(GameServerTest, UsernamesMadeFromAddressesAreOnesTheClientsSearchTakes) {
    struct Case {
        const char* email;
        const char* username;
    };
    // The order matters, since a clash needs the earlier account. The name keeps the lower-cased
    // letters and digits before the @. "First_Road" becomes firstroad, which is taken, so it gets
    // a 2. A leading digit puts player in front, a short name gets player behind, and nothing left
    // gives player alone. Long names stop at 21 characters, and the clash drops one more letter so
    // that the 2 still fits: averylonglocalpartind, then averylonglocalpartin2.
    const std::vector<Case> cases = {
        {"first.road@quiz.example", "firstroad"},
        {"First_Road@other.example", "firstroad2"},
        {"42@quiz.example", "player42"},
        {"ab@quiz.example", "abplayer"},
        {"a.very.long.local.part.indeed@quiz.example", "averylonglocalpartind"},
        {"a.very.long.local.part.indeed@other.example", "averylonglocalpartin2"},
        {"+++@quiz.example", "player"},
    };
    for (const Case& c : cases) {
        const json account = Ok([&](Callback done) {
            ApiManager::RequestEmailRegistration(c.email, "secret-1", done);
        });
        const std::string username = account["user"]["username"];
        EXPECT_EQ(username, c.username) << c.email;
        EXPECT_TRUE(Helper::IsUserNameAllowed(username)) << username;
        // Each account becomes the signed-in player before the search, so the request carries a
        // token the server has just given out.
        SignInAs({account["user"]["id"], account["access_token"]});
        const json found =
            Ok([&](Callback done) { ApiManager::RequestSearchByUsername(username, done); });
        EXPECT_EQ(found["id"], account["user"]["id"]) << username;
    }

    // A new username is held to the same rule.
    for (const char* refused : {"first.road", "Capital", "9lives", "ab", ""}) {
        // The names fail in turn for a dot, a capital letter, a leading digit, too few characters
        // and no characters. The account changed is the last one made in the loop above.
        const ServerResponse changed = Call([&](Callback done) {
            ApiManager::RequestAccountModification({{"username", refused}}, done);
        });
        EXPECT_EQ(changed.ResponseApiData.Code, 400) << refused;
        EXPECT_EQ(ErrorCode(changed), "invalid_username") << refused;
    }
    // A good name goes through on the same route, so the refusals above come from the names and
    // not from the request itself.
    Ok([](Callback done) { ApiManager::RequestAccountModification({{"username", "newname7"}}, done); });
}

TEST_F(GameServerTest, AStaleTokenIsRefusedAndTheClientHearsOfIt) {
    SignUp("cy@quiz.example");
    int authorizationErrors = 0;
    ApiManager::OnAuthorizationError.Add([&] { ++authorizationErrors; });
    // Replaces the good sign-in with a token the server never issued, while the account from
    // SignUp still exists.
    SignInAs({"someone", "not-a-token"});
    bool answered = false;
    // Sent without Call, because Call waits for the callback and would report a missing answer,
    // and here the callback must stay silent. The wait below is on the authorization event
    // instead.
    ApiManager::RequestDashboard([&](ServerResponse) { answered = true; });
    EXPECT_TRUE(world.WaitUntil([&] { return authorizationErrors == 1; }));
    EXPECT_FALSE(answered);
    // The log shows that the bad token did travel to the server, so the refusal is the server's
    // and not a check made in the client beforehand.
    EXPECT_EQ(server.log().Matching("GET", "/dashboard").back().Header("Authorization"),
              "Bearer not-a-token");
}

TEST_F(GameServerTest, ABotGameFromTopicToPrize) {
    const std::string me = SignUp("dee@quiz.example").id;
    const json categories = Ok([](Callback done) { ApiManager::RequestCategories(done); });
    std::string generalId;
    for (const json& category : categories["items"])
        if (category["title"] == "General")
            generalId = category["id"];
    // The assertion stops the test here, since every later step needs a real category id.
    ASSERT_FALSE(generalId.empty());
    const json topics = Ok([&](Callback done) { ApiManager::RequestTopics(generalId, done); });
    ASSERT_FALSE(topics["items"].empty());
    const json bots = Ok([](Callback done) { ApiManager::RequestBots(done); });
    ASSERT_GE(bots.size(), 3u);
    const std::string topicId = topics["items"][0]["id"];
    const std::string botId = bots[2]["user_id"];

    const json started =
        Ok([&](Callback done) { ApiManager::RequestStartGame(botId, topicId, done); });
    EXPECT_EQ(started["challenger"], me);
    EXPECT_EQ(started["challengee"], botId);
    EXPECT_EQ(started["challenger_state"], "guessing");
    EXPECT_EQ(started["challengee_state"], "pending");
    const std::string gameId = started["id"];

    // The bot plays its turn as soon as the player's ends.
    const json played = PlayTurn(gameId);
    // Both sides reach fighting in the answer to the player's last guess, so the bot's turn is
    // already over by then and the result is settled before the fight is watched.
    EXPECT_EQ(played["challenger_state"], "fighting");
    EXPECT_EQ(played["challengee_state"], "fighting");
    EXPECT_NE(played["challenger_result"], "undefined");
    const json outcomes = Ok([&](Callback done) { ApiManager::RequestGameOutcome(gameId, done); });
    ASSERT_EQ(outcomes.size(), 7u);
    int botScore = 0;
    // The bot's scores must form an unbroken chain from 0: each score before a guess equals the
    // score after the one before it. If the scores after ran 100, 100, 250, the scores before
    // would have to run 0, 100, 100, and the game's final score would have to be 250.
    for (const json& outcome : outcomes) {
        EXPECT_FALSE(outcome["challengee_guess"].get<std::string>().empty());
        EXPECT_EQ(outcome["challengee_score_before_guess"], botScore);
        botScore = outcome["challengee_score_after_guess"];
    }
    EXPECT_EQ(played["challengee_score"], botScore);

    // The score counts a game once its fight is watched, as the client does.
    EXPECT_EQ(Ok([](Callback done) { ApiManager::RequestDashboard(done); })["score"]["games_finished"],
              0);
    // Finishing moves the player's side from fighting to prize_available, the state the prize is
    // then redeemed from.
    const json fought = Ok([&](Callback done) { ApiManager::RequestFinishGame(gameId, done); });
    EXPECT_EQ(fought["challenger_state"], "prize_available");
    // Read after the game is finished and before the prize is redeemed, so the difference measured
    // below is the prize alone.
    const int coinsBefore = Wallet(me)["coins"];
    const json prize = Ok([&](Callback done) { ApiManager::RequestRedeemGamePrize(gameId, done); });
    // The prize carries its numbers as strings, hence the stoi calls, while the wallet carries
    // plain numbers.
    ASSERT_TRUE(prize["coins_reward"].is_string());
    EXPECT_EQ(std::stoi(prize["coins_before"].get<std::string>()), coinsBefore);
    EXPECT_GT(std::stoi(prize["coins_reward"].get<std::string>()), 0);
    const json wallet = Wallet(me);
    EXPECT_EQ(wallet["coins"], coinsBefore + std::stoi(prize["coins_reward"].get<std::string>()));
    EXPECT_EQ(wallet["league_points"], std::stoi(prize["league_points_after"].get<std::string>()));

    // The prize can be taken once: a second redeem conflicts. The score and the overview read
    // afterwards show the game counted once and no longer waiting for the player.
    const ServerResponse twice =
        Call([&](Callback done) { ApiManager::RequestRedeemGamePrize(gameId, done); });
    EXPECT_EQ(twice.ResponseApiData.Code, 409);
    const json dashboard = Ok([](Callback done) { ApiManager::RequestDashboard(done); });
    EXPECT_EQ(dashboard["score"]["games_finished"], 1);
    const json overview = Ok([](Callback done) { ApiManager::RequestGamesOverview(done); });
    EXPECT_EQ(overview["history"]["total_items"], 1);
    EXPECT_EQ(overview["users_turn"]["total_items"], 0);
}

// The home screen counts the missions screen's missions whose reward is not
// claimed yet: a completed one is still to claim, and a claim takes one off,
// just as the client takes one off its own count.
TEST_F(GameServerTest, AMissionIsLeftUntilItsRewardIsClaimed) {
    SignUp("mia@quiz.example");
    const json bots = Ok([](Callback done) { ApiManager::RequestBots(done); });
    const std::string botId = bots[0]["user_id"];
    // Reads the count afresh from the dashboard at each call, so the three checks compare the same
    // field before the games, after them and after the claim.
    auto missionsOnHome = [this] {
        return Ok([](Callback done) { ApiManager::RequestDashboard(done); })["missions"];
    };
    EXPECT_EQ(missionsOnHome(), json({{"missions", 3}, {"redeemed", 0}, {"missions_left", 3}}));

    // Three games complete the warm-up (the daily missions are not counted here).
    for (int game = 0; game < 3; ++game) {
        const json started = Ok([&](Callback done) {
            ApiManager::RequestStartGame(botId, "59bac81d-b1f3-4de5-9c28-21bb8432f2a9", done);
        });
        PlayTurn(started["id"]);
    }
    const json page = Ok([](Callback done) { ApiManager::RequestMissions(1, done); });
    ASSERT_EQ(page["items"][0]["id"], "m-play-3");
    EXPECT_EQ(page["items"][0]["progress_percentage"], 100);
    // The warm-up stands at 100 percent, yet all three missions are still left. Only the claim
    // below moves one over: 3 missions less 1 redeemed leaves 2.
    EXPECT_EQ(missionsOnHome(), json({{"missions", 3}, {"redeemed", 0}, {"missions_left", 3}}));

    Ok([](Callback done) { ApiManager::RequestRedeemMission("m-play-3", done); });
    EXPECT_EQ(missionsOnHome(), json({{"missions", 3}, {"redeemed", 1}, {"missions_left", 2}}));
}

// The day's missions count wins, as the daily challenge shows them; the win
// that completes one pays its reward at once and says so by push, once.
TEST_F(GameServerTest, TheWinThatCompletesADailyMissionPaysItOnceByPush) {
    const Account loser = SignUp("lou@quiz.example");
    const Account winner = SignUp("wyn@quiz.example");
    const std::string topicId = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";
    // One full win: the winner challenges and answers everything rightly, then the loser accepts
    // and answers everything wrongly. The game settles only at the end of the loser's turn. The
    // winner is signed in again last, because the wallet and daily mission requests that follow
    // are made in that player's name.
    auto playAWinAgainstTheLoser = [&] {
        SignInAs(winner);
        const std::string gameId = Ok([&](Callback done) {
            ApiManager::RequestStartGame(loser.id, topicId, done);
        })["id"];
        PlayTurn(gameId, Answering(topicId, true));
        SignInAs(loser);
        Ok([&](Callback done) { ApiManager::RequestAcceptGame(gameId, done); });
        const json settled = PlayTurn(gameId, Answering(topicId, false));
        EXPECT_EQ(settled["challenger_result"], "win");
        SignInAs(winner);
    };
    auto dailyPushes = [this](const Account& account) {
        return PushesOfType(account, "daily_challenge_completed");
    };
    // The winner signed up last and so is the signed-in player here. From this balance the coins
    // run +20 after the first win, +20 after the second and +50 after the third, so the third win
    // pays 30.
    const int coinsBefore = Wallet(winner.id)["coins"];

    playAWinAgainstTheLoser();
    const std::vector<json> first = dailyPushes(winner);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["wins"], 1);
    EXPECT_EQ(first[0]["rewards"], json::parse(R"([{"type": "coins", "amount": 20}])"));
    EXPECT_EQ(Wallet(winner.id)["coins"], coinsBefore + 20) << "paid before any prize is taken";
    EXPECT_TRUE(dailyPushes(loser).empty());
    const json daily = Ok([](Callback done) { ApiManager::RequestDailyMissions(done); });
    // The first win completes the first daily mission and also counts one step towards the second.
    EXPECT_EQ(daily["items"][0]["progress_percentage"], 100);
    EXPECT_EQ(daily["items"][1]["progress_current"], 1);

    playAWinAgainstTheLoser();
    EXPECT_TRUE(dailyPushes(winner).empty()) << "the second win completes nothing new";
    EXPECT_EQ(Wallet(winner.id)["coins"], coinsBefore + 20);
    playAWinAgainstTheLoser();
    const std::vector<json> third = dailyPushes(winner);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0]["wins"], 3);
    EXPECT_EQ(Wallet(winner.id)["coins"], coinsBefore + 50);
}

// When a tournament ends its places are paid and told by push, and the next
// one starts with every entrant's games and points cleared.
TEST_F(GameServerTest, AFinishedTournamentPaysItsPlacesAndTheNextStartsAfresh) {
    const std::string topicId = seed.tournament.topicId;
    // The names first and second are the places expected at the end, not the order of sign-up. The
    // player who comes second signs up and plays first, so rank cannot follow from who entered
    // earlier.
    const Account second = SignUp("sid@quiz.example");
    const json bots = Ok([](Callback done) { ApiManager::RequestBots(done); });
    // Starts a tournament game against the first bot for whoever is signed in and plays it to the
    // end. Whether the answers are right or wrong is what sets the two players' places.
    auto playATournamentGame = [&](bool right) {
        const std::string gameId = Ok([&](Callback done) {
            ApiManager::RequestStartTournamentGame(bots[0]["user_id"], done);
        })["id"];
        PlayTurn(gameId, Answering(topicId, right));
    };
    auto current = [this] { return Ok([](Callback done) { ApiManager::RequestTournament(done); }); };
    playATournamentGame(false);
    const Account first = SignUp("fay@quiz.example");
    playATournamentGame(true);
    playATournamentGame(true);
    EXPECT_EQ(current()["played_games"], 2);
    // These are copies of the wallets, not references, so they keep the amounts from before the
    // payout.
    const localserver::Wallet firstBefore = *server.WalletOf(first.id);
    const localserver::Wallet secondBefore = *server.WalletOf(second.id);
    const std::string endedAt = current()["ends_at"];
    // Called only to empty the player's queue, so that what is taken after the finish was sent by
    // the finish.
    PushesOfType(first, "tournament_rewarded");

    // Ends the tournament at once, with no need to wait until ends_at.
    server.FinishTournament();
    const std::vector<json> firstPaid = PushesOfType(first, "tournament_rewarded");
    const std::vector<json> secondPaid = PushesOfType(second, "tournament_rewarded");
    ASSERT_EQ(firstPaid.size(), 1u);
    ASSERT_EQ(secondPaid.size(), 1u);
    EXPECT_EQ(firstPaid[0]["rank"], 1);
    EXPECT_EQ(secondPaid[0]["rank"], 2);
    EXPECT_EQ(firstPaid[0]["topic"]["id"], topicId);
    const localserver::Prize& prize = seed.tournament.prizes[0];
    // The first place is paid in coins and in league points, listed in that order, with the
    // amounts taken from the seed so that the test follows the shipped prize table.
    EXPECT_EQ(firstPaid[0]["rewards"],
              json::array({{{"type", "coins"}, {"amount", prize.coins}},
                           {{"type", "league_points"}, {"amount", prize.leaguePoints}}}));
    EXPECT_EQ(server.WalletOf(first.id)->coins, firstBefore.coins + prize.coins);
    EXPECT_EQ(server.WalletOf(first.id)->leaguePoints,
              firstBefore.leaguePoints + prize.leaguePoints);
    EXPECT_EQ(server.WalletOf(second.id)->coins,
              secondBefore.coins + seed.tournament.prizes[1].coins);

    const json next = current();
    EXPECT_EQ(next["played_games"], 0);
    // The two times are compared as text, which puts the later one higher as long as both are
    // written in the same sortable form.
    EXPECT_GT(next["ends_at"].get<std::string>(), endedAt);
    const json board = Ok([&](Callback done) {
        ApiManager::RequestTournamentLeaderboard(next["id"], 1, done);
    });
    // A new tournament lists nobody until someone plays, and rank 0 stands for no place on the
    // board. The game below then shows that the new tournament takes entries.
    EXPECT_TRUE(board["items"].empty());
    EXPECT_EQ(board["player_rank"], 0);
    playATournamentGame(true);
    EXPECT_EQ(current()["played_games"], 1);
}

TEST_F(GameServerTest, PowerUpsOncePerQuestionAndAMissedQuestion) {
    const std::string me = SignUp("eve@quiz.example").id;
    const json game = Ok([](Callback done) { ApiManager::RequestIntroductoryGame(done); });
    EXPECT_EQ(game["challenge_type"], "introduction");
    const std::string gameId = game["id"];
    const json first = Ok([&](Callback done) { ApiManager::RequestFetchQuestion(gameId, done); });

    const json halved = Ok([&](Callback done) {
        ApiManager::RequestUsePowerUp(gameId, first["id"], "fifty_fifty", done);
    });
    // Only the options taken away carry the incorrect mark, so a missing one counts as false. Two
    // of the four options go.
    int removed = 0;
    for (const json& option : halved["options"])
        removed += option.value("incorrect", false) ? 1 : 0;
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(halved["fifty_fifties_remaining"], first["fifty_fifties_remaining"].get<int>() - 1);
    const ServerResponse again = Call([&](Callback done) {
        ApiManager::RequestUsePowerUp(gameId, first["id"], "fifty_fifty", done);
    });
    EXPECT_EQ(again.ResponseApiData.Code, 409);
    // The limit is per kind of power-up: a time extension still works on the question whose
    // fifty-fifty is used up.
    const json extended = Ok([&](Callback done) {
        ApiManager::RequestUsePowerUp(gameId, first["id"], "time_extension", done);
    });
    EXPECT_GT(extended["extra_time"].get<int>(), 0);
    // The wallet is down by exactly one, so the refused second try cost nothing.
    EXPECT_EQ(Wallet(me)["fifty_fifties"], first["fifty_fifties_remaining"].get<int>() - 1);

    // Fetching again without a guess counts the open question as missed.
    const json second = Ok([&](Callback done) { ApiManager::RequestFetchQuestion(gameId, done); });
    EXPECT_EQ(second["question_number"], 2);
    // The first question was closed as missed by the second fetch, so a guess for it now is
    // refused as already made.
    const ServerResponse late = Call([&](Callback done) {
        ApiManager::RequestGuessQuestion(gameId, first["id"], 1000, first["options"][0]["id"],
                                         done);
    });
    EXPECT_EQ(ErrorCode(late), "already_guessed");
    // The introduction counts as played from its start: it is refused here although the first one
    // is still open at its second question.
    const ServerResponse introAgain =
        Call([](Callback done) { ApiManager::RequestIntroductoryGame(done); });
    EXPECT_EQ(ErrorCode(introAgain), "introduction_played");
}

TEST_F(GameServerTest, AFriendGameTakesBothTurns) {
    // The challenged player signs up first, so that the challenger is the one signed in when the
    // game starts.
    const Account bobAccount = SignUp("bob@quiz.example");
    const std::string bob = bobAccount.id;
    const std::string ann = SignUp("ann@quiz.example").id;
    const std::string topicId = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";
    const std::string gameId =
        Ok([&](Callback done) { ApiManager::RequestStartGame(bob, topicId, done); })["id"];
    const json waiting = PlayTurn(gameId);
    EXPECT_EQ(waiting["challenger_state"], "waiting");
    EXPECT_EQ(waiting["challengee_state"], "challenged");
    EXPECT_TRUE(waiting["challenger_can_nudge"].get<bool>());
    const auto challenged = server.TakePushes(bob);
    ASSERT_EQ(challenged.size(), 1u);
    EXPECT_EQ(challenged[0]["type"], "challenged");
    EXPECT_EQ(challenged[0]["game"]["id"], gameId);

    SignInAs(bobAccount);
    const json overview = Ok([](Callback done) { ApiManager::RequestGamesOverview(done); });
    EXPECT_EQ(overview["users_turn"]["total_items"], 1);
    EXPECT_EQ(
        Ok([&](Callback done) { ApiManager::RequestAcceptGame(gameId, done); })["challengee_state"],
        "guessing");
    // Accepting is valid only from the challenged state, and the first accept has already moved
    // the game on to guessing.
    const ServerResponse acceptAgain =
        Call([&](Callback done) { ApiManager::RequestAcceptGame(gameId, done); });
    EXPECT_EQ(ErrorCode(acceptAgain), "invalid_state");
    const json settled = PlayTurn(gameId);
    EXPECT_EQ(settled["challenger_state"], "fighting");
    EXPECT_EQ(settled["challengee_state"], "fighting");
    // Same answers on the same questions: the time decides, here a tie.
    EXPECT_EQ(settled["challenger_result"], "tie");
    EXPECT_EQ(server.TakePushes(ann).back()["type"], "fighting");
    // Playing the game is enough to connect the two: neither of them asked for a connection.
    const json connections = Ok([](Callback done) { ApiManager::RequestConnections(done); });
    ASSERT_EQ(connections["items"].size(), 1u);
    EXPECT_EQ(connections["items"][0]["to"], ann);
}

TEST_F(GameServerTest, GivingUpCostsLeaguePointsOnlyWhoTookUpAFriendsChallenge) {
    const Account bob = SignUp("bob@quiz.example");
    const Account ann = SignUp("ann@quiz.example");
    const std::string topicId = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";
    // Read from the server itself, so either player's points can be had whoever is signed in.
    const auto leaguePoints = [&](const Account& who) { return server.WalletOf(who.id)->leaguePoints; };
    // A first game, played out and watched by both, gives each league points.
    const std::string first =
        Ok([&](Callback done) { ApiManager::RequestStartGame(bob.id, topicId, done); })["id"];
    PlayTurn(first);
    SignInAs(bob);
    Ok([&](Callback done) { ApiManager::RequestAcceptGame(first, done); });
    PlayTurn(first);
    for (const Account& who : {bob, ann}) {
        SignInAs(who);
        Ok([&](Callback done) { ApiManager::RequestFinishGame(first, done); });
        Ok([&](Callback done) { ApiManager::RequestRedeemGamePrize(first, done); });
    }
    // Both need points above zero, or a loss held at zero would look the same as no loss.
    ASSERT_GT(leaguePoints(ann), 0);
    ASSERT_GT(leaguePoints(bob), 0);

    const struct {
        const char* road;
        bool ownerGivesUp;
    } roads[] = {{"the one who made the game gives up mid-turn", true},
                 {"the one who took up the challenge gives up", false}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        SignInAs(ann);
        const std::string gameId =
            Ok([&](Callback done) { ApiManager::RequestStartGame(bob.id, topicId, done); })["id"];
        const Account& quitter = road.ownerGivesUp ? ann : bob;
        if (road.ownerGivesUp) {
            // Fetching a question without guessing puts the owner in the middle of the turn.
            Ok([&](Callback done) { ApiManager::RequestFetchQuestion(gameId, done); });
        } else {
            PlayTurn(gameId);
            SignInAs(bob);
            Ok([&](Callback done) { ApiManager::RequestAcceptGame(gameId, done); });
        }
        // Taken after the game is set up and just before giving up, so nothing but the forfeit
        // lies between the two readings.
        const int before = leaguePoints(quitter);
        const json given = Ok([&](Callback done) { ApiManager::RequestForfeitGame(gameId, done); });
        EXPECT_EQ(given[road.ownerGivesUp ? "challenger_state" : "challengee_state"], "forfeited");
        // The owner loses nothing. The one who took up the challenge loses 500 points but never
        // drops below zero: 800 becomes 300, and 300 becomes 0.
        EXPECT_EQ(leaguePoints(quitter), road.ownerGivesUp ? before : std::max(0, before - 500));
    }
}

TEST_F(GameServerTest, TopicPicturesComeDownAndAvatarsGoUp) {
    const std::string me = SignUp("gil@quiz.example").id;
    const json topic = Ok([](Callback done) {
        ApiManager::RequestTopic("59bac81d-b1f3-4de5-9c28-21bb8432f2a9", done);
    });
    // DownloadTexture answers with an InternalResponse, which Call cannot take, so the answers are
    // gathered here and the waits go by their number. The list must outlive both downloads.
    std::vector<InternalResponse> downloads;
    const auto keep = [&](InternalResponse response) { downloads.push_back(std::move(response)); };
    ApiManager::DownloadTexture(topic["image_square"], keep);
    ASSERT_TRUE(world.WaitUntil([&] { return downloads.size() == 1; }));
    ASSERT_EQ(downloads[0].Result, InternalResponse::InternalResult::Completed);
    EXPECT_EQ(std::any_cast<engine::TexturePtr>(downloads[0].Data)->width(), 128);

    // The avatar is 5 pixels wide against the topic picture's 128, so the width at the end shows
    // that the uploaded picture came back and not some other one.
    const std::string avatar = localserver::PictureMaker::SolidPng(5, 3, 200, 10, 10);
    const ServerResponse uploaded = Call([&](Callback done) {
        ApiManager::UploadImage(std::vector<std::uint8_t>(avatar.begin(), avatar.end()), done);
    });
    ASSERT_EQ(uploaded.Result, ServerResponse::ServerResult::Completed) << uploaded.ToString();
    const json user = Ok([&](Callback done) { ApiManager::RequestUserData(me, done); });
    // The upload's Data is compared as it stands, without parsing: it is the picture's plain
    // address, the same text the profile then holds.
    EXPECT_EQ(user["profile_picture"], *uploaded.Data);
    ApiManager::DownloadTexture(user["profile_picture"], keep);
    ASSERT_TRUE(world.WaitUntil([&] { return downloads.size() == 2; }));
    ASSERT_EQ(downloads[1].Result, InternalResponse::InternalResult::Completed);
    EXPECT_EQ(std::any_cast<engine::TexturePtr>(downloads[1].Data)->width(), 5);
}

TEST_F(GameServerTest, ScriptedAnswersStandInFrontOfTheGameRoutes) {
    SignUp("fay@quiz.example");
    // A route for any verb on the same path is a route of its own, added last.
    server.router().Add("*", "/dashboard", [](const localserver::ReceivedRequest&) {
        return localserver::ServerAnswer::Json(503, R"({"error": "maintenance", "message": "x"})");
    });
    const ServerResponse down = Call([](Callback done) { ApiManager::RequestDashboard(done); });
    EXPECT_EQ(down.ResponseApiData.Code, 503);
    // One call reached the server five times: the client repeats a request answered with 503 and
    // passes the answer on only after the last try.
    EXPECT_EQ(server.log().CountOf("GET", "/dashboard"), 5u);

    // Removing takes the same verb and path as adding. The game's own dashboard route was left in
    // place and answers again.
    server.router().Remove("*", "/dashboard");
    const json dashboard = Ok([](Callback done) { ApiManager::RequestDashboard(done); });
    EXPECT_EQ(dashboard["score"]["games_finished"], 0);
}

TEST_F(GameServerTest, TheHistoryWithAnOpponentListsItsDecidedGamesByCategory) {
    const std::string me = SignUp("gus@quiz.example").id;
    const std::string bot = "b0710002-0000-4000-8000-000000000002";
    const std::string otherBot = "b0710003-0000-4000-8000-000000000003";
    const std::string general = "1b6f3c2e-8a4d-4f5b-9c7e-0d1a2b3c4d01";
    const std::string science = "2c7a4d3f-9b5e-4a6c-8d8f-1e2b3c4d5e02";
    // Returns the whole game, so callers take the id themselves. The last game below is started
    // and left unplayed on purpose.
    auto start = [&](const std::string& opponent, const char* topic) {
        return Ok([&](Callback done) { ApiManager::RequestStartGame(opponent, topic, done); });
    };
    // Decided: two in General, one in Science; neither the open game nor
    // the game with another bot belongs to this history.
    std::vector<json> decided;
    for (const char* topic : {"59bac81d-b1f3-4de5-9c28-21bb8432f2a9",
                              "6f1c2a9e-3d4b-4c8a-9e21-7b5d0c4a1f02",
                              "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13"})
        decided.push_back(PlayTurn(start(bot, topic)["id"]));
    PlayTurn(start(otherBot, "e2f4a6b8-0c1d-4e3f-8a5b-6c7d8e9f0a35")["id"]);
    start(bot, "e2f4a6b8-0c1d-4e3f-8a5b-6c7d8e9f0a35");
    // Counts the wins from the settled games, since the bot's play decides who won. The range
    // excludes its end: 0 to 3 covers all the decided games, 0 to 2 the two in General. A game
    // whose winner is neither player counts for neither.
    auto wins = [&](std::size_t from, std::size_t to, const std::string& who) {
        int count = 0;
        for (std::size_t i = from; i < to; ++i)
            count += decided[i]["winner"] == who ? 1 : 0;
        return count;
    };

    const json categories = Ok([&](Callback done) {
        ApiManager::RequestPlayedCategoriesWithOpponent(bot, done);
    });
    ASSERT_EQ(categories["items"].size(), 2u);
    EXPECT_EQ(categories["items"][0]["id"], general);
    EXPECT_EQ(categories["items"][1]["id"], science);
    EXPECT_EQ(categories["score_me"], wins(0, 3, me));
    EXPECT_EQ(categories["score_opponent"], wins(0, 3, bot));

    const json generalGames = Ok([&](Callback done) {
        ApiManager::RequestFinishedGamesWithOpponentByCategory(bot, general, done);
    });
    // The latest first.
    ASSERT_EQ(generalGames["items"].size(), 2u);
    EXPECT_EQ(generalGames["items"][0]["id"], decided[1]["id"]);
    EXPECT_EQ(generalGames["items"][1]["id"], decided[0]["id"]);
    EXPECT_EQ(generalGames["items"][0]["challenger_score"], decided[1]["challenger_score"]);
    EXPECT_EQ(generalGames["score_me"], wins(0, 2, me));
    EXPECT_EQ(generalGames["score_opponent"], wins(0, 2, bot));
    const json scienceGames = Ok([&](Callback done) {
        ApiManager::RequestFinishedGamesWithOpponentByCategory(bot, science, done);
    });
    ASSERT_EQ(scienceGames["items"].size(), 1u);
    EXPECT_EQ(scienceGames["items"][0]["id"], decided[2]["id"]);
    // An unknown category is no error: the request succeeds with an empty list.
    const json unknown = Ok([&](Callback done) {
        ApiManager::RequestFinishedGamesWithOpponentByCategory(bot, "no-such-category", done);
    });
    EXPECT_TRUE(unknown["items"].empty());
}

TEST_F(GameServerTest, MeanestFriendsAreWhoBeatTheUserMostEachWithTheirWorldRank) {
    const Account cy = SignUp("cy@quiz.example");
    const Account di = SignUp("di@quiz.example");
    const std::string me = SignUp("me@quiz.example").id;
    // Cy beats me twice and Di once: I give those games up.
    for (const std::string& winner : {cy.id, cy.id, di.id}) {
        // The user signed up last and so makes each game, then forfeits it, which hands the win to
        // the opponent without a question played.
        const std::string gameId = Ok([&](Callback done) {
            ApiManager::RequestStartGame(winner, "6f1c2a9e-3d4b-4c8a-9e21-7b5d0c4a1f02", done);
        })["id"];
        Ok([&](Callback done) { ApiManager::RequestForfeitGame(gameId, done); });
    }
    const json board = Ok([](Callback done) { ApiManager::RequestGlobalLeaderboard("", done); });
    // Gives 0 for a player who is not on the board.
    const auto worldRank = [&](const std::string& id) {
        for (const json& row : board["items"])
            if (row["user_id"] == id)
                return row["rank"].get<int>();
        return 0;
    };
    const json meanest = Ok([&](Callback done) { ApiManager::RequestMeanestFriends(me, done); });
    ASSERT_EQ(meanest["items"].size(), 2u);
    EXPECT_EQ(meanest["items"][0]["user"]["id"], cy.id);
    EXPECT_EQ(meanest["items"][1]["user"]["id"], di.id);
    EXPECT_EQ(meanest["items"][0]["world"], worldRank(cy.id));
    EXPECT_EQ(meanest["items"][1]["world"], worldRank(di.id));
    // Without this check the comparison above could pass with 0 on both sides, for a player
    // missing from the board.
    EXPECT_GT(worldRank(cy.id), 0);
}

}  // namespace
