/*
 * Formats times of day under several short-time patterns, making each pattern current before
 * formatting.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/Culture.h"
#include "support/TestWorld.h"

namespace {

class CultureShortTimeTest : public testsupport::WorldTest {};

std::tm At(int hour, int minute) {
    std::tm time{};
    time.tm_hour = hour;
    time.tm_min = minute;
    return time;
}

TEST_F(CultureShortTimeTest, TimesFollowTheCulturesShortPattern) {
    struct Case {
        std::string pattern;
        int hour;
        int minute;
        std::string text;
    };
    // On the 12-hour clock hour 0 reads 12 AM, hour 12 reads 12 PM and 23 becomes 11 PM. HH pads 7
    // to 07, while H leaves it bare.
    const std::vector<Case> cases = {
        {"h:mm tt", 0, 5, "12:05 AM"},  {"h:mm tt", 9, 30, "9:30 AM"},
        {"h:mm tt", 12, 0, "12:00 PM"}, {"h:mm tt", 23, 59, "11:59 PM"},
        {"HH:mm", 7, 3, "07:03"},       {"H.mm", 7, 3, "7.03"},
    };
    for (const auto& c : cases) {
        // A fresh culture for each case keeps one pattern from carrying over.
        engine::Culture::Info culture;
        culture.shortTimePattern = c.pattern;
        engine::Culture::SetCurrent(culture);
        EXPECT_EQ(engine::Culture::FormatShortTime(At(c.hour, c.minute)), c.text) << c.pattern;
    }
}

}  // namespace
