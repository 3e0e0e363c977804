#include <gtest/gtest.h>

#include <string>

#include "json/ShortText.h"

namespace {

// Texts of every length up to a few words: equal ones compare equal, and a
// difference at any one position (first, last, inside a word, in the word
// that overlaps the one before) is seen.
TEST(ShortText, SeesADifferenceAtEveryPositionOfEveryLength) {
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string a;
        for (std::size_t i = 0; i < length; ++i)
            a += static_cast<char>('a' + i % 26);
        const std::string same = a;
        EXPECT_TRUE(ShortTextEqual(a, same)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = a;
            other[at] = '_';
            EXPECT_FALSE(ShortTextEqual(a, other)) << length << " at " << at;
            EXPECT_FALSE(ShortTextEqual(other, a)) << length << " at " << at;
        }
        EXPECT_FALSE(ShortTextEqual(a, a + "x")) << length;
    }
}

// Only the viewed characters count, not what lies behind them.
TEST(ShortText, ComparesOnlyTheViewedCharacters) {
    const std::string whole = "challenger_state_and_more";
    EXPECT_TRUE(ShortTextEqual(std::string_view(whole).substr(0, 16), "challenger_state"));
    EXPECT_FALSE(ShortTextEqual(std::string_view(whole).substr(0, 16), "challenger_score"));
    EXPECT_TRUE(ShortTextEqual(std::string_view(whole).substr(0, 2), "ch"));
}

}  // namespace
