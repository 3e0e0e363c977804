/*
 * Checks the markup parser from both ends. A string and a base font size of 40 go through Parse,
 * which gives styled runs, and PlainText turns those runs back into the text a reader sees. The
 * table of cases compares only that visible text, while the later tests look into the runs for
 * style, colour and link.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "toolkit/RichText.h"

namespace {

using toolkit::RichText;
using toolkit::TextRun;

struct PlainCase {
    const char* markup;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlainCase; a failing case is then reported by its markup.
void PrintTo(const PlainCase& c, std::ostream* out) {
    *out << c.markup;
}

class RichTextPlain : public ::testing::TestWithParam<PlainCase> {};

TEST_P(RichTextPlain, ShowsTextWithoutKnownTags) {
    EXPECT_EQ(RichText::PlainText(RichText::Parse(GetParam().markup, 40)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextPlain,
    ::testing::Values(PlainCase{"<b>Resign</b> now", "Resign now"},
                      PlainCase{"<size=64>You</size> won", "You won"},
                      PlainCase{"<b><color=#51C861>relevant</color></b>", "relevant"},
                      PlainCase{"<color=orange>Notif</color>", "Notif"},
                      // Unknown or malformed tags stay literal: an address in angle brackets.
                      PlainCase{"Mail <john@example.com> now", "Mail <john@example.com> now"},
                      PlainCase{"<extra>text</extra>", "<extra>text</extra>"},
                      PlainCase{"a < b > c", "a < b > c"},
                      PlainCase{"<color=notacolour>x</color>", "<color=notacolour>x"},
                      PlainCase{"line<br>two", "line\ntwo"},
                      PlainCase{"<noparse><b>as is</b></noparse>", "<b>as is</b>"}));

TEST(RichText, StylesFollowTheOpenTags) {
    const auto runs = RichText::Parse("a<b>b<i>c</b>d</i><size=85%>e</size><size=+10>f", 40);
    // One run for each letter a to f. A wrong count stops the test here, before the indexing below
    // could go past the end.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_TRUE(runs[2].style.bold && runs[2].style.italic);
    // Closing <b> inside <i> ends only the bold.
    EXPECT_FALSE(runs[3].style.bold);
    EXPECT_TRUE(runs[3].style.italic);
    // 85% of the base size: 0.85 * 40 = 34.
    EXPECT_FLOAT_EQ(runs[4].style.size, 34);
    // The signed size adds to the base, 40 + 10 = 50, since the 85% was closed before it. The tag
    // is never closed and still applies.
    EXPECT_FLOAT_EQ(runs[5].style.size, 50);
}

TEST(RichText, ColoursByHexAndName) {
    const auto runs = RichText::Parse("<color=#51C861>x</color><color=#FF000080>y</color>", 40);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].style.color->r, 0x51 / 255.0, 1e-6);
    EXPECT_NEAR(runs[0].style.color->g, 0xC8 / 255.0, 1e-6);
    // Eight digits carry alpha in the last pair: 0x80 is 128, about 0.502.
    EXPECT_NEAR(runs[1].style.color->a, 0x80 / 255.0, 1e-6);
    EXPECT_EQ(*RichText::ParseColor("cyan"), (engine::Color{0, 1, 1, 1}));
}

TEST(RichText, EscapedTextShowsExactlyAsWritten) {
    for (std::string hostile :
         {"<b>bold</b>", "</noparse><color=red>x", "<size=500>big", "plain", "<noparse>"}) {
        const auto runs = RichText::Parse(RichText::Escape(hostile), 40);
        EXPECT_EQ(RichText::PlainText(runs), hostile);
        // Every run is checked, however many the text is split into; a size tag that took effect
        // would show here as 500 instead of 40.
        for (const TextRun& run : runs) {
            EXPECT_FALSE(run.style.bold);
            EXPECT_FALSE(run.style.color.has_value());
            EXPECT_FLOAT_EQ(run.style.size, 40);
        }
    }
}

TEST(RichText, LinksCarryTheirIds) {
    const auto runs = RichText::Parse("Read the <link=\"terms\">terms</link> first", 40);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].style.link, "terms");
    EXPECT_EQ(runs[1].text, "terms");
}

}  // namespace
