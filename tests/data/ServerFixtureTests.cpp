/*
 * Feeds literal server answers to JsonRecord::Parse and checks the typed pages and records that
 * come back. Each test walks through several kinds of answer, reading items through the parsed
 * page and, where a record has behaviour of its own, calling it afterwards. The fixture listens to
 * the log during the test body, and its TearDown turns a logged deserialization error into a
 * failure. A read must therefore give the right values and also finish without that message.
 */
#include <gtest/gtest.h>

#include "data/BotsPage.h"
#include "data/CategoryScorePage.h"
#include "data/ChallengeData.h"
#include "data/CharacterData.h"
#include "data/ChatConversationPage.h"
#include "data/ConnectionPage.h"
#include "data/GameScorePage.h"
#include "data/JsonRecord.h"
#include "data/MeanestFriendsPage.h"
#include "data/TopicPage.h"
#include "data/TournamentLeaderboardPage.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

// The paged lists and small records as the server sends them, each with a
// member the record does not declare and a null, which change nothing.
class ServerFixtureTest : public testsupport::WorldTest {
protected:
    // As a fixture member the recorder exists before the test body starts and still holds its
    // messages when TearDown counts them.
    testsupport::LogRecorder log;
    // Runs after the test body, so a logged read error fails a test whose own expectations all
    // held.
    void TearDown() override { EXPECT_EQ(log.Count("Error on object deserialization."), 0); }
};

TEST_F(ServerFixtureTest, UserListsAndConnections) {
    auto bots = JsonRecord::Parse<BotsPage>(R"({"page": 1, "pages": 1, "per_page": 20,
        "total_items": 2, "extra": true, "items": [{"id": "b1", "name": "Bot", "character": null},
        {"id": "b2", "number_of_fights": 4}]})");
    // Must stop the test on a wrong size, because the next line indexes the second item.
    ASSERT_EQ(bots->items.size(), 2u);
    EXPECT_EQ(bots->items[1]->number_of_fights, 4);
    // Page 1 of 1 is the last one; the game scores below stand at page 1 of 3 and are not.
    EXPECT_TRUE(bots->IsLastPage());

    auto connections = JsonRecord::Parse<ConnectionPage>(R"({"items": [{"from": "me", "to": "u2",
        "created_at": "2023-01-01T00:00:00Z", "eligible": true, "note": null}]})");
    EXPECT_EQ(connections->items[0]->to, "u2");
    EXPECT_TRUE(connections->items[0]->eligible);

    auto meanest = JsonRecord::Parse<MeanestFriendsPage>(
        R"({"items": [{"world": 12, "user": {"id": "u3", "username": "ann"}}]})");
    EXPECT_EQ(meanest->items[0]->world, 12);
    EXPECT_EQ(meanest->items[0]->user->username, "ann");

    auto tournament = JsonRecord::Parse<TournamentLeaderboardPage>(R"({"player_rank": 2,
        "player_league_points": 300, "items": [{"user_id": "u4", "rank": 1, "league_points": 900,
        "prize": [{"coins": 500}]}]})");
    // The row's "user_id" member lands in the id field.
    EXPECT_EQ(tournament->items[0]->id, "u4");
    // Prize values stay as Json, so the 500 is fetched as Json here and not as an integer, unlike
    // the amounts of a wallet's difference list.
    EXPECT_EQ(std::get<Json>(*tournament->items[0]->prize->Find(IAPType::coins)), Json(500));
}

TEST_F(ServerFixtureTest, TopicsCategoriesAndScores) {
    auto topics = JsonRecord::Parse<TopicPage>(R"({"items": [{"id": "t1", "title": "Space",
        "category_id": "c1", "number_of_questions": null, "completion_percentage": 40,
        "eligible": false, "image_square": "https://cdn/Topic+-+Space/1.jpg"}]})");
    EXPECT_EQ(topics->items[0]->completion_percentage, 40);
    EXPECT_FALSE(topics->items[0]->number_of_questions);
    EXPECT_FALSE(topics->items[0]->eligible);

    auto categories = JsonRecord::Parse<CategoryScorePage>(R"({"score_me": 3, "score_opponent": 5,
        "items": [{"id": "c1", "title": "Science", "updated_at": "2023-02-02"}]})");
    EXPECT_EQ(categories->score_opponent, 5);
    EXPECT_EQ(categories->items[0]->title, "Science");

    auto games = JsonRecord::Parse<GameScorePage>(R"({"page": 1, "pages": 3, "score_me": 1,
        "items": [{"id": "g1", "topic_id": "t1", "challenger_state": "prize_redeemed"}]})");
    EXPECT_EQ(games->score_me, 1);
    EXPECT_FALSE(games->IsLastPage());
    EXPECT_EQ(games->items[0]->challenger_state, UserGameState::prize_redeemed);
    // The second answer carries a page number and no items; merging it moves the page from 1 to 2.
    games->Merge(*JsonRecord::Parse<GameScorePage>(R"({"page": 2})"));
    EXPECT_EQ(games->page, 2);
}

TEST_F(ServerFixtureTest, ChatQuestionsAndCharacters) {
    auto conversations = JsonRecord::Parse<ChatConversationPage>(R"({"items": [{"id": "cv1",
        "from": "u2", "to": "me", "message": "gg", "timestamp": "2024-03-01T08:00:00Z",
        "unread_count": 2}]})");
    EXPECT_EQ(conversations->items[0]->unread_count, 2);
    // Writing the time back gives the same text, to the second and with the Z suffix.
    EXPECT_EQ(conversations->items[0]->timestamp.ToIso8601(), "2024-03-01T08:00:00Z");

    auto challenge = JsonRecord::Parse<ChallengeData>(R"({"questions": [{"id": "q1",
        "question": "2+2?", "time_to_guess_in_seconds": 20, "question_number": 1,
        "number_of_questions": 7, "options": [{"id": "o1", "option": "4"},
        {"id": "o2", "option": "5", "incorrect": true}]}]})");
    const auto& question = *challenge->questions[0];
    EXPECT_EQ(question.number_of_questions, 7);
    EXPECT_EQ(question.options[1]->incorrect, true);
    // Option o1 has no "incorrect" member and tests false, while o2 states true.
    EXPECT_FALSE(question.options[0]->incorrect);

    auto character = JsonRecord::Parse<CharacterData>(R"({"name": "Joe", "slug": "terrible-joe",
        "price_coins": 800, "unlocked": false, "selected": false})");
    bool selected = false;
    // The handler copies the flag it is given, so a true value below shows both that SetSelection
    // raised the event and what it passed.
    character->OnSelect += [&selected](CharacterData*, bool s) { selected = s; };
    character->Unlock();
    character->SetSelection(true);
    EXPECT_TRUE(character->unlocked);
    EXPECT_TRUE(selected);
}

}  // namespace
