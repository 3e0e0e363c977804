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

// A node reads every kind of value where the parser left it: members after
// nested containers and numbers are found, a key given twice reads as its
// last value, and the whole document copies into the tree a parse of the
// same text builds.
TEST(JsonTextTest, ANodeReadsEveryKindOfValueInPlace) {
    const std::string text = R"({"nested": {"list": [1, [2, 3], {"x": -4}], "e": {}},
        "int": -9007199254740993, "big": 18446744073709551615, "real": 2.5e-3,
        "yes": true, "no": false, "none": null, "empty": [], "text": "a\u0000b\"c",
        "twice": 1, "after": "last", "twice": 2})";
    const JsonDocument document = JsonText::Parse(text);
    const JsonNode root = document.Root();

    struct Case {
        const char* key;
        const char* type;
        std::size_t size;
    };
    const Case cases[] = {
        {"nested", "object", 2}, {"int", "number", 0}, {"big", "number", 0},
        {"real", "number", 0},   {"yes", "boolean", 0}, {"no", "boolean", 0},
        {"none", "null", 0},     {"empty", "array", 0}, {"text", "string", 0},
        {"missing", "null", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(root.Find(c.key).type_name(), c.type);
        EXPECT_EQ(root.Find(c.key).size(), c.size);
    }
    EXPECT_EQ(root.size(), 12u);
    EXPECT_TRUE(root.contains("none"));
    EXPECT_FALSE(root.contains("missing"));

    std::int64_t whole = 0;
    EXPECT_TRUE(root["int"].TryInt64(whole));
    EXPECT_EQ(whole, -9007199254740993);
    EXPECT_FALSE(root["int"].is_number_unsigned());
    EXPECT_TRUE(root["big"].is_number_big_unsigned());
    EXPECT_FALSE(root["big"].TryInt64(whole));
    EXPECT_EQ(root["big"].Uint64(), 18446744073709551615u);
    EXPECT_TRUE(root["real"].is_number_float());
    EXPECT_DOUBLE_EQ(root["real"].Double(), 2.5e-3);
    EXPECT_FALSE(root["real"].TryInt64(whole));
    EXPECT_TRUE(root["yes"].Bool());
    EXPECT_FALSE(root["no"].Bool());
    EXPECT_EQ(root["text"].String(), std::string_view("a\0b\"c", 5));
    EXPECT_EQ(root["twice"].Int64(), 2);
    EXPECT_EQ(root["after"].String(), "last");
    EXPECT_EQ(root["nested"]["list"].size(), 3u);
    EXPECT_EQ(root["nested"]["list"].ToTree(), Json::parse("[1, [2, 3], {\"x\": -4}]"));
    // A value of the wrong kind reads as that kind's zero.
    EXPECT_EQ(root["text"].Int64(), 0);
    EXPECT_EQ(root["int"].String(), "");

    Json tree = Json::parse(text);
    tree["twice"] = 2;  // the tree keeps a repeated key's first place
    EXPECT_EQ(JsonText::Compact(root.ToTree()), JsonText::Compact(tree));
}

}  // namespace
