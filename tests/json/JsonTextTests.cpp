#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/JsonText.h"

namespace {

// Every value of a document of its own, as texts, so that a document that
// lost its storage to another shows.
std::vector<std::string> Texts(const JsonDocument& document) {
    std::vector<std::string> texts;
    for (JsonNode item : document.Root().Find("items").Items())
        texts.emplace_back(item.String());
    return texts;
}

std::string Items(const std::string& prefix, int count) {
    std::string text = R"({"items": [)";
    for (int i = 0; i < count; ++i)
        text += (i ? ",\"" : "\"") + prefix + std::to_string(i) + "\"";
    return text + "]}";
}

std::vector<std::string> Expected(const std::string& prefix, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(prefix + std::to_string(i));
    return texts;
}

// A finished document's storage serves the next parse: documents alive at
// the same time never share it, whichever order they end in and whatever
// their sizes, and a failed parse leaves the live ones as they were.
TEST(JsonTextTest, DocumentsAliveTogetherKeepTheirOwnValuesWhileStorageIsReused) {
    struct Step {
        const char* prefix;
        int count;
    };
    const std::vector<std::vector<Step>> orders = {
        {{"small-", 3}, {"large-", 5000}, {"medium-", 200}},
        {{"large-", 5000}, {"small-", 3}, {"medium-", 200}},
    };
    for (const auto& order : orders) {
        std::optional<JsonDocument> first = JsonText::Parse(Items(order[0].prefix, order[0].count));
        std::optional<JsonDocument> second = JsonText::Parse(Items(order[1].prefix, order[1].count));
        first.reset();
        // Takes what the first left behind.
        const JsonDocument third = JsonText::Parse(Items(order[2].prefix, order[2].count));
        EXPECT_FALSE(JsonText::TryParse(R"({"items": [)"));
        EXPECT_EQ(Texts(*second), Expected(order[1].prefix, order[1].count));
        EXPECT_EQ(Texts(third), Expected(order[2].prefix, order[2].count));
        second.reset();
        const JsonDocument fourth = JsonText::Parse(Items("again-", 10));
        EXPECT_EQ(Texts(third), Expected(order[2].prefix, order[2].count));
        EXPECT_EQ(Texts(fourth), Expected("again-", 10));
    }
}

// A document moved to its owner keeps its values, and the moved-from one
// gives nothing back to be reused twice.
TEST(JsonTextTest, AMovedDocumentKeepsItsValues) {
    JsonDocument moved = JsonText::Parse(Items("kept-", 50));
    JsonDocument owner = std::move(moved);
    {
        const JsonDocument ended = JsonText::Parse(Items("gone-", 50));
    }
    const JsonDocument next = JsonText::Parse(Items("next-", 50));
    const JsonDocument other = JsonText::Parse(Items("other-", 50));
    EXPECT_EQ(Texts(owner), Expected("kept-", 50));
    EXPECT_EQ(Texts(next), Expected("next-", 50));
    EXPECT_EQ(Texts(other), Expected("other-", 50));
}

}  // namespace
