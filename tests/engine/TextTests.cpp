/*
 * Covers the text helpers: UTF-8 conversion, number grouping and letter case by culture, and URL
 * escaping. Non-ASCII text is written as byte escapes, so the comparisons are of exact bytes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/Culture.h"
#include "engine/Url.h"
#include "engine/Utf8.h"
#include "support/TestWorld.h"

namespace {

TEST(Utf8, DecodesAndCountsUtf16Units) {
    EXPECT_EQ(engine::Utf8::Decode("a\xC3\xA9\xF0\x9F\x98\x80"),
              (std::u32string{U'a', 0xE9, 0x1F600}));
    // Letters a and é take one unit each and the emoji, beyond U+FFFF, takes two: 1 + 1 + 2 = 4.
    EXPECT_EQ(engine::Utf8::Utf16Length("a\xC3\xA9\xF0\x9F\x98\x80"), 4U);
    // Broken sequences read as one replacement character per byte.
    EXPECT_EQ(engine::Utf8::Decode("\xFF\xC3"), (std::u32string{0xFFFD, 0xFFFD}));
    // Shaped like a three-byte sequence but overlong, so it counts as broken.
    EXPECT_EQ(engine::Utf8::Decode("\xE0\x80\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(engine::Utf8::Encode(engine::Utf8::Decode("h\xC3\xA9llo")), "h\xC3\xA9llo");
}

class CultureTest : public testsupport::WorldTest {};

TEST_F(CultureTest, GroupsThousandsWithTheCurrentSeparator) {
    EXPECT_EQ(engine::Culture::FormatN0(0), "0");
    EXPECT_EQ(engine::Culture::FormatN0(1234567), "1,234,567");
    EXPECT_EQ(engine::Culture::FormatN0(-1000), "-1,000");
    // This value has no positive counterpart in long long, so simply negating it before grouping
    // would overflow.
    EXPECT_EQ(engine::Culture::FormatN0(LLONG_MIN), "-9,223,372,036,854,775,808");
    // The separator is three bytes long, so it cannot be handled as a single char.
    engine::Culture::SetCurrent({"fr-FR", "\xE2\x80\xAF"});
    EXPECT_EQ(engine::Culture::FormatN0(9999),
              "9\xE2\x80\xAF"
              "999");
}

TEST(Culture, ANewWorldStartsWithTheDefaultCulture) {
    {
        testsupport::TestWorld first;
        engine::Culture::SetCurrent({"de-DE", "."});
    }
    testsupport::TestWorld next;
    EXPECT_EQ(engine::Culture::Current().groupSeparator, ",");
}

TEST(Culture, CaseMappingsCoverAccentedLetters) {
    // The literals are split because e is a hex digit and would be read as part of the escape
    // before it.
    EXPECT_EQ(engine::Culture::ToUpper("stra\xC3\x9F"
                                       "e \xC3\xA9t\xC3\xA9"),
              "STRA\xC3\x9F"
              "E \xC3\x89T\xC3\x89");
    EXPECT_EQ(engine::Culture::ToLower("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
}

TEST(Url, EscapesFormStyle) {
    EXPECT_EQ(engine::Url::Escape("a b+c/d?e=f&g"), "a+b%2Bc%2Fd%3Fe%3Df%26g");
    EXPECT_EQ(engine::Url::Escape("-_.*~"), "-_.*%7E");
    EXPECT_EQ(engine::Url::Escape("\xC3\xA9"), "%C3%A9");
}

}  // namespace
