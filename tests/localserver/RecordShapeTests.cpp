/*
 * Asks a live server for its answers and feeds each one to the record class the client reads it
 * with. The test first plays a game and sends a message so that the lists have entries, since an
 * empty list would leave the records of its items unread. A table then pairs each request with its
 * reader, and one loop sends, checks and parses. A reader reports a mismatch by throwing, and the
 * loop turns that into a failure with the case's name and the text received.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/BaseUserData.h"
#include "data/BotData.h"
#include "data/CategoryPage.h"
#include "data/CategoryScorePage.h"
#include "data/CharacterData.h"
#include "data/ChatConversationPage.h"
#include "data/ChatData.h"
#include "data/ChatPage.h"
#include "data/ConnectionPage.h"
#include "data/CurrenciesData.h"
#include "data/DashboardData.h"
#include "data/FullShopData.h"
#include "data/GameData.h"
#include "data/GamePage.h"
#include "data/GameScorePage.h"
#include "data/JsonRecord.h"
#include "data/LeaderboardPage.h"
#include "data/MeanestFriendsPage.h"
#include "data/MissionsPage.h"
#include "data/OverviewData.h"
#include "data/QuestionData.h"
#include "data/QuestionOutcome.h"
#include "data/ScoreData.h"
#include "data/TopicData.h"
#include "data/TopicPage.h"
#include "data/TournamentData.h"
#include "data/TournamentLeaderboardPage.h"
#include "data/UserFullData.h"
#include "data/UserStatsPage.h"
#include "localserver/GameServerFixture.h"

namespace {

using Callback = ApiManager::Callback;
using nlohmann::json;

// The parsed record is dropped, because what counts is whether Parse throws. Having the same
// signature for each record type lets the table hold ReadRecord<T> directly as its reader.
template <typename T>
void ReadRecord(const std::string& text) {
    JsonRecord::Parse<T>(text, JsonReadMode::Strict);
}
// The counterpart for answers whose outermost value is an array, such as the list of bots, where
// there is no enclosing page object.
template <typename T>
void ReadArray(const std::string& text) {
    JsonRecord::ParseArray<T>(text, JsonReadMode::Strict);
}

// Every answer the server gives is read strictly by the client's own record
// (nulls and failing members are errors), after a finished game against a
// friend, a chat message and a game against a bot have filled the lists.
TEST_F(GameServerFixture, EveryAnswerReadsAsTheClientsRecord) {
    // The friend signs up first so that the session ends up with the second account, which plays
    // and sends all the requests below.
    const Account friendAccount = SignUp("gus@quiz.example");
    // No password is given here, so the sign-in case in the table depends on SignUp's default
    // being the one it sends.
    const Account me = SignUp("hal@quiz.example");
    const std::string topicId = "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";
    const std::string botId = "b0710002-0000-4000-8000-000000000002";
    const json game =
        Ok([&](Callback done) { ApiManager::RequestStartGame(botId, topicId, done); });
    // Kept for the cases that read this game again once it is played: the game itself and its
    // outcomes.
    const std::string gameId = game["id"];
    // A guess needs the question's id and one of its option ids, so each round fetches before it
    // answers.
    for (int i = 0; i < 7; ++i) {
        const json question =
            Ok([&](Callback done) { ApiManager::RequestFetchQuestion(gameId, done); });
        Ok([&](Callback done) {
            // The second option is taken whether it is right or wrong. The score does not matter,
            // since the cases below check the shape of the answers and not their values.
            ApiManager::RequestGuessQuestion(gameId, question["id"], 1200,
                                             question["options"][1]["id"], done);
        });
    }
    // Gives both the conversation list and the chat with the friend an entry to parse.
    Ok([&](Callback done) { ApiManager::RequestSendChatMessage(friendAccount.id, "hi!", done); });
    // Taken from the game's own topic, so the history requests for this category find the game
    // just played.
    const std::string categoryId = game["topic"]["category_id"];
    // The leaderboard case needs an existing tournament, so its id is asked of the server and not
    // written down here.
    const std::string tournamentId =
        Ok([](Callback done) { ApiManager::RequestTournament(done); })["id"];

    // One request with its reader. The name appears in the failure messages, as the loop gives no
    // other hint of which answer was at fault.
    struct Case {
        const char* name;
        // Starts the request with the callback it is handed. Call supplies that callback and
        // returns the finished answer.
        std::function<void(Callback)> send;
        // Returns normally when the text fits the record and throws when it does not.
        std::function<void(const std::string&)> read;
    };
    // The lambdas hold the ids above by reference, so the table must not outlive this test body. A
    // new endpoint needs one more row here, and if its answer is a list, also a step above that
    // puts something in it.
    const std::vector<Case> cases = {
        {"sign-in",
         [](Callback done) { ApiManager::RequestEmailLogin("hal@quiz.example", "secret-1", done); },
         ReadRecord<UserFullData>},
        {"user", [&](Callback done) { ApiManager::RequestUserData(friendAccount.id, done); },
         ReadRecord<BaseUserData>},
        {"bot as user", [&](Callback done) { ApiManager::RequestUserData(botId, done); },
         ReadRecord<BaseUserData>},
        {"score", [](Callback done) { ApiManager::RequestPlayerScore(done); },
         ReadRecord<ScoreData>},
        {"wallet", [&](Callback done) { ApiManager::RequestUserCurrencies(me.id, done); },
         ReadRecord<CurrenciesData>},
        {"bots", [](Callback done) { ApiManager::RequestBots(done); }, ReadArray<BotData>},
        {"connections", [](Callback done) { ApiManager::RequestConnections(done); },
         ReadRecord<ConnectionPage>},
        {"categories", [](Callback done) { ApiManager::RequestCategories(done); },
         ReadRecord<CategoryPage>},
        {"topics", [&](Callback done) { ApiManager::RequestTopics(categoryId, done); },
         ReadRecord<TopicPage>},
        {"topics against an opponent",
         [&](Callback done) {
             // The bot is the opponent here. The answer is read with the same record as the plain
             // topic list, so the two must keep the same shape.
             ApiManager::RequestEligibleTopicsInCategory(botId, categoryId, done);
         },
         ReadRecord<TopicPage>},
        {"topic", [&](Callback done) { ApiManager::RequestTopic(topicId, done); },
         ReadRecord<TopicData>},
        {"characters", [](Callback done) { ApiManager::RequestCharacters(done); },
         ReadArray<CharacterData>},
        {"game", [&](Callback done) { ApiManager::RequestGame(gameId, done); },
         [](const std::string& text) { GameData::ParseFromGameJson(JsonText::Parse(text).Root()); }},
        {"overview", [](Callback done) { ApiManager::RequestGamesOverview(done); },
         ReadRecord<OverviewData>},
        {"games page",
         [](Callback done) { ApiManager::RequestGamesByQuery("status=users_turn", 1, done); },
         ReadRecord<GamePage>},
        {"outcomes", [&](Callback done) { ApiManager::RequestGameOutcome(gameId, done); },
         ReadArray<QuestionOutcome>},
        {"history categories",
         [&](Callback done) { ApiManager::RequestPlayedCategoriesWithOpponent(botId, done); },
         ReadRecord<CategoryScorePage>},
        {"history games",
         [&](Callback done) {
             // Uses the bot and the category of the game played above. With another pair the page
             // could come back empty and its items would go unchecked.
             ApiManager::RequestFinishedGamesWithOpponentByCategory(botId, categoryId, done);
         },
         ReadRecord<GameScorePage>},
        {"store", [](Callback done) { ApiManager::RequestShopItems(done); },
         ReadRecord<FullShopData>},
        {"missions", [](Callback done) { ApiManager::RequestMissions(1, done); },
         ReadRecord<MissionsPage>},
        {"daily missions", [](Callback done) { ApiManager::RequestDailyMissions(done); },
         ReadRecord<MissionsPage>},
        {"dashboard", [](Callback done) { ApiManager::RequestDashboard(done); },
         ReadRecord<DashboardData>},
        {"conversations", [](Callback done) { ApiManager::RequestGetConversations(done); },
         ReadRecord<ChatConversationPage>},
        {"chat", [&](Callback done) { ApiManager::RequestReadChat(friendAccount.id, done); },
         ReadRecord<ChatPage>},
        {"statistics", [&](Callback done) { ApiManager::RequestUserStats(me.id, 1, done); },
         ReadRecord<UserStatsPage>},
        {"meanest friends", [&](Callback done) { ApiManager::RequestMeanestFriends(me.id, done); },
         ReadRecord<MeanestFriendsPage>},
        {"leaderboard", [](Callback done) { ApiManager::RequestGlobalLeaderboard("", done); },
         ReadRecord<LeaderboardPage>},
        {"topic leaderboard",
         [&](Callback done) { ApiManager::RequestNetworkLeaderboard(topicId, done); },
         ReadRecord<LeaderboardPage>},
        {"tournament", [](Callback done) { ApiManager::RequestTournament(done); },
         ReadRecord<TournamentData>},
        {"tournament leaderboard",
         [&](Callback done) { ApiManager::RequestTournamentLeaderboard(tournamentId, 1, done); },
         ReadRecord<TournamentLeaderboardPage>},
    };
    for (const Case& c : cases) {
        // Call hands back failed answers too, so the check below can name the case.
        const ServerResponse answer = Call(c.send);
        // A request that does not complete ends the whole test here, unlike a parsing fault, which
        // is noted before the loop goes on.
        ASSERT_EQ(answer.Result, ServerResponse::ServerResult::Completed) << c.name;
        // Catching inside the loop lets one run list every record that does not fit, not just the
        // first.
        try {
            // An answer without a body is read as empty text, so the reader judges it like any
            // other answer.
            c.read(answer.Data.value_or(""));
        } catch (const std::exception& fault) {
            ADD_FAILURE() << c.name << ": " << fault.what() << "\n" << answer.Data.value_or("");
        }
    }
}

}  // namespace
