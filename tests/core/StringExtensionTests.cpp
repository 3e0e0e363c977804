/*
 * Checks small helpers, mostly through tables of input and expected output: letter case and
 * clean-up of text, Base64, searching, splitting lists, typed reads from maps, listener counts and
 * number conversions. Tests that touch the log or the clipboard run in a fixture with an engine
 * world, and the others need none. The tables fix the edge cases too, such as empty text or an
 * index past the end, so a change in a helper shows up as a changed row.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/ArrayExtension.h"
#include "core/DictionaryExtension.h"
#include "core/FloatExtension.h"
#include "core/IntExtension.h"
#include "core/StringBuilderExtensions.h"
#include "core/StringExtension.h"
#include "core/UiEventExtension.h"
#include "engine/Clipboard.h"
#include "engine/Event.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

using testsupport::WorldTest;

struct Conversion {
    std::string input;
    std::string expected;
};

TEST(StringExtension, ToSplitByUnderscore) {
    // A new word starts at a capital after a small letter, and at the last capital of a run when a
    // small letter follows: HTMLParser splits before the P only. Spaces and tabs also separate
    // words, and those at the ends leave no underscore.
    const std::vector<Conversion> cases = {
        {"GamesList", "games_list"},          {"TopicUIItem", "topic_ui_item"},
        {"Play Now Popup", "play_now_popup"}, {"RatingPopupLike", "rating_popup_like"},
        {"HTMLParser", "html_parser"},        {"already_snake", "already_snake"},
        {"  Home\tScreen ", "home_screen"},   {"", ""},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(StringExtension::ToSplitByUnderscore(c.input), c.expected) << c.input;
}

TEST(StringExtension, FromSplitByUnderscoreToCamelCase) {
    // Words are lowered before they are joined, so DAILY_CHALLENGE gives dailyChallenge. A digit
    // has no capital form, so win_3_games gives win3Games. The empty part in a__b is skipped, and
    // a lone underscore comes back unchanged.
    const std::vector<Conversion> cases = {
        {"daily_challenge", "dailyChallenge"},
        {"DAILY_CHALLENGE", "dailyChallenge"},
        {"win_3_games", "win3Games"},
        {"a__b", "aB"},
        {"nounderscore", "nounderscore"},
        {"_", "_"},
        {"", ""},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(StringExtension::FromSplitByUnderscoreToCamelCase(c.input), c.expected)
            << c.input;
}

TEST(StringExtension, TitleCases) {
    EXPECT_EQ(StringExtension::ToTitleCase("hello wORLD"), "Hello World");
    // A word in capitals throughout is kept as it is, while the mixed wORLD above becomes World.
    EXPECT_EQ(StringExtension::ToTitleCase("NASA rocks"), "NASA Rocks");
    // The first letter takes two bytes in UTF-8, so its case must be changed as a whole character
    // and not byte by byte. ToFirstTitleCase changes that letter only and leaves vITAL alone.
    EXPECT_EQ(StringExtension::ToTitleCase("\xC3\xA9mile zola"), "\xC3\x89mile Zola");
    EXPECT_EQ(StringExtension::ToFirstTitleCase("\xC3\xA9lan vITAL"), "\xC3\x89lan vITAL");
}

class FirstTitleCaseTest : public WorldTest {};

TEST_F(FirstTitleCaseTest, EmptyTextIsReturnedWithALogLine) {
    testsupport::LogRecorder log;
    EXPECT_EQ(StringExtension::ToFirstTitleCase(""), "");
    EXPECT_TRUE(log.Contains("Empty String"));
}

TEST(StringExtension, SpecialCharacters) {
    // Each & becomes the word with a space on both sides, so an & that already had spaces ends up
    // with two on each side.
    EXPECT_EQ(StringExtension::FormatSpecialCharactersToWord("Arts&Crafts & More"),
              "Arts And Crafts  And  More");
    const std::vector<Conversion> cases = {
        {"Rock 'n' Roll's Best!", "Rock n Roll Best"},
        {"He said \"so\"", "He said o"},
        {"IT'S 2024", "IT 2024"},
        {"Caf\xC3\xA9 & Bar-B-Q", "Caf  BarBQ"},
    };
    // An apostrophe takes a following s with it in either case, so IT'S gives IT. Letters outside
    // ASCII are dropped, not replaced by a plain one. Removing the & keeps the spaces on both
    // sides of it.
    for (const Conversion& c : cases)
        EXPECT_EQ(StringExtension::RemoveSpecialCharacters(c.input), c.expected) << c.input;
}

TEST(StringExtension, Base64RoundTrips) {
    using Encoding = StringExtension::Encoding;
    EXPECT_EQ(StringExtension::ToBase64("hello"), "aGVsbG8=");
    // Unicode means UTF-16 with the low byte first: "hi" is the bytes 68 00 69 00 before encoding.
    // The reader must be given the same encoding, as below.
    EXPECT_EQ(StringExtension::ToBase64("hi", Encoding::Unicode), "aABpAA==");
    EXPECT_EQ(StringExtension::ToBase64("h\xC3\xA9", Encoding::ASCII), "aD8=");  // "h?"
    EXPECT_EQ(StringExtension::ToBase64(""), "");

    std::optional<std::string> decoded;
    EXPECT_TRUE(StringExtension::TryParseBase64("aGVsbG8=", decoded));
    EXPECT_EQ(decoded, "hello");
    EXPECT_TRUE(StringExtension::TryParseBase64("aABpAA==", decoded, Encoding::Unicode));
    EXPECT_EQ(decoded, "hi");
    // A line break inside the encoded text is skipped.
    EXPECT_TRUE(StringExtension::TryParseBase64("aGVs\nbG8=", decoded));
    EXPECT_EQ(decoded, "hello");

    EXPECT_FALSE(StringExtension::TryParseBase64("aGVsbG8", decoded));  // unpadded
    // decoded still held "hello" from the call before, so a failed parse has to clear it.
    EXPECT_FALSE(decoded.has_value());
    EXPECT_FALSE(StringExtension::TryParseBase64("not base64!", decoded));
    EXPECT_FALSE(decoded.has_value());
    // Empty input returns false like bad input, but leaves an empty string instead of no value, so
    // a caller can tell the two apart.
    EXPECT_FALSE(StringExtension::TryParseBase64("", decoded));
    EXPECT_EQ(decoded, "");
}

class ClipboardTest : public WorldTest {};

TEST_F(ClipboardTest, CopyPutsTheTextOnTheClipboard) {
    StringExtension::CopyToClipboard("copied");
    EXPECT_EQ(engine::Clipboard::Get(), "copied");
}

TEST(StringBuilderExtensions, IndexOf) {
    struct Case {
        std::string text, search;
        int start, expected;
    };
    // The start index is included in the search: from 2, "bc" is found at 4 and the match at 1 is
    // passed over. An empty search matches at the start index itself, but only inside the text, so
    // 1 gives 1 and 3, the length, gives -1.
    const std::vector<Case> cases = {
        {"abcabc", "bc", 0, 1}, {"abcabc", "bc", 2, 4}, {"abcabc", "x", 0, -1},
        {"abc", "", 1, 1},      {"abc", "", 3, -1},     {"", "a", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringBuilderExtensions::IndexOf(c.text, c.search, c.start), c.expected)
            << c.text << " / " << c.search << " @" << c.start;
}

TEST(ArrayExtension, SplitsFromAnIndexAndBySize) {
    const std::vector<int> items = {1, 2, 3, 4, 5};
    EXPECT_EQ(ArrayExtension::SplitFromIndex(items, 2), (std::vector<int>{3, 4, 5}));
    // An index past the end gives an empty list.
    EXPECT_EQ(ArrayExtension::SplitFromIndex(items, 9), std::vector<int>{});
    // The last group may be shorter than the size. A size of 0, which could never use up the
    // items, gives no groups.
    EXPECT_EQ(ArrayExtension::SplitBySize(items, 2),
              (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}));
    EXPECT_EQ(ArrayExtension::SplitBySize(items, 0), std::vector<std::vector<int>>{});
}

class DictionaryExtensionTest : public WorldTest {};

TEST_F(DictionaryExtensionTest, TypedReadsOfMixedValues) {
    // The value must hold the very type asked for, so the name is boxed as std::string and not as
    // a character pointer.
    const std::map<std::string, std::any> boxed = {{"coins", 50}, {"name", std::string("x")}};
    int coins = -1;
    EXPECT_TRUE(DictionaryExtension::TryGetValueType(boxed, std::string("coins"), coins));
    EXPECT_EQ(coins, 50);
    EXPECT_FALSE(DictionaryExtension::TryGetValueType(boxed, std::string("gems"), coins));
    // A missing key overwrites the output with the type's default, here 50 with 0, so an old value
    // is not kept as a fallback.
    EXPECT_EQ(coins, 0);

    // Started after the missing-key read, so the one error counted comes from the wrong type.
    testsupport::LogRecorder log;
    EXPECT_FALSE(DictionaryExtension::TryGetValueType(boxed, std::string("name"), coins));
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);

    const std::map<int, std::variant<int, std::vector<std::string>>> currencies = {
        {1, 7}, {2, std::vector<std::string>{"ninja"}}};
    std::vector<std::string> characters;
    EXPECT_TRUE(DictionaryExtension::TryGetValueType(currencies, 2, characters));
    EXPECT_EQ(characters, std::vector<std::string>{"ninja"});
    EXPECT_EQ(
        DictionaryExtension::GetValueOrDefault(boxed, std::string("gems"), std::any(3)).type(),
        typeid(int));
}

TEST(UiEventExtension, CountsListeners) {
    engine::Event<int> changed;
    EXPECT_EQ(UiEventExtension::GetListenerNumber(changed), 0);
    changed += [](int) {};
    changed += [](int) {};
    EXPECT_EQ(UiEventExtension::GetListenerNumber(changed), 2);
}

TEST(NumberExtensions, ConversionsAndDivisibility) {
    // 10 / 2.54 = 3.93701, and the next line goes back the other way.
    EXPECT_FLOAT_EQ(FloatExtension::CentimetersToIches(10), 3.93701f);
    EXPECT_FLOAT_EQ(FloatExtension::InchesToCentimeters(3.93701f), 10);
    EXPECT_FLOAT_EQ(FloatExtension::MakeDivisable(7.5f, 2), 7);
    EXPECT_FLOAT_EQ(FloatExtension::MakeDivisable(8, 2), 8);
    // The remainder is taken off, 7 - 1 = 6, and a number that already divides stays as it is.
    EXPECT_EQ(IntExtension::MakeDivisable(7, 2), 6);
    EXPECT_EQ(IntExtension::MakeDivisable(8, 2), 8);
}

}  // namespace
