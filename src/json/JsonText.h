#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/JsonTree.h"
#include "json/JsonNode.h"

// Text to document, and trees to text. Every parse of outside text (server
// answers, push payloads, stored records) goes through here, into a document
// read in place; trees (nlohmann) are only built to be written.
class JsonText {
public:
    // Deeper documents are refused by the parser: readers and writers recurse
    // per level. Real answers nest fewer than ten.
    static constexpr int kMaxDepth = 256;
    // The most characters of a value or a text that an error line quotes.
    static constexpr std::size_t kExcerptLength = 160;

    // The document of well-formed text; otherwise nothing, with the reason in
    // error. Text nested deeper than kMaxDepth, and numbers out of range,
    // are as unreadable as broken syntax.
    static std::optional<JsonDocument> TryParse(std::string_view text, std::string* error = nullptr);
    // As TryParse, but unreadable text is thrown as JsonReadError.
    static JsonDocument Parse(std::string_view text);

    // A value or a text for an error line: at most kExcerptLength characters,
    // cut ones ending in "...".
    static std::string Excerpt(const Json& value);
    static std::string Excerpt(JsonNode value);
    static std::string Excerpt(std::string_view text);

    // Two-space indentation, one member per line.
    static std::string Indented(const Json& json);
    static std::string Compact(const Json& json);
};
