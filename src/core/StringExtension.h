#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text conversions shared by the analytics names, the profile and the topic screens.
class StringExtension {
public:
    // The byte encodings a text may be converted with; UTF-8 unless told.
    enum class Encoding { UTF8, ASCII, Unicode /* UTF-16, little endian */ };

    // "GamesList" -> "games_list", "TopicUIItem" -> "topic_ui_item".
    static std::string ToSplitByUnderscore(std::string_view text);
    // "daily_challenge" -> "dailyChallenge"; text without "_" stays as it is.
    static std::string FromSplitByUnderscoreToCamelCase(std::string_view text);
    static std::string ToTitleCase(std::string_view text);
    // ASCII letters only, as codes such as country codes need.
    static std::string ToUpperAscii(std::string_view text);
    static std::string ToLowerAscii(std::string_view text);
    // The first character upper case, the rest unchanged.
    static std::string ToFirstTitleCase(std::string_view text);
    // Every occurrence of from replaced by to, left to right; an empty from
    // replaces nothing.
    static std::string ReplaceAll(std::string_view text, std::string_view from,
                                  std::string_view to);
    // Every "&" as " And ".
    static std::string FormatSpecialCharactersToWord(std::string_view text);
    // Keeps letters a-z, digits and spaces; drops a possessive "s" after a quote.
    static std::string RemoveSpecialCharacters(std::string_view text);
    // A title (a topic's, say) as one word of a design event: "&" spelled
    // out, special characters dropped, then split by underscores.
    static std::string ToAnalyticsWord(std::string_view title);
    static void CopyToClipboard(const std::string& text);
    static std::string ToBase64(std::string_view text, Encoding encoding = Encoding::UTF8);
    // False with decoded = the text for empty text; true with the decoded
    // text for valid Base64; false with no decoded text for anything else.
    static bool TryParseBase64(std::string_view text, std::optional<std::string>& decoded,
                               Encoding encoding = Encoding::UTF8);
};
