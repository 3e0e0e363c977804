#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/Json.h"

// Text to tree and back. Every parse of a server answer goes through here, so
// that the parser can be swapped if parse time ever shows in a frame.
class JsonText {
public:
    // Deeper documents are refused before they are parsed: reading, copying
    // and writing trees recurse per level. Real answers nest fewer than ten.
    static constexpr int kMaxDepth = 256;
    // The most characters of a value or a text that an error line quotes.
    static constexpr std::size_t kExcerptLength = 160;

    // The tree of well-formed text; otherwise nothing, with the reason in
    // error. Text nested deeper than kMaxDepth, and numbers out of range,
    // are as unreadable as broken syntax.
    static std::optional<Json> TryParse(std::string_view text, std::string* error = nullptr);
    // As TryParse, but unreadable text is thrown as JsonReadError.
    static Json Parse(std::string_view text);

    // Whether arrays and objects in the text nest deeper than maxDepth
    // (brackets inside strings do not count). Does not check the syntax.
    static bool NestsDeeperThan(std::string_view text, int maxDepth = kMaxDepth);

    // A value or a text for an error line: at most kExcerptLength characters,
    // cut ones ending in "...".
    static std::string Excerpt(const Json& value);
    static std::string Excerpt(std::string_view text);

    // Two-space indentation, one member per line.
    static std::string Indented(const Json& json);
    static std::string Compact(const Json& json);
};
