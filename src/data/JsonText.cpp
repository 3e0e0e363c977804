/*
 * Turns text into JSON trees and trees back into text, and cuts long values short for error
 * messages. Parse is a throwing wrapper around TryParse, which measures nesting on the raw text
 * before it builds a tree. The two Excerpt overloads work together: the tree one gathers just
 * enough text, the text one makes the final cut.
 */
#include "data/JsonText.h"

std::optional<Json> JsonText::TryParse(std::string_view text, std::string* error) {
    if (NestsDeeperThan(text)) {
        if (error != nullptr)
            *error = "Unreadable JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        // Parse again with exceptions only to learn where the text breaks. A
        // number out of range fails as out_of_range, not as a parse error.
        if (error != nullptr) {
            try {
                Json unused = Json::parse(text.begin(), text.end());
                *error = "Unreadable JSON";
            } catch (const Json::exception& e) {
                *error = Excerpt(std::string_view(e.what()));
            }
        }
        return std::nullopt;
    }
    return parsed;
}

Json JsonText::Parse(std::string_view text) {
    std::string error;
    std::optional<Json> parsed = TryParse(text, &error);
    if (!parsed)
        throw JsonReadError(error);
    return std::move(*parsed);
}

// Counts open brackets outside strings without checking that they match. With maxDepth 2,
// [[1],[2]] peaks at 2 and passes, while [[[ returns true at its third bracket.
bool JsonText::NestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::string JsonText::Excerpt(const Json& value) {
    // Containers are cut before they are written out whole: a large answer
    // costs no more than its first members.
    if (!value.is_structured())
        return Excerpt(std::string_view(Compact(value)));
    std::string text(1, value.is_array() ? '[' : '{');
    // The limit is tested before each element, so the text may overshoot it; the last Excerpt then
    // trims that, closing bracket included.
    for (auto it = value.begin(); it != value.end() && text.size() <= kExcerptLength; ++it) {
        if (it != value.begin())
            text += ',';
        if (value.is_object())
            text += Compact(Json(it.key())) + ':';
        text += Excerpt(it.value());
    }
    text += value.is_array() ? ']' : '}';
    return Excerpt(std::string_view(text));
}

std::string JsonText::Excerpt(std::string_view text) {
    if (text.size() <= kExcerptLength)
        return std::string(text);
    // Cut before a character, not inside one.
    std::size_t cut = kExcerptLength;
    // UTF-8 continuation bytes look like 10xxxxxx. If the cut falls on the A9 of C3 A9, it moves
    // back to C3 and drops both.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string JsonText::Indented(const Json& json) {
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Invalid UTF-8 is written as U+FFFD; the default handler would throw.
std::string JsonText::Compact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}
