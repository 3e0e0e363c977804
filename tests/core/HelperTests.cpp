/*
 * Pins down the results of the static Helper functions, mostly through tables of inputs and
 * expected outputs: text validation, formatting, URLs, digests, paths, geometry, random draws and
 * JSON replacement. Plain tests call the functions directly, while those that derive from
 * WorldTest run inside a test world, and several of these also read the log to see that a failure
 * was reported.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/Helper.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

using testsupport::WorldTest;

// One row of a validation table; the loops print the input in quotes, so a failing row can be
// found.
struct TextCase {
    std::string input;
    bool expected;
};

// Repeats whole strings, so a multi-byte character stays intact; zero times gives an empty string.
std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

TEST(Helper, UserNamesFollowTheirPattern) {
    // A name starts with a lowercase letter and has 3 to 21 characters. The longest accepted row
    // is one letter plus ten pairs, 1 + 20 = 21.
    const std::vector<TextCase> cases = {
        {"abc", true},
        {"ab", false},
        {"Abc", false},
        {"1abc", false},
        {"a" + Repeat("b1", 10), true},         // 21 characters
        {"a" + Repeat("b1", 10) + "c", false},  // 22 characters
        {"abc\n", true},                        // one final line break is tolerated
        {"abc\n\n", false},
        {"ab c", false},
        {"abcD", false},
        {"", false},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Helper::IsUserNameAllowed(c.input), c.expected) << "\"" << c.input << "\"";
}

TEST(Helper, PasswordsAreSixToFortyEightCharactersWithoutLineBreaks) {
    const std::string smile = "\xF0\x9F\x98\x80";  // outside the basic plane: two units
    // Length is counted in UTF-16 units, not in bytes or visible characters. Two smiles and a
    // letter make 2 + 2 + 1 = 5 units and fail, while 24 smiles make 48 and pass, and one more
    // letter makes 49.
    const std::vector<TextCase> cases = {
        {Repeat("x", 5), false},
        {Repeat("x", 6), true},
        {Repeat("x", 48), true},
        {Repeat("x", 49), false},
        {"", false},
        {"secret\n", true},
        {"sec\nret", false},
        {Repeat("\xC3\xA9", 6), true},  // six accented letters, twelve bytes
        {Repeat(smile, 3), true},       // six UTF-16 units
        {Repeat(smile, 2) + "a", false},
        {Repeat(smile, 24), true},
        {Repeat(smile, 24) + "a", false},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Helper::IsPasswordAllowed(c.input), c.expected) << "\"" << c.input << "\"";
}

TEST(Helper, EmailAddressesInDotAtomForm) {
    // The domain needs a dot, and its labels may not be empty or begin or end with a hyphen. As
    // with names and passwords, one final line break is accepted and a second is not.
    const std::vector<TextCase> cases = {
        {"a@b.co", true},
        {"first.last@example.com", true},
        {"First.Last@EXAMPLE.COM", true},
        {"x!#$%&'*+/=?^_`{|}~-@d.org", true},
        {"name@sub.my-host.example", true},
        {"a@b.c\n", true},
        {"a@b.c\n\n", false},
        {"a@b", false},
        {"a..b@c.de", false},
        {".a@c.de", false},
        {"a.@c.de", false},
        {"a@-b.cd", false},
        {"a@b-.cd", false},
        {"a@b..cd", false},
        {"a b@c.de", false},
        {"a@b@c.de", false},
        {"@c.de", false},
        {"", false},
        {"j\xC3\xBCrgen@example.de", false},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Helper::IsEmail(c.input), c.expected) << "\"" << c.input << "\"";
}

TEST(Helper, MyEscapeUrlWritesSpacesAsPercentTwenty) {
    EXPECT_EQ(Helper::MyEscapeURL("Bug reported by x"), "Bug%20reported%20by%20x");
    // A literal plus must be escaped, or a decoder that reads plus as a space would change the
    // text.
    EXPECT_EQ(Helper::MyEscapeURL("a+b"), "a%2Bb");
    // The accented letter is escaped as its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(Helper::MyEscapeURL("caf\xC3\xA9?&="), "caf%C3%A9%3F%26%3D");
    EXPECT_EQ(Helper::MyEscapeURL("line\nbreak"), "line%0Abreak");
}

class FormatRatingTest : public WorldTest {};

TEST_F(FormatRatingTest, GroupsDigitsAndCapsAtTenThousand) {
    struct Case {
        int rating;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, "#0"}, {999, "#999"}, {9999, "#9,999"}, {10000, ">9,999"}, {123456, ">9,999"}};
    for (const Case& c : cases) {
        // Placeholder 0 takes the sign and 1 the number. From 10000 on the sign turns from # to >
        // and the number stays at 9,999. The overload without a format must give the same text as
        // "{0}{1}".
        EXPECT_EQ(Helper::FormatRating("{0}{1}", c.rating), c.expected) << c.rating;
        EXPECT_EQ(Helper::FormatRating(c.rating), c.expected) << c.rating;
    }
    EXPECT_EQ(Helper::FormatRating("Rank {0} {1}", 42), "Rank # 42");
    // Doubled braces stand for literal ones, so this reads as a brace, the number and a brace. The
    // sign is dropped because the format never asks for it.
    EXPECT_EQ(Helper::FormatRating("{{{1}}}", 7), "{7}");
}

TEST_F(FormatRatingTest, FollowsTheCurrentCulturesSeparator) {
    engine::Culture::SetCurrent({"de-DE", "."});
    EXPECT_EQ(Helper::FormatRating("{0}{1}", 9999), "#9.999");
    // The capped number goes through the culture too, so its separator is not fixed text.
    EXPECT_EQ(Helper::FormatRating(20000), ">9.999");
}

TEST(Helper, UrlFormatNeedsADottedName) {
    // A dotted name anywhere in the text is enough; the third row has words before it and a space
    // in its path.
    const std::vector<TextCase> cases = {
        {"https://www.example.com/img.png", true},
        {"example.com", true},
        {"see cdn.example.org/a b/c?x=1", true},
        {"no dots here", false},
        {"   ", false},
        {"", false},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Helper::CheckIsUrlFormat(c.input), c.expected) << "\"" << c.input << "\"";
}

class CheckIsFormatTest : public WorldTest {};

TEST_F(CheckIsFormatTest, ABrokenPatternMatchesNothingAndSaysSo) {
    testsupport::LogRecorder log;
    // The pattern leaves a group and a bracket open, so it cannot compile; the caller gets false
    // and one logged error, not an exception.
    EXPECT_FALSE(Helper::CheckIsFormat("([a-z", "abc"));
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
    EXPECT_TRUE(Helper::CheckIsFormat("b+", " abbc "));  // matched in the untrimmed text
}

TEST(Helper, SecondsToMinutesDropsWholeHours) {
    EXPECT_EQ(Helper::SecondsToMinutes(-75), "-01:15");
    // 3725 seconds are one hour and 125 seconds; the hour is dropped and 125 becomes 02:05.
    EXPECT_EQ(Helper::SecondsToMinutes(3725), "02:05");
    EXPECT_EQ(Helper::SecondsToMinutes(0), "00:00");
    // Fractions are cut off, not rounded, otherwise this would read 01:00.
    EXPECT_EQ(Helper::SecondsToMinutes(59.9f), "00:59");
}

TEST(Helper, HttpUrlFixUps) {
    struct Case {
        std::string input, http, https;
    };
    const std::vector<Case> cases = {
        {"http://a.com", "http://a.com", "https://a.com"},
        {"https://a.com", "https://a.com", "https://a.com"},
        {"//a.com/x", "http://a.com/x", "https://a.com/x"},
        {"a.com//x", "http://a.comx", "a.comx"},
        {"www.a.com", "http://www.a.com", "https://www.a.com"},
        {"a.com", "a.com", "https://a.com"},
        {"go.www.a.com", "http://go.www.a.com", "go.www.a.com"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::FormatToHttpUrl(c.input), c.http) << c.input;
        EXPECT_EQ(Helper::FormatToHttpsUrl(c.input), c.https) << c.input;
    }
    EXPECT_EQ(Helper::FormatLocalPathToUrl("/a b"), "/a b");
}

TEST(Helper, Md5Digests) {
    const std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
    // Md5Sum takes bytes and writes lowercase hex, CreateMD5 takes text and writes uppercase; the
    // digest of abc is the same.
    EXPECT_EQ(Helper::Md5Sum(abc), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Helper::Md5Sum({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Helper::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Helper::CreateMD5(""), "");
    // The accented letter counts as one character and becomes a single question mark, although it
    // is two bytes here.
    EXPECT_EQ(Helper::CreateMD5("\xC3\xA9"), Helper::CreateMD5("?"));  // ASCII bytes of the text
}

class DomainTest : public WorldTest {};

TEST_F(DomainTest, ExtractsTheHost) {
    testsupport::LogRecorder log;
    // User, port, path and query are removed and the host is lowercased.
    EXPECT_EQ(Helper::ExtractDomainNameFromURL("https://user@Example.COM:8080/p?q=1"),
              "example.com");
    EXPECT_EQ(Helper::ExtractDomainNameFromURL("//cdn.example.org/x"), "cdn.example.org");
    EXPECT_EQ(Helper::ExtractDomainNameFromURL("www.example.net/a"), "www.example.net");
    EXPECT_TRUE(log.Contains("ExtractDomainNameFromURL: www.example.net/a"));
}

TEST(Helper, SmallFormats) {
    // The dot follows every element, the last included.
    EXPECT_EQ(Helper::ConvertStringArrayToString({"a", "b"}), "a.b.");
    EXPECT_EQ(Helper::ConvertStringArrayToString({}), "");
}

class PathsTest : public WorldTest {};

TEST_F(PathsTest, ScreenshotNameAndAssetPaths) {
    // This path feeds the streaming asset results below, while GetDataPath and the screenshot name
    // use the world's own data path.
    engine::Application::set_dataPath("/opt/app");
    const std::string name = Helper::ScreenshotName("Android", 1080, 1920);
    const std::string prefix = world.dataPath() + "/../screenshots/_Androidscreen_1080x1920_";
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix check. It must hold before the prefix is cut off below.
    ASSERT_EQ(name.rfind(prefix, 0), 0U) << name;
    // The time of the call is not known here, so just the shape of the timestamp is compared.
    EXPECT_TRUE(std::regex_match(name.substr(prefix.size()),
                                 std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << name;
    EXPECT_EQ(Helper::GetDataPath(), world.dataPath());
    EXPECT_EQ(Helper::StreamingAssetPath(), "/opt/app!/assets/");
    EXPECT_EQ(Helper::DataPathAsURL(), "jar:file:///opt/app!/assets/");
}

TEST(Helper, RectangleGeometry) {
    const std::array<engine::Vector3, 4> corners = {engine::Vector3{0, 0}, engine::Vector3{0, 10},
                                                    engine::Vector3{20, 10},
                                                    engine::Vector3{20, 0}};
    const engine::Bounds plain = Helper::GetRectTransformBounds(corners);
    EXPECT_EQ(plain.center, (engine::Vector3{10, 5, 0}));
    EXPECT_EQ(plain.size, (engine::Vector3{20, 10, 0}));

    const engine::Bounds padded =
        Helper::GetRectTransformBounds(corners, Helper::Padding{1, 3, 2, 4});
    // Padding adds to the size on both sides: 20 + 1 + 3 = 24 and 10 + 2 + 4 = 16.
    EXPECT_EQ(padded.size, (engine::Vector3{24, 16, 0}));
    EXPECT_EQ(padded.center, (engine::Vector3{12, 3, 0}));

    const engine::Rect screen =
        Helper::RectTransformToScreenSpace({100, 50}, {2, 2, 1}, {300, 200, 0}, 0.5f);
    // The scaled size is 200 by 100, and the factor 0.5 makes it 100 by 50. The position scales to
    // 150, 100, and taking off half the size gives the corner 100, 75.
    EXPECT_EQ(screen, (engine::Rect{100, 75, 100, 50}));
}

class RandomTest : public WorldTest {};

TEST_F(RandomTest, RandomExceptOneNeverDrawsTheException) {
    std::set<int> seen;
    // With three allowed values, 300 draws make it practically certain that each turns up.
    for (int i = 0; i < 300; ++i) {
        const int drawn = Helper::RandomExceptOne(0, 4, 2);
        ASSERT_NE(drawn, 2);
        ASSERT_GE(drawn, 0);
        ASSERT_LT(drawn, 4);
        seen.insert(drawn);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 3}));
}

TEST_F(RandomTest, ARangeWithoutAnotherValueEndsWithAnError) {
    testsupport::LogRecorder log;
    // The upper bound is exclusive, so 5 is the one value in the range and also the excluded one.
    // The call must still return, with 5 and an error.
    EXPECT_EQ(Helper::RandomExceptOne(5, 6, 5), 5);
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
}

TEST_F(RandomTest, RandomBoolGivesBoth) {
    std::set<bool> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(Helper::RandomBool());
    EXPECT_EQ(seen.size(), 2U);
}

class CurrencyTest : public WorldTest {};

TEST_F(CurrencyTest, AnUnknownCurrencyIsAnError) {
    testsupport::LogRecorder log;
    EXPECT_FALSE(Helper::GetCurrencySymbol("ZZZ").has_value());
    EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
}

// --- StringHelper

TEST(StringHelper, AllIndexesIncludeOverlaps) {
    // The search moves on by one character after a hit, not by the length of the match, so "aa" is
    // found at 0, 1 and 2.
    EXPECT_EQ(Helper::StringHelper::GetAllIndexes("aaaa", "aa"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Helper::StringHelper::GetAllIndexes("abc", "x"), std::vector<int>{});
    EXPECT_EQ(Helper::StringHelper::GetAllIndexes("abc", ""), std::vector<int>{});
}

TEST(StringHelper, CutRegionEndsAtTheNextQuote) {
    EXPECT_EQ(Helper::StringHelper::GetCutRegionEndIndex("ab\"cd\"", 0), 2);
    // The search begins at the given index, so starting at 3 skips the quote at 2 and finds the
    // one at 5.
    EXPECT_EQ(Helper::StringHelper::GetCutRegionEndIndex("ab\"cd\"", 3), 5);
    EXPECT_EQ(Helper::StringHelper::GetCutRegionEndIndex("abcd", 0), -1);
}

class ReplaceJsonValuesTest : public WorldTest {};

TEST_F(ReplaceJsonValuesTest, ShortensEveryQuotedValueThatStartsWithTheKey) {
    const std::string key = "https://store.example/";
    struct Case {
        std::string source, expected;
    };
    // A value is replaced up to its closing quote, so the rest of the address goes too. In the
    // second row the last value has no closing quote and stays as it was.
    const std::vector<Case> cases = {
        {R"({"a":"https://store.example/x.png","b":"https://store.example/y/z.png"})",
         R"({"a":"long_url","b":"long_url"})"},
        {R"({"a":"https://store.example/x.png","b":"https://store.example/y)",
         R"({"a":"long_url","b":"https://store.example/y)"},
        {R"({"a":"plain"})", R"({"a":"plain"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helper::StringHelper::ReplaceJsonValues(c.source, key, "long_url"), c.expected);
}

TEST_F(ReplaceJsonValuesTest, AnEmptySourceIsReturnedWithAWarning) {
    testsupport::LogRecorder log;
    EXPECT_EQ(Helper::StringHelper::ReplaceJsonValues("", "k", "v"), "");
    // Stops the test when the count is wrong, since the lines below index the first entry.
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Warning);
    EXPECT_EQ(log.lines()[0].text,
              "By some reason JSON replacement for key: <k> to value: <v> was requested for empty "
              "string! Returning...");
}

TEST_F(ReplaceJsonValuesTest, AValueThatHoldsTheKeyIsInsertedOnce) {
    // The new value begins with the key itself, so the search has to continue behind the inserted
    // text; starting again at its beginning would match it once more.
    EXPECT_EQ(
        Helper::StringHelper::ReplaceJsonValues(R"({"a":"url/x","b":"url/y"})", "url", "url!"),
        R"({"a":"url!","b":"url!"})");
}

}  // namespace
