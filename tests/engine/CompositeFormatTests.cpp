/*
 * Checks how numbered items in a format string are replaced by texts and numbers, and that an item
 * which cannot be filled stays in the result as written. Number grouping is checked again under a
 * second culture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CompositeFormat.h"
#include "engine/Culture.h"
#include "support/TestWorld.h"

namespace {

class CompositeFormatTest : public testsupport::WorldTest {};

TEST_F(CompositeFormatTest, FillsItemsWithTextsAndFormattedNumbers) {
    struct Case {
        const char* format;
        std::vector<engine::FormatArg> args;
        const char* expected;
    };
    // D2 sets a minimum of two digits and does not count the sign: -5 gives -05, while 123 stays
    // whole. Index 1 with a single argument has nothing to show, so {1} remains.
    const std::vector<Case> cases = {
        {"{0} of {1}", {std::string("3"), std::string("5")}, "3 of 5"},
        {"{0:D1}h:{1:D2}m:{2:D2}s", {0LL, 1LL, 30LL}, "0h:01m:30s"},
        {"{0:D1}h:{1:D2}m:{2:D2}s", {0LL, -1LL, -5LL}, "0h:-01m:-05s"},
        {"{0:D2}", {123LL}, "123"},
        {"{0:N0} coins", {1234567LL}, "1,234,567 coins"},
        {"{0}", {-42LL}, "-42"},
        {"{{0}} is {0}", {std::string("x")}, "{0} is x"},
        {"{1} missing", {std::string("x")}, "{1} missing"},
        {"{0:D2} on text", {std::string("x")}, "{0:D2} on text"},
        {"unclosed {0", {std::string("x")}, "unclosed {0"},
        {"{10}", {std::string("a")}, "{10}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::CompositeFormat(c.format, c.args), c.expected) << c.format;
}

TEST_F(CompositeFormatTest, GroupsFollowTheCurrentCulture) {
    engine::Culture::SetCurrent({"de-DE", "."});
    EXPECT_EQ(engine::CompositeFormat("{0:N0}", {9876543LL}), "9.876.543");
}

}  // namespace
