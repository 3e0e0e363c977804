/*
 * Pins down how JSON text becomes records and how records are written back. Text is checked as
 * JSON to its end, and a fault there is reported as unreadable text, apart from the failure of a
 * single member. In the default reading a failed member goes to an error handler, which decides
 * whether the read goes on; the strict game reader throws instead and leaves the handler out.
 * Several tests install their own handler and others count the lines of the default one in a log
 * recorder, so a recorder has to exist before the read it watches. The last test covers the
 * parsing of ISO 8601 times.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/BaseGameData.h"
#include "data/CountryData.h"
#include "data/GameData.h"
#include "data/JsonReadDefaults.h"
#include "data/JsonRecord.h"
#include "json/JsonText.h"
#include "data/QuestionData.h"
#include "data/TopicData.h"
#include "data/UserData.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

class JsonRecordTest : public testsupport::WorldTest {};

// A user as the server might send it: keys out of order, a key the record
// does not declare, nulls, and one member of the wrong type.
constexpr const char* kServerUser = R"({
    "number_of_fights": 12,
    "unknown_member": {"nested": [1, 2, 3]},
    "username": "joe_82",
    "name": null,
    "id": "u-1",
    "number_of_friends": "many",
    "profile_picture": "https://cdn.example/avatars/u-1_1700.jpg",
    "email_consent": true,
    "facebook_connected": null,
    "character": "terrible-joe",
    "created_at": "2023-01-05T10:00:00Z"
})";

// Reads one text that mixes good, null, unknown and broken members, with the default error handler
// in place.
TEST_F(JsonRecordTest, ServerUserReadsWithDefaultsAndReportsTheBrokenMember) {
    testsupport::LogRecorder log;
    UserData user;
    // These values differ from anything the text could set, so a member that was left alone can be
    // told from one that was overwritten or reset.
    user.name = "kept";
    user.facebook_connected = true;
    user.number_of_friends = 7;
    JsonRecord::PopulateFromText(kServerUser, user);

    EXPECT_EQ(user.id, "u-1");
    EXPECT_EQ(user.username, "joe_82");
    EXPECT_EQ(user.name, "kept") << "a null leaves the member as it was";
    EXPECT_TRUE(user.facebook_connected);
    EXPECT_EQ(user.number_of_fights, 12);
    EXPECT_EQ(user.number_of_friends, 7) << "the broken member is skipped";
    EXPECT_EQ(user.character, "terrible-joe") << "reading went on after the broken member";
    EXPECT_TRUE(user.email_consent);
    EXPECT_EQ(user.created_at, "2023-01-05T10:00:00Z");

    // One report in all: the two nulls and the undeclared key do not count as errors, just the
    // text given for a number.
    ASSERT_EQ(log.Count("Error on object deserialization."), 1);
    const std::string& text = log.lines().front().text;
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with these two lines.
    EXPECT_EQ(text.rfind("Error on object deserialization.\nError: ", 0), 0u) << text;
    EXPECT_NE(
        text.find("\nMember: <number_of_friends>\nPath: <number_of_friends>\nOriginal object: <"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\"id\":\"u-1\""), std::string::npos) << "the record describes itself";
}

// The handler copies the error out for the checks below and marks it handled, which lets the read
// continue.
TEST_F(JsonRecordTest, PathOfANestedBrokenMemberNamesTheArrayElement) {
    JsonMemberError seen;
    JsonReadDefaults::SetErrorHandler([&seen](JsonMemberError& error) {
        seen = error;
        error.handled = true;
    });
    QuestionData question;
    JsonRecord::PopulateFromText(
        R"({"id": "q1", "options": [{"id": "a"}, {"id": "b", "incorrect": [true]}],
            "question_number": 2})",
        question);

    EXPECT_EQ(seen.member, "incorrect");
    // The index counts from zero, so the option with id "b", second in the list, is options[1].
    EXPECT_EQ(seen.path, "options[1].incorrect");
    ASSERT_EQ(question.options.size(), 2u);
    EXPECT_EQ(question.options[1]->id, "b");
    // Just the failing member is skipped. The option that contains it stays in the list with its
    // id read, and the question's own later member is read too.
    EXPECT_FALSE(question.options[1]->incorrect.has_value());
    EXPECT_EQ(question.question_number, 2);
}

TEST_F(JsonRecordTest, AnUnhandledErrorStopsTheRead) {
    // This handler leaves the handled mark unset, so the failure of number_of_friends leaves
    // PopulateFromText as an exception. The same text reads to its end in the first test, where
    // the default handler logs the error.
    JsonReadDefaults::SetErrorHandler([](JsonMemberError&) {});
    UserData user;
    EXPECT_THROW(JsonRecord::PopulateFromText(kServerUser, user), JsonReadError);
}

TEST_F(JsonRecordTest, WritingListsDeclaredKeysInOrderAndLeavesNullsOut) {
    TopicData topic;
    topic.id = "t1";
    topic.title = "General";
    topic.number_of_questions = 12;
    topic.IsRequesting = true;

    Json written = JsonRecord::ToJson(topic);
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    // Keys come in the order the record declares them. "eligible" is there although the test never
    // set it, because it has a value by default, while the unset completion_percentage is left
    // out.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "number_of_questions", "eligible"}));
    EXPECT_EQ(topic.ToString(),
              "{\n  \"id\": \"t1\",\n  \"title\": \"General\",\n"
              "  \"number_of_questions\": 12,\n  \"eligible\": true\n}");

    // Client state is neither written nor read back.
    auto back = JsonRecord::Read<TopicData>(written);
    EXPECT_FALSE(back->IsRequesting);
    EXPECT_EQ(back->title, "General");
    EXPECT_FALSE(back->completion_percentage.has_value());
}

TEST_F(JsonRecordTest, RenamedKeysReadAndWriteUnderTheirJsonNames) {
    // The member Code lives under the key "alpha2", in both directions. The compact text at the
    // end must equal the input apart from its spaces, so a rename made on one side alone would
    // show.
    auto country = JsonRecord::Parse<CountryData>(R"({"alpha2": "DE", "Name": "Germany"})");
    EXPECT_EQ(country->Code, "DE");
    EXPECT_EQ(country->Name, "Germany");
    EXPECT_EQ(JsonText::Compact(JsonRecord::ToJson(*country)),
              R"({"alpha2":"DE","Name":"Germany"})");
}

TEST_F(JsonRecordTest, FlagSetsReadFromNamesAndRoundTrip) {
    struct Case {
        const char* json;
        std::int32_t value;
        const char* written;
    };
    // A set may be given as names in any order, with or without a space after the comma and in any
    // letter case, or as a number. Writing settles on one form: declared order, declared case and
    // ", " between names. So "prize_redeemed,prize_available" reads as 384 and is written with
    // prize_available first. Zero has no name among these and is written as the number.
    const Case cases[] = {
        {R"("waiting")", 2, R"("waiting")"},
        {R"("prize_available, prize_redeemed")", 384, R"("prize_available, prize_redeemed")"},
        {R"("prize_redeemed,prize_available")", 384, R"("prize_available, prize_redeemed")"},
        {R"("Guessing")", 1, R"("guessing")"},
        {"64", 64, R"("fighting")"},
        {"0", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        BaseGameData game;
        // The case's text goes in as it stands, so a quoted name and a bare number both make a
        // valid object.
        JsonRecord::PopulateFromText(std::string(R"({"challenger_state": )") + c.json + "}", game);
        EXPECT_EQ(static_cast<std::int32_t>(game.challenger_state), c.value);
        // dump gives the JSON text of the value, quotes included, which is why the expected names
        // carry quotes and the zero does not.
        EXPECT_EQ(JsonRecord::ToJson(game)["challenger_state"].dump(), c.written);
    }
}

TEST_F(JsonRecordTest, AnUnknownStateNameIsAReadErrorOfThatMember) {
    testsupport::LogRecorder log;
    BaseGameData game;
    JsonRecord::PopulateFromText(R"({"challenger_state": "sleeping", "winner": "u1"})", game);
    // A name outside the declared ones fails like a value of the wrong type: one report for that
    // member, and the members after it are still read.
    EXPECT_EQ(log.Count("Member: <challenger_state>"), 1);
    EXPECT_EQ(game.winner, "u1");
}

// Names are found by their length and first letter: a text that shares both
// with a declared name (or a whole-word prefix of it) is still not that name,
// and a name in other letter case still is.
TEST_F(JsonRecordTest, OnlyADeclaredNameReadsAsThatName) {
    // A member that fails keeps the value it had.
    constexpr std::int32_t kStateBefore = 0;
    constexpr std::int32_t kResultBefore = static_cast<std::int32_t>(UserGameResult::loss);
    struct Case {
        const char* state;
        std::int32_t stateRead;  // kStateBefore: refused
        const char* result;
        std::int32_t resultRead;  // kResultBefore: refused (or "loss" itself)
    };
    // Each row tests two members in one read, so a refused state must not disturb the result
    // beside it. With "wanting" and "tie", the state stays 0 and the result still becomes 3. In a
    // list one bad name refuses the whole: "prize_available, prize_redeemex" leaves 0, not the
    // half that was valid.
    const Case cases[] = {
        {"waiting", 2, "win", 1},
        {"wanting", kStateBefore, "tie", 3},  // the length and letter of "waiting"
        {"pendinG", 4, "Tie", 3},
        {"fightin", kStateBefore, "undefined", 0},  // "fighting" one letter short
        {"guessing", 1, "undefinex", kResultBefore},  // "undefined" but its last letter
        {"prize_available, prize_redeemex", kStateBefore, "wim", kResultBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " / " + c.result);
        testsupport::LogRecorder log;
        BaseGameData game;
        // Starting from loss, not from the zero value, lets the row with "undefined" show a real
        // read to 0 and not a refusal.
        game.challenger_result = UserGameResult::loss;
        JsonRecord::PopulateFromText(std::string(R"({"challenger_state": ")") + c.state +
                                         R"(", "challenger_result": ")" + c.result + R"("})",
                                     game);
        EXPECT_EQ(static_cast<std::int32_t>(game.challenger_state), c.stateRead);
        // The expected number of reports is worked out from the expected value. That works because
        // no row has a state that reads correctly as 0; a new row with such a state would need its
        // own flag. The check of the result below depends in the same way on no row giving "loss".
        EXPECT_EQ(log.Count("Member: <challenger_state>"), c.stateRead == kStateBefore ? 1 : 0);
        EXPECT_EQ(static_cast<std::int32_t>(game.challenger_result), c.resultRead);
        EXPECT_EQ(log.Count("Member: <challenger_result>"), c.resultRead == kResultBefore ? 1 : 0);
    }
}

// The strict game reader: nulls are read as null; a member that fails fails
// the whole read; everything else is read as the defaults read it.
TEST_F(JsonRecordTest, StrictGameReaderRejectsExactlyFailingMembers) {
    struct Case {
        const char* name;
        const char* json;
        bool rejected;
    };
    // Null is accepted where the member can be empty, such as a text, the topic or the penalty
    // list, and refused for a score, a state or a flag. A number in quotes still reads as a score.
    // Two penalties of the same type are refused even though each is valid alone, and a fault
    // inside the embedded topic fails the whole game.
    const Case cases[] = {
        {"complete game", R"({"id": "g", "challenger_state": "waiting", "topic_id": "t"})", false},
        {"unknown member", R"({"id": "g", "topic_id": "t", "extra": [1]})", false},
        {"null text", R"({"id": "g", "topic_id": "t", "winner": null})", false},
        {"null topic", R"({"id": "g", "topic_id": "t", "topic": null})", false},
        {"null penalty", R"({"id": "g", "topic_id": "t", "forfeit_penalty": null})", false},
        {"empty penalty", R"({"id": "g", "topic_id": "t", "forfeit_penalty": []})", false},
        {"number as text", R"({"id": "g", "topic_id": "t", "challenger_score": "12"})", false},
        {"null score", R"({"id": "g", "topic_id": "t", "challenger_score": null})", true},
        {"null state", R"({"id": "g", "topic_id": "t", "challengee_state": null})", true},
        {"null flag", R"({"id": "g", "topic_id": "t", "challenger_can_nudge": null})", true},
        {"score of wrong type", R"({"id": "g", "topic_id": "t", "challenger_score": [1]})", true},
        {"unknown state", R"({"id": "g", "topic_id": "t", "challenger_state": "x"})", true},
        {"penalty not a list", R"({"id": "g", "topic_id": "t", "forfeit_penalty": {}})", true},
        {"repeated penalty",
         R"({"id": "g", "topic_id": "t", "forfeit_penalty": [{"type": "coins", "amount": 1},
            {"type": "coins", "amount": 2}]})",
         true},
        {"broken embedded topic", R"({"id": "g", "topic": {"id": "t", "eligible": {}}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogRecorder log;
        const JsonDocument json = JsonText::Parse(c.json);
        if (c.rejected) {
            EXPECT_THROW(GameData::ParseFromGameJson(json.Root()), JsonReadError);
        } else {
            EXPECT_NO_THROW(GameData::ParseFromGameJson(json.Root()));
        }
        // Checked for accepted and rejected games alike, since the exception is the one way this
        // reader reports a failure.
        EXPECT_EQ(log.Count("Error on object deserialization."), 0)
            << "the strict reader never goes to the error handler";
    }
}

// Every member of a game (its base record's members, a nested topic and
// penalty list among them) is found whatever the order of the keys, and a
// key given twice reads as its last value.
TEST_F(JsonRecordTest, EveryMemberOfAGameReadsInAnyKeyOrder) {
    // Holds 18 keys with a value for each, the nested topic and two penalties included. The second
    // penalty has its own keys turned round, so order is varied inside the list as well.
    const Json game = {
        {"id", "g-1"},
        {"topic_id", "t-1"},
        {"challenger_can_nudge", true},
        {"challenge_type", "random-player"},
        {"challenger", "me"},
        {"challenger_character", "terrible-joe"},
        {"challenger_score", 120},
        {"challenger_state", "prize_available, prize_redeemed"},
        {"challenger_result", "win"},
        {"challengee", "user-7"},
        {"challengee_character", "girl-scientist"},
        {"challengee_score", 80},
        {"challengee_state", "waiting"},
        {"challengee_result", "loss"},
        {"questions_hash", "5d41402abc4b2a76b9719d911017c592"},
        {"winner", "me"},
        {"topic", {{"id", "t-1"}, {"title", "General"}, {"number_of_questions", 7}}},
        {"forfeit_penalty", Json::parse(R"([{"type": "coins", "amount": -20},
                                            {"amount": -15, "type": "league_points"}])")},
    };
    // Read once and written back, this becomes the yardstick for the other key orders. The count
    // has to match the 18 keys given, because a key that the record did not declare would be
    // missing from the written form.
    const Json declared = JsonRecord::ToJson(*JsonRecord::Read<GameData>(game));
    ASSERT_EQ(declared.size(), game.size());

    // Json keeps keys in the order they were added, so filling a new object from the back gives
    // the same members in the opposite order.
    Json reversed = Json::object();
    for (auto it = game.rbegin(); it != game.rend(); ++it)
        reversed[it.key()] = it.value();
    EXPECT_EQ(JsonRecord::ToJson(*JsonRecord::Read<GameData>(reversed)), declared);

    // Position 1 is just after the opening brace, so the added winner "user-7" and score 3 come
    // before the real ones. The later "me" and 120 must win, which gives the yardstick again.
    std::string repeated = JsonText::Compact(game);
    repeated.insert(1, R"("winner": "user-7", "challenger_score": 3, )");
    EXPECT_EQ(JsonRecord::ToJson(*JsonRecord::Parse<GameData>(repeated)), declared);
    // Now the extra winner goes in before the closing brace and is the last of three, so "user-7"
    // is the value that stays.
    repeated.insert(repeated.size() - 1, R"(, "winner": "user-7")");
    EXPECT_EQ(JsonRecord::Parse<GameData>(repeated)->winner, "user-7");
}

TEST_F(JsonRecordTest, StrictReadAssignsNullsThatDefaultsKeep) {
    // In the default reading a null leaves a member as it was; here it is an assignment, and both
    // members end up empty.
    auto strict = GameData::ParseFromGameJson(JsonText::Parse(
        R"({"id": "g", "topic_id": "t", "winner": null, "forfeit_penalty": null})").Root());
    EXPECT_TRUE(strict->winner.empty());
    EXPECT_FALSE(strict->forfeit_penalty.has_value());

    // A push message wraps the game in its "game" member, so one without that member has nothing
    // to read and throws.
    EXPECT_THROW(GameData::ParseFromPushJson(JsonText::Parse(R"({"type": "fighting"})").Root()),
                 JsonReadError);
    auto pushed = GameData::ParseFromPushJson(
        JsonText::Parse(R"({"type": "fighting", "game": {"id": "p", "topic_id": "t"}})").Root());
    EXPECT_EQ(pushed->id, "p");
    // A game read from a push message is not marked as initialized, whatever members it brought.
    EXPECT_FALSE(pushed->IsInitialized);
}

TEST_F(JsonRecordTest, TextThatIsNotJsonOrNotAnObjectIsAnError) {
    // Three different faults give the same exception type: text cut off in the middle, valid JSON
    // whose top is an array and not an object, and text that is no JSON at all.
    EXPECT_THROW(JsonRecord::Parse<TopicData>("{\"id\": "), JsonReadError);
    EXPECT_THROW(JsonRecord::Parse<TopicData>("[1, 2]"), JsonReadError);
    EXPECT_THROW(GameData::ParseFromString("not json"), JsonReadError);
}

// Text as deep as this overflows the stack of a recursive reader or writer.
std::string Nested(std::size_t levels, const std::string& open, const std::string& close) {
    // Puts the value 1 inside the given number of brackets: two levels of "[" and "]" give
    // "[[1]]". The loops build the text without recursion, so the depth is no burden here.
    std::string text;
    for (std::size_t i = 0; i < levels; ++i)
        text += open;
    text += "1";
    for (std::size_t i = 0; i < levels; ++i)
        text += close;
    return text;
}

TEST_F(JsonRecordTest, TooDeepOutOfRangeOrBrokenTextIsUnreadable) {
    // Numbers too large for a double come first, alone and inside a member, then text cut short.
    // One level above the limit tests the border itself, while the far deeper ones would exhaust a
    // recursive parser. The last case is a text of 100,000 letters without a closing quote, which
    // a careless error message would repeat in full.
    const std::string cases[] = {"1e400",
                                 R"({"id": "t", "question_count": -1e400})",
                                 "{\"id\": ",
                                 Nested(JsonText::kMaxDepth + 1, "[", "]"),
                                 Nested(10000, "{\"a\":", "}"),
                                 Nested(100000, "[", "]"),
                                 "\"" + std::string(100000, 'x')};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        std::string error;
        EXPECT_FALSE(JsonText::TryParse(text, &error));
        EXPECT_FALSE(error.empty());
        // The error line quotes only a part of the text.
        EXPECT_LT(error.size(), 400u);
        // The same text must fail through the record reader too, and with its usual exception, not
        // with a crash.
        EXPECT_THROW(JsonRecord::Parse<TopicData>(text), JsonReadError);
    }
    // The limit is the only depth refused; brackets inside texts do not nest.
    EXPECT_TRUE(JsonText::TryParse(Nested(JsonText::kMaxDepth, "[", "]")));
    // The escaped quote does not end the text, so the brace after it is still a plain character. A
    // scanner that counted brackets without following quotes and escapes would refuse this input.
    EXPECT_TRUE(JsonText::TryParse("\"" + std::string(1000, '[') + "\\\"{\""));
}

TEST_F(JsonRecordTest, TheErrorLineOfABadMemberQuotesItsValueCut) {
    JsonMemberError seen;
    JsonReadDefaults::SetErrorHandler([&seen](JsonMemberError& error) {
        seen = error;
        error.handled = true;
    });
    std::string numbers;
    // Joins the numbers 0 to 19999 with commas, about 109,000 characters, so quoting the whole
    // value would go far over the bound checked below.
    for (int i = 0; i < 20000; ++i)
        numbers += (i > 0 ? "," : "") + std::to_string(i);
    UserData user;
    JsonRecord::PopulateFromText(R"({"id": "u-1", "number_of_friends": [)" + numbers +
                                     R"(], "username": "kept"})",
                                 user);
    EXPECT_EQ(seen.member, "number_of_friends");
    EXPECT_LT(seen.error.size(), 400u) << seen.error;
    // The quote must show the start of the value and mark the cut with dots, so a reader of the
    // log sees what kind of value arrived.
    EXPECT_NE(seen.error.find("Unexpected array value [0,1,2,"), std::string::npos) << seen.error;
    EXPECT_NE(seen.error.find("..."), std::string::npos) << seen.error;
    // The username stands after the long array, so reading it shows that the array was passed to
    // its end.
    EXPECT_EQ(user.username, "kept");

    // A deep value within the limit is quoted cut as well.
    JsonRecord::PopulateFromText(R"({"number_of_friends": )" +
                                     Nested(JsonText::kMaxDepth - 1, "[", "]") + "}",
                                 user);
    // The second failure has overwritten the first in the captured error, so this measures the
    // message for the nested value.
    EXPECT_LT(seen.error.size(), 400u) << seen.error;
}

// Members a record does not declare are passed without being read into it,
// yet checked as they are passed: text broken anywhere is unreadable, even
// where nothing reads it.
TEST_F(JsonRecordTest, ValuesPassedUnreadAreCheckedAsTheyArePassed) {
    struct Case {
        const char* name;
        std::string json;
        bool readable;
    };
    // The outer object takes one level, so kMaxDepth - 1 brackets inside it just reach the limit
    // and kMaxDepth go past it. The broken cases put their fault in or after a member that
    // TopicData does not declare, where a reader that merely skipped ahead could miss it. For a
    // key given twice the last value counts, so the id is "t" and not "first".
    const Case cases[] = {
        {"nested unknown member", R"({"extra": {"a": [1, {"b": null}], "c": "x"}, "id": "t"})", true},
        {"key given twice", R"({"id": "first", "title": "x", "id": "t"})", true},
        {"unknown member at the depth limit",
         "{\"extra\": " + Nested(JsonText::kMaxDepth - 1, "[", "]") + ", \"id\": \"t\"}", true},
        {"unknown member past the depth limit",
         "{\"extra\": " + Nested(JsonText::kMaxDepth, "[", "]") + ", \"id\": \"t\"}", false},
        {"missing comma", R"({"extra": [1 2], "id": "t"})", false},
        {"missing colon", R"({"extra": {"a" 1}, "id": "t"})", false},
        {"broken atom", R"({"extra": nul, "id": "t"})", false},
        {"number out of range", R"({"extra": [1e400], "id": "t"})", false},
        {"bad escape", R"({"extra": "\q", "id": "t"})", false},
        {"unclosed object", R"({"id": "t", "extra": {"a": 1})", false},
        {"text after the object", R"({"id": "t"} {"id": "u"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parser and the record reader must agree on every case, so both are asked about the
        // same text.
        EXPECT_EQ(JsonText::TryParse(c.json).has_value(), c.readable);
        if (c.readable) {
            EXPECT_EQ(JsonRecord::Parse<TopicData>(c.json)->id, "t");
            continue;
        }
        try {
            JsonRecord::Parse<TopicData>(c.json);
            // Reached only if nothing was thrown. It records the failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "read broken text";
        } catch (const JsonReadError& e) {
            // A failed member throws the same exception type, so the start of the message is what
            // shows that the text itself was at fault.
            EXPECT_EQ(std::string(e.what()).rfind("Unreadable JSON: ", 0), 0u) << e.what();
        }
    }
}

// A member that fails in broken text fails as the text: the error handler
// never hears of it, and a record being filled stays as it was.
TEST_F(JsonRecordTest, ABadMemberOfBrokenTextIsUnreadableText) {
    testsupport::LogRecorder log;
    // The bad member comes before the missing comma in "extra". A reader that reported faults as
    // it met them would blame number_of_friends first and would already have stored the new
    // username.
    const std::string broken = R"({"username": "new", "number_of_friends": "many", "extra": [1 2]})";
    UserData user;
    user.username = "kept";
    const auto unreadable = [](const JsonReadError& e) {
        return std::string(e.what()).rfind("Unreadable JSON: ", 0) == 0;
    };
    try {
        JsonRecord::PopulateFromText(broken, user);
        ADD_FAILURE() << "filled from broken text";
    } catch (const JsonReadError& e) {
        EXPECT_TRUE(unreadable(e)) << e.what();
    }
    EXPECT_EQ(user.username, "kept");
    // Strict mode would throw for the bad member as well, so an exception alone proves little; the
    // message has to name the text in both modes.
    for (const JsonReadMode mode : {JsonReadMode::Defaults, JsonReadMode::Strict}) {
        try {
            JsonRecord::Parse<UserData>(broken, mode);
            ADD_FAILURE() << "read broken text";
        } catch (const JsonReadError& e) {
            EXPECT_TRUE(unreadable(e)) << e.what();
        }
    }
    EXPECT_EQ(log.Count("Error on object deserialization."), 0);

    // The same member in readable text is the member's failure.
    JsonRecord::PopulateFromText(R"({"username": "new", "number_of_friends": "many", "extra": [1, 2]})",
                                 user);
    EXPECT_EQ(user.username, "new");
    EXPECT_EQ(log.Count("Member: <number_of_friends>"), 1);
}

// A list that fails part way is passed to its end: the members after it are
// read, and what the list left unread is still checked.
TEST_F(JsonRecordTest, AListThatFailsPartWayIsPassedToItsEnd) {
    testsupport::LogRecorder log;
    QuestionData question;
    JsonRecord::PopulateFromText(
        R"({"id": "q1", "options": [{"id": "a"}, 5, {"id": "c", "option": [1, {"x": [2]}]}, [3]],
            "question_number": 2})",
        question);
    // The number 5 fails the list, and that is its single report: the later element [3], which is
    // no object either, is not reported as well. The option "a" was read before the failure but is
    // not kept, so the list is empty and not half full.
    EXPECT_EQ(log.Count("Member: <options>"), 1);
    EXPECT_TRUE(question.options.empty());
    EXPECT_EQ(question.question_number, 2);

    try {
        // The missing comma sits in an element after the one that failed the list. The rest of the
        // list is still checked, so the fault of the text wins over that of the member.
        JsonRecord::Parse<QuestionData>(
            R"({"options": [{"id": "a"}, 5, {"id": "c", "x": [1 2]}], "question_number": 2})");
        ADD_FAILURE() << "read broken text";
    } catch (const JsonReadError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unreadable JSON: ", 0), 0u) << e.what();
    }
}

TEST_F(JsonRecordTest, Iso8601TimesReadIntoUtc) {
    struct Case {
        const char* text;
        const char* utc;
    };
    // An offset is taken off to reach UTC, so 14:30 at +02:00 becomes 12:30. A time without a zone
    // is taken as UTC already, a date alone means midnight, and a fraction of a second is kept.
    const Case cases[] = {
        {"2024-05-01T12:30:00Z", "2024-05-01T12:30:00Z"},
        {"2024-05-01T12:30:00.250Z", "2024-05-01T12:30:00.250Z"},
        {"2024-05-01T14:30:00+02:00", "2024-05-01T12:30:00Z"},
        {"2024-05-01T12:30:00", "2024-05-01T12:30:00Z"},
        {"2024-05-01", "2024-05-01T00:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<DateTime> parsed = DateTime::ParseIso8601(c.text);
        // Stops the test at a failed parse, because the next line reads through the optional.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->ToIso8601(), c.utc);
    }
    EXPECT_FALSE(DateTime::ParseIso8601("yesterday"));
    // Well formed but with a month 13, so the ranges are checked and not just the shape.
    EXPECT_FALSE(DateTime::ParseIso8601("2024-13-01T00:00:00Z"));
}

}  // namespace
