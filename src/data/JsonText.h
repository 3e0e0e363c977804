#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/Json.h"

// Text to tree and back. Every parse of a server answer goes through here, so
// that the parser can be swapped if parse time ever shows in a frame.
class JsonText {
public:
    // The tree of well-formed text; otherwise nothing, with the reason in error.
    static std::optional<Json> TryParse(std::string_view text, std::string* error = nullptr);
    // As TryParse, but a syntax error is thrown as JsonReadError.
    static Json Parse(std::string_view text);

    // Two-space indentation, one member per line.
    static std::string Indented(const Json& json);
    static std::string Compact(const Json& json);
};
