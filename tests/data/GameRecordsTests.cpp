/*
 * Checks the game records: how they are read from JSON, which side belongs to the player, how the
 * registry and the topic catalogue share them, and how they are written back. The fixture installs
 * a player with the id "me", and games find the player's side by comparing that id with challenger
 * and challengee. Most tests parse a small JSON text and inspect the resulting record. The
 * remaining ones cover the outcome list, the history rows and the replay rows built around a game.
 */
#include <gtest/gtest.h>

#include "accounts/UserManager.h"
#include "data/BaseChallengeHistoryData.h"
#include "data/ChallengeHistoryAnswerData.h"
#include "data/ChallengeHistoryCorrectAnswerData.h"
#include "data/ChallengeHistoryQuestionData.h"
#include "data/ChallengeHistoryReportData.h"
#include "data/GameData.h"
#include "data/GameStruct.h"
#include "data/JsonRecord.h"
#include "data/OverviewData.h"
#include "data/QuestionOutcome.h"
#include "data/UserFullData.h"
#include "game/GameManager.h"
#include "game/TopicsManager.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"
#include "support/JsonTrees.h"

namespace {

class GameRecordsTest : public testsupport::WorldTest {
protected:
    // The player must be in place before a game is initialized or asked for its side, since both
    // depend on this id.
    GameRecordsTest() {
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me";
        UserManager::set_PlayerData(player);
    }
};

TEST_F(GameRecordsTest, AGameWithoutChallengeeFacesTheRandomPlaceholder) {
    auto game = GameData::ParseFromString(
        R"({"id": "g", "topic_id": "t", "challenger": "me", "challenger_state": "waiting"})");
    // False asks for the full initialization, which also resolves the two users.
    game->Initialize(false);
    EXPECT_FALSE(game->Challengee);
    EXPECT_TRUE(game->UserIsGameOwner());
    // Both sides are shared pointers, so this demands the one shared placeholder and not merely an
    // equal user.
    EXPECT_EQ(game->OpponentUserData, UserManager::RandomOpponentUserData());
    EXPECT_TRUE(game->OpponentUserData->IsRandomOpponent);
    EXPECT_EQ(game->PlayerUserData, UserManager::PlayerData()->user);

    testsupport::LogRecorder log;
    // Without a challengee there is no id to return: the result is empty and a line is logged,
    // even though the placeholder stands in as opponent.
    EXPECT_EQ(game->OpponentId(), "");
    EXPECT_TRUE(log.Contains("Challengee is null"));
}

TEST_F(GameRecordsTest, ThePlayerAsChallengeeOwnsTheChallengeeSide) {
    // The player's own state, here the challengee's "prize_redeemed", is what makes this game a
    // replay; the challenger is still "waiting".
    auto game = GameData::ParseFromString(R"({"id": "g", "topic_id": "t", "challenger": "u2",
        "challenger_state": "waiting", "challengee": "me", "challengee_state": "prize_redeemed"})");
    game->Initialize(true);
    EXPECT_FALSE(game->UserIsGameOwner());
    EXPECT_FALSE(game->PlayerUserData) << "a partial initialization resolves no users";
    EXPECT_EQ(game->OpponentId(), "u2");
    EXPECT_TRUE(game->IsReplay());
}

TEST_F(GameRecordsTest, IsCanceledComparesWholeStates) {
    struct Case {
        const char* challenger;
        const char* challengee;
        bool canceled;
    };
    // A side cancels the game when its whole state text is "forfeited" or "cancelled". The last
    // two rows contain "forfeited" as part of a longer text, which a plain substring search would
    // wrongly accept.
    const Case cases[] = {{"forfeited", "waiting", true},
                          {"waiting", "cancelled", true},
                          {"forfeited, prize_available", "waiting", false},
                          {"waiting", "opponent_forfeited", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.challenger) + " / " + c.challengee);
        Json json = {{"id", "g"},
                     {"topic_id", "t"},
                     {"challenger_state", c.challenger},
                     {"challengee_state", c.challengee}};
        EXPECT_EQ(GameData::ParseFromGameJson(testsupport::Document(json).Root())->IsCanceled(),
                  c.canceled);
    }
}

TEST_F(GameRecordsTest, IsReplayNeedsThePlayersSide) {
    // A default game names neither challenger nor challengee, so the player has no side whose
    // state could be read, and the call throws.
    GameData game;
    EXPECT_THROW((void)game.IsReplay(), std::logic_error);
}

TEST_F(GameRecordsTest, StatusSetterRaisesOnlyOnChange) {
    auto game = std::make_shared<GameData>();
    std::vector<std::pair<GameStatus, GameStatus>> changes;
    game->OnGameStatusChange +=
        [&changes, game](std::shared_ptr<GameData> sender, GameStatus from, GameStatus to) {
            EXPECT_EQ(sender, game);
            changes.emplace_back(from, to);
        };
    // The first call moves from Undefined to UserTurn and notifies; the second sets the same value
    // and stays silent.
    game->set_Status(GameStatus::UserTurn);
    game->set_Status(GameStatus::UserTurn);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(GameStatus::Undefined, GameStatus::UserTurn));
    game->OnGameStatusChange.Clear();  // the handler holds the game
}

TEST_F(GameRecordsTest, TheTopicComesFromTheGameOrTheCatalogue) {
    testsupport::LogRecorder log;
    // With neither a topic object nor a topic_id the game is still created, but its topic is null
    // and the log says so.
    auto none = GameData::ParseFromString(R"({"id": "g"})");
    EXPECT_FALSE(none->Topic);
    EXPECT_TRUE(
        log.Contains("No topic data (object or topic_id) provided in this game json object!"));

    auto byId = GameData::ParseFromString(R"({"id": "g", "topic_id": "t7"})");
    // With an id alone, the game points to the catalogue's own record.
    EXPECT_EQ(byId->Topic, TopicsManager::GetGeneralTopic("t7"));

    // An embedded topic is also filed in the catalogue under its id, as a separate record with the
    // same title.
    auto embedded = GameData::ParseFromString(
        R"({"id": "g", "topic_id": "t8", "topic": {"id": "t8", "title": "Space",
            "image_square": "https://cdn/Topic+-+Space/3.jpg"}})");
    ASSERT_TRUE(embedded->Topic);
    EXPECT_EQ(embedded->Topic->title, "Space");
    auto filed = TopicsManager::GetGeneralTopic("t8");
    EXPECT_NE(filed, embedded->Topic) << "the game keeps the record it read";
    EXPECT_EQ(filed->title, "Space");
    // Both records use one image handle, so the same picture is not represented twice.
    EXPECT_EQ(filed->ImageData(), embedded->Topic->ImageData()) << "one shared handle";
    // The local name is made of the last folder and the file name of the address, with the
    // extension changed to .png.
    EXPECT_EQ(embedded->Topic->ImageData()->LocalFileName(), "Topic+-+Space/3.png");
}

// The hash of the question set is held in the record; a server that sends a
// longer text, or a number, loses none of it.
TEST_F(GameRecordsTest, TheQuestionSetHashKeepsWhatTheServerSent) {
    struct Case {
        const char* value;  // as written in the game's JSON
        const char* read;
    };
    // The texts have 32, 48 and 2 characters, so neither a longer nor a shorter hash may be cut or
    // padded. The bare number is read as its digits, while null and "" both become the empty text.
    const Case cases[] = {
        {R"("5d41402abc4b2a76b9719d911017c592")", "5d41402abc4b2a76b9719d911017c592"},
        {R"("5d41402abc4b2a76b9719d911017c592aaf4c61ddcc5e8a2")",
         "5d41402abc4b2a76b9719d911017c592aaf4c61ddcc5e8a2"},
        {R"("ab")", "ab"},
        {"12345", "12345"},
        {R"("")", ""},
        {"null", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is inserted into the JSON as it stands, so the rows carry their own quotes
        // where they mean a string.
        auto game = GameData::ParseFromString(std::string(R"({"id": "g", "topic_id": "t",
            "questions_hash": )") + c.value + "}");
        EXPECT_EQ(game->questions_hash, c.read);
        const Json written = JsonRecord::ToJson(*game);
        if (std::string_view(c.read).empty()) {
            EXPECT_FALSE(written.contains("questions_hash")) << "an empty text is left out";
        } else {
            EXPECT_EQ(written.value("questions_hash", ""), c.read);
        }
    }
}

// The games of an overview are stored a chunk at a time: games kept after
// the overview is gone stay whole, still know their own shared pointer, and
// the registry merges a later copy into them.
TEST_F(GameRecordsTest, GamesOfAnOverviewOutliveItAndMergeIntoTheRegistry) {
    // Builds an overview of 40 games whose fields all follow from the index, so a mix-up between
    // games is noticed. With a base of 100, game 17 has score 117, opponent "u17", a hash of 34
    // times 'r' and a penalty of -17 coins. The base score is what distinguishes an earlier copy
    // from a later one.
    auto overviewText = [](int score) {
        Json items = Json::array();
        for (int i = 0; i < 40; ++i) {
            items.push_back({{"id", "g" + std::to_string(i)},
                             {"topic_id", "t"},
                             {"challenger", "me"},
                             {"challenger_state", "guessing"},
                             {"challenger_score", score + i},
                             {"challengee", "u" + std::to_string(i)},
                             {"challengee_state", "waiting"},
                             {"questions_hash", std::string(32 + i % 3, 'a' + i % 26)},
                             {"forfeit_penalty", Json::array({{{"type", "coins"}, {"amount", -i}}})}});
        }
        return JsonText::Compact({{"users_turn", {{"total_items", 40}, {"items", items}}}});
    };
    // Declared outside the inner block so that these pointers survive the overview, which is
    // released at the end of it.
    std::vector<std::shared_ptr<GameData>> kept;
    {
        auto overview = JsonRecord::Parse<OverviewData>(overviewText(100));
        ASSERT_EQ(overview->users_turn->items.size(), 40u);
        for (const auto& game : overview->users_turn->items)
            GameManager::RegisterNewOrUpdateExistingGame(game);
        // Takes the first game, the last one and three neighbours from the middle.
        for (std::size_t i : {0u, 15u, 16u, 17u, 39u})
            kept.push_back(overview->users_turn->items[i]);
    }
    for (const auto& game : kept) {
        // Recovers the index from the id, "g17" giving 17, to compute the expected values again.
        const int i = std::stoi(game->id.substr(1));
        SCOPED_TRACE(game->id);
        EXPECT_EQ(game->challenger_score, 100 + i);
        EXPECT_EQ(game->challengee, "u" + std::to_string(i));
        EXPECT_EQ(game->questions_hash, std::string(32 + i % 3, 'a' + i % 26));
        ASSERT_TRUE(game->forfeit_penalty);
        EXPECT_EQ(game->forfeit_penalty->Amount(IAPType::coins), -i);
        // The game's own weak reference must lead back to the same object, otherwise code that
        // takes a shared pointer from inside the game would fail.
        EXPECT_EQ(game->weak_from_this().lock(), game);
    }

    auto later = JsonRecord::Parse<OverviewData>(overviewText(500));
    for (const auto& game : kept) {
        const int i = std::stoi(game->id.substr(1));
        // Registering the later copy returns the record filed first, with the new values merged
        // into it: for game 17 the score goes from 117 to 517. Holders of the old pointer
        // therefore see the update.
        auto filed = GameManager::RegisterNewOrUpdateExistingGame(
            later->users_turn->items[static_cast<std::size_t>(i)]);
        EXPECT_EQ(filed, game) << "the registry keeps the first record of a game";
        EXPECT_EQ(game->challenger_score, 500 + i);
    }
    for (const auto& game : kept)
        GameManager::RemoveGame(game);
}

TEST_F(GameRecordsTest, ToStringLeavesOutScoresResultsAndTopic) {
    auto game = GameData::ParseFromString(R"({"id": "g", "topic_id": "t", "challenger": "me",
        "challenger_score": 10, "challenger_state": "prize_available, prize_redeemed",
        "challenger_result": "win", "winner": "me", "challenger_can_nudge": true})");
    std::string text = game->ToString();
    EXPECT_NE(text.find("\"challenger_state\": \"prize_available, prize_redeemed\""),
              std::string::npos)
        << text;
    // The closing quote in the topic entry matters: it matches a key "topic" but not "topic_id",
    // which may appear in the text.
    for (const char* key : {"challenger_score", "challenger_result", "winner", "topic\"",
                            "challenger_can_nudge", "forfeit_penalty"}) {
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    }
    // Writing the same game through its base type gives the complete record, including the result
    // and topic that ToString omits.
    Json whole = JsonRecord::ToJson(static_cast<const BaseGameData&>(*game));
    EXPECT_EQ(whole["challenger_result"], "win");
    EXPECT_TRUE(whole.contains("topic"));
}

TEST_F(GameRecordsTest, OutcomesReadAsAList) {
    // The second outcome has no correctness flags. They read as false, which is why it counts as
    // wrong on both sides.
    auto outcomes = JsonRecord::ParseArray<QuestionOutcome>(R"([
        {"question": "2+2?", "correct_answer": "4", "challenger_correct": true,
         "challenger_guess": "4", "challengee_correct": true, "challengee_guess": "4",
         "challenger_time_taken_to_guess": 1200},
        {"question": "Capital?", "correct_answer": "Paris", "challenger_guess": "",
         "challengee_guess": "Rome"}])");
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0]->BothCorrect());
    EXPECT_TRUE(outcomes[1]->BothWrong());
    EXPECT_EQ(outcomes[0]->challenger_time_taken_to_guess, 1200);
    // An empty guess keeps its label and the trailing space.
    EXPECT_EQ(
        outcomes[1]->ToString(),
        "Question: Capital?\nCorrect answer: Paris\nChallenger guess: \nChallengee guess: Rome");
}

TEST_F(GameRecordsTest, HistoryRowsScoreFromThePlayersSide) {
    auto game = GameData::ParseFromString(R"({"id": "g", "topic_id": "t", "challenger": "me",
        "challenger_score": 70, "challengee": "u2", "challengee_score": 40})");
    // The last argument is the row's index, which decides whether the row is even: 0 is, 3 below
    // is not.
    GameStruct row(game->Topic, game, 0);
    EXPECT_EQ(row.PlayerScore, 70);
    EXPECT_EQ(row.OpponentScore, 40);
    EXPECT_TRUE(row.IsIndexEven());

    // Swapping the ids leaves the scores with their sides, so the player, now the challengee, has
    // 40 instead of 70. A new row is built because the scores are taken from the game's sides at
    // construction.
    game->challenger = "u2";
    game->challengee = "me";
    GameStruct other(game->Topic, game, 3);
    EXPECT_EQ(other.PlayerScore, 40);
    EXPECT_FALSE(other.IsIndexEven());
}

TEST_F(GameRecordsTest, ReplayRowsHaveFixedHeightsAndAnimateOnce) {
    ChallengeHistoryQuestionData question;
    ChallengeHistoryCorrectAnswerData correct;
    ChallengeHistoryAnswerData answer;
    ChallengeHistoryReportData report;
    // The heights come from default-built rows, so they do not depend on any content.
    EXPECT_EQ(question.GetSize(), 240);
    EXPECT_EQ(correct.GetSize(), 285);
    EXPECT_EQ(answer.GetSize(), 165);
    EXPECT_EQ(report.GetSize(), 90);

    int starts = 0;
    // The handler expects true, so it would also fail if the second call, made with false, got
    // through to it.
    question.OnAnimationStart += [&starts](BaseChallengeHistoryData*, bool instant) {
        EXPECT_TRUE(instant);
        ++starts;
    };
    question.StartAnimations(true);
    question.StartAnimations(false);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(question.IsAnimated);
}

}  // namespace
