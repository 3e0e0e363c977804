/*
 * Reads page and message records from JSON and checks the behaviour they add to plain data:
 * merging, disposal, status, events and shared picture handles. Parsing does more than fill
 * members here, since it also tells overview groups their status, registers mission pictures and
 * files the tournament's topic with TopicsManager. Disposing a page empties its lists, and for
 * missions it also takes their ids out of the picture registry. Listeners are attached after the
 * read and before the call that should raise them.
 */
#include <gtest/gtest.h>

#include "core/TextureManager.h"
#include "data/ChatConversationData.h"
#include "data/DashboardData.h"
#include "data/GamePage.h"
#include "data/ImageDataManager.h"
#include "data/JsonRecord.h"
#include "data/LeaderboardPage.h"
#include "data/MessageData.h"
#include "data/MissionsPage.h"
#include "data/OverviewData.h"
#include "data/UserStatsPage.h"
#include "game/TopicsManager.h"
#include "support/TestWorld.h"

namespace {

class PageRecordsTest : public testsupport::WorldTest {};

TEST_F(PageRecordsTest, LastPage) {
    struct Case {
        int page, pages;
        bool last;
    };
    // A page is the last when its number has reached the number of pages. The rows with zero pages
    // matter for an empty list: it must count as finished, or a caller would go on asking for
    // more.
    const Case cases[] = {{3, 3, true}, {1, 3, false}, {1, 1, true}, {1, 0, true}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " of " + std::to_string(c.pages));
        LeaderboardPage page;
        page.page = c.page;
        page.pages = c.pages;
        EXPECT_EQ(page.IsLastPage(), c.last);
    }
}

TEST_F(PageRecordsTest, MergingANextPage) {
    auto first = JsonRecord::Parse<LeaderboardPage>(
        R"({"page": 1, "pages": 2, "per_page": 2, "total_items": 3, "player_rank": 8,
            "items": [{"user_id": "a", "rank": 1}, {"user_id": "b", "rank": 2}]})");
    auto second = JsonRecord::Parse<LeaderboardPage>(
        R"({"page": 2, "pages": 2, "items": [{"user_id": "c", "rank": 3}]})");
    // Merging appends the new items and takes over the page number, so 2 items and 1 item make 3.
    // The second page gives no player_rank, and the 8 from the first page remains.
    first->Merge(*second);
    EXPECT_EQ(first->page, 2);
    ASSERT_EQ(first->items.size(), 3u);
    EXPECT_EQ(first->items[2]->id, "c");
    EXPECT_EQ(first->player_rank, 8);

    auto games = JsonRecord::Parse<GamePage>(R"({"page": 1, "items": [{"id": "g1"}]})");
    // A games page moves its number forward but does not take the new items, so code that relies
    // on items growing with Merge works for the leaderboard and not here.
    games->Merge(*JsonRecord::Parse<GamePage>(R"({"page": 2, "items": [{"id": "g2"}]})"));
    EXPECT_EQ(games->page, 2);
    ASSERT_EQ(games->items.size(), 1u) << "the games list keeps further items itself";
    games->Dispose();
    EXPECT_TRUE(games->items.empty());
}

TEST_F(PageRecordsTest, OverviewGroupsKnowTheirStatus) {
    auto overview = JsonRecord::Parse<OverviewData>(R"({
        "users_turn": {"total_items": 1, "query": "status=users_turn", "items": [{"id": "g1"}]},
        "awaiting_match": {"total_items": 0, "items": []},
        "pending_match": {"items": []}, "opponents_turn": {"items": []},
        "history": {"items": [{"id": "g2"}]}})");
    // No group carries a status in the text. It follows from the key the group was read under, so
    // even the groups without items have theirs.
    EXPECT_EQ(overview->users_turn->Status, GameStatus::UserTurn);
    EXPECT_EQ(overview->awaiting_match->Status, GameStatus::AwaitingMatch);
    EXPECT_EQ(overview->pending_match->Status, GameStatus::PendingMatch);
    EXPECT_EQ(overview->opponents_turn->Status, GameStatus::OpponentTurn);
    EXPECT_EQ(overview->history->Status, GameStatus::History);
    EXPECT_EQ(overview->GetGroupByStatus(GameStatus::History), overview->history);
    // A status that belongs to no group gives null, so a caller has to check the result before
    // using it.
    EXPECT_FALSE(overview->GetGroupByStatus(GameStatus::Undefined));
    EXPECT_EQ(overview->users_turn->StatusToAnalyticsName(), "userturn");
    EXPECT_EQ(overview->opponents_turn->StatusToAnalyticsName(), "opponentturn");
    EXPECT_EQ(overview->users_turn->query, "status=users_turn");

    auto g2 = overview->history->items[0];
    // The search goes by object and not by id: another record with the id "g2" is not found,
    // though its id is the same.
    EXPECT_TRUE(overview->HasGameInGroup(g2));
    EXPECT_FALSE(overview->HasGameInGroup(GameData::ParseFromString(R"({"id": "g2"})")));
    overview->Dispose();
    EXPECT_TRUE(overview->history->items.empty());
}

TEST_F(PageRecordsTest, MissionsShareTheirThumbnailHandles) {
    auto page = JsonRecord::Parse<MissionsPage>(R"({"ends_at": "2024-06-01T00:00:00Z", "items": [
        {"id": "m1", "title": "Win 3", "reward_type": "coins", "reward_amount": 50,
         "progress_percentage": 100, "thumbnail": "https://cdn/missions/Daily/win.jpg"},
        {"id": "m2", "reward_type": "fifty_fifties", "thumbnail": "https://cdn/missions/x.png"}]})");
    // A reference to a mission that the page's list holds. Disposing the page empties that list,
    // so the reference is not used after that call.
    auto& m1 = *page->items[0];
    EXPECT_TRUE(m1.IsCompleted());
    EXPECT_EQ(m1.reward_type, IAPType::coins);
    // The text gives no progress_max for the second mission, so this is the default. It gives no
    // progress either, and the mission counts as not completed.
    EXPECT_EQ(page->items[1]->progress_max, 10);
    EXPECT_FALSE(page->items[1]->IsCompleted());
    ASSERT_TRUE(m1.ImageData());
    EXPECT_EQ(m1.ImageData()->LocalFileName(), "Daily/win.png");
    // The local name has a folder of its own, "Daily", so the folder for the kind of picture lies
    // two steps above the file.
    EXPECT_EQ(
        TextureManager::LocalPath(m1.ImageData().get()).parent_path().parent_path().filename(),
        "missions");

    // The same mission read again shares the registered handle.
    auto again = JsonRecord::Parse<MissionsPage>(R"({"items": [{"id": "m1"}]})");
    // This text has no thumbnail at all, so the handle can only have been found by the id "m1".
    EXPECT_EQ(again->items[0]->ImageData(), m1.ImageData());

    MissionData* redeemed = nullptr;
    m1.OnRedeem += [&redeemed](MissionData* m) { redeemed = m; };
    // Redeem sets the mark and raises the event with the mission itself, so a listener can tell
    // which mission it was.
    m1.Redeem();
    EXPECT_TRUE(m1.redeemed);
    EXPECT_EQ(redeemed, &m1);

    page->Dispose();
    EXPECT_TRUE(page->items.empty());
    // The missions read again still hold the handle, yet the id is gone: disposal clears the
    // registry entry without waiting for other holders.
    EXPECT_FALSE(ImageDataManager::ImagesDictionary().contains("m1"));
    EXPECT_FALSE(ImageDataManager::ImagesDictionary().contains("m2"));
}

TEST_F(PageRecordsTest, DashboardAndTournament) {
    auto dashboard = JsonRecord::Parse<DashboardData>(R"({
        "games_overview": {"users_turn": 4}, "score": {"wins": 2, "games_finished": 5},
        "daily_challenge": {"wins": 1, "ends_at": "2024-06-01T00:00:00Z"},
        "missions": {"missions": 5, "redeemed": 1, "missions_left": 4},
        "tournament": {"id": "tr", "max_games": 3, "played_games": 1,
                       "starts_at": "2024-05-01T00:00:00Z", "ends_at": "2024-05-08T12:00:00+02:00",
                       "topic": {"id": "t3", "title": "History"}}})");
    EXPECT_EQ(dashboard->games_overview.users_turn, 4);
    EXPECT_EQ(dashboard->score->wins, 2);
    EXPECT_EQ(dashboard->missions.missions_left, 4);
    ASSERT_TRUE(dashboard->tournament);
    // One of three games has been played, so the tournament still has some to offer.
    EXPECT_TRUE(dashboard->tournament->HasAvailable());
    // The end is given at +02:00, so 12:00 is stored as 10:00 UTC.
    EXPECT_EQ(dashboard->tournament->ends_at.ToIso8601(), "2024-05-08T10:00:00Z");
    // Nothing here hands the topic to TopicsManager, so reading the dashboard must have filed it
    // there.
    EXPECT_EQ(TopicsManager::GetGeneralTopic("t3")->title, "History");

    int updates = 0;
    dashboard->OnDataUpdate += [&updates](DashboardData*) { ++updates; };
    dashboard->CallDataUpdate();
    EXPECT_EQ(updates, 1);
}

TEST_F(PageRecordsTest, StatisticsPageDisposesItsParts) {
    auto stats = JsonRecord::Parse<UserStatsPage>(R"({"league_rankings": {"world": 4},
        "topic_correctness_top_3": [{"topic_id": "t1", "correctness": 90}],
        "items": [{"topic_id": "t1", "topic_rankings": {"local": 2}}]})");
    EXPECT_EQ(stats->league_rankings->world, 4);
    EXPECT_EQ(stats->items[0]->topic_rankings->local, 2);
    // Disposal clears the single part as well as the lists, so league_rankings is null afterwards
    // and must not be read through.
    stats->Dispose();
    EXPECT_TRUE(stats->items.empty());
    EXPECT_FALSE(stats->league_rankings);
    EXPECT_TRUE(stats->topic_correctness_top_3.empty());
}

TEST_F(PageRecordsTest, ConversationCountsUnreadMessagesUnlessSelected) {
    ChatConversationData conversation;
    std::vector<int> counts;
    int lastMessages = 0;
    conversation.OnUnreadCountUpdated += [&counts](int count) { counts.push_back(count); };
    conversation.OnLastMessageUpdated +=
        [&lastMessages](std::shared_ptr<ChatData>) { ++lastMessages; };
    auto message = JsonRecord::Parse<ChatData>(
        R"({"id": "c1", "from": "u2", "to": "me", "message": "hi",
            "timestamp": "2024-05-01T10:00:00Z"})");
    // An unselected conversation counts the message as unread and takes over its text and time for
    // the preview.
    conversation.AddMessage(message);
    EXPECT_EQ(conversation.unread_count, 1);
    EXPECT_EQ(conversation.message, "hi");
    EXPECT_EQ(conversation.timestamp, message->timestamp);

    // Selecting marks everything as read and raises the count once more, so the listener has seen
    // 1 and then 0.
    conversation.set_IsSelected(true);
    EXPECT_EQ(counts, (std::vector<int>{1, 0}));
    // With the conversation selected the count stays 0 and its event is not raised again, but the
    // last message event comes a second time.
    conversation.AddMessage(message);
    EXPECT_EQ(conversation.unread_count, 0);
    EXPECT_EQ(counts.size(), 2u) << "a selected conversation raises only the last message";
    EXPECT_EQ(lastMessages, 2);

    // Unlike the topic record, this text form includes client state such as PlayerIsSender, and it
    // leaves the timestamp out.
    EXPECT_EQ(message->ToString(),
              R"({"id":"c1","from":"u2","to":"me","read":false,"message":"hi",)"
              R"("PlayerIsSender":false,"HasPendingSizeChange":true})");
}

TEST_F(PageRecordsTest, MessageStatusAndStoredForm) {
    MessageData message;
    message.PlayerId = "me";
    message.Type = MessageData::MessageType::ChatMessageReceived;
    message.JsonStringData = R"({"type": "chat_message_received", "chat_item": {"id": "c"}})";
    int changes = 0;
    message.OnStatusChange += [&changes](MessageData*) { ++changes; };
    // The first call changes the status and raises the event. The second sets the same status
    // again and must stay silent, so the count is 1.
    message.ChangeStatus(MessageData::MessageStatus::Used);
    message.ChangeStatus(MessageData::MessageStatus::Used);
    EXPECT_EQ(changes, 1);
    // Data reads the stored text as JSON, so nested members can be reached from the message.
    EXPECT_EQ(message.Data()["chat_item"]["id"].String(), "c");

    // Stores and reloads the message. Type and status must survive, and the inner JSON must return
    // as the same text, character for character, not as a rebuilt object.
    auto stored = JsonRecord::Read<MessageData>(JsonRecord::ToJson(message));
    EXPECT_EQ(stored->Type, MessageData::MessageType::ChatMessageReceived);
    EXPECT_EQ(stored->Status(), MessageData::MessageStatus::Used);
    EXPECT_EQ(stored->JsonStringData, message.JsonStringData);
    // The two directions of the name table are tested with different types.
    EXPECT_EQ(MessageData::FromWireName("new_connection_rewarded"),
              MessageData::MessageType::NewConnectionRewarded);
    EXPECT_EQ(MessageData::WireName(MessageData::MessageType::FriendSignup), "friend_signup");
}

}  // namespace
