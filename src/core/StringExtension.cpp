/*
 * Converts texts between naming styles, letter cases and Base64, keeping no state. Steps that look
 * at single characters decode the UTF-8 text to code points and encode the result again, while the
 * ASCII case changes and ReplaceAll work on the bytes directly. ToAnalyticsWord chains three other
 * conversions whose order matters. ToBase64 and TryParseBase64 are counterparts through ToBytes
 * and FromBytes, so a text survives the round trip only when both are given the same encoding.
 */
#include "core/StringExtension.h"

#include <sodium.h>

#include <vector>

#include "engine/Clipboard.h"
#include "engine/Culture.h"
#include "engine/Debug.h"
#include "engine/Utf8.h"

namespace {

bool IsWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}
bool IsAsciiUpper(char32_t cp) {
    return cp >= U'A' && cp <= U'Z';
}
bool IsAsciiLower(char32_t cp) {
    return cp >= U'a' && cp <= U'z';
}

// The second loop stops at start, so a text of nothing but white space gives an empty result.
std::u32string Trimmed(std::u32string text) {
    std::size_t start = 0;
    while (start < text.size() && IsWhiteSpace(text[start]))
        ++start;
    std::size_t end = text.size();
    while (end > start && IsWhiteSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

std::string ToBytes(std::string_view text, StringExtension::Encoding encoding) {
    using Encoding = StringExtension::Encoding;
    if (encoding == Encoding::UTF8)
        return std::string(text);
    std::string bytes;
    for (char32_t cp : engine::Utf8::Decode(text)) {
        if (encoding == Encoding::ASCII) {
            bytes += cp < 0x80 ? std::string(1, static_cast<char>(cp)) : cp >= 0x10000 ? "??" : "?";
            continue;
        }
        auto unit = [&bytes](char32_t u) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>((u >> 8) & 0xFF);
        };
        if (cp >= 0x10000) {
            // A code point above 0xFFFF becomes a surrogate pair: U+1F600 leaves 0xF600, whose
            // upper bits give 0xD83D and lower ten bits 0xDE00, written as the bytes 3D D8 00 DE.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return bytes;
}

std::string FromBytes(const std::vector<unsigned char>& bytes, StringExtension::Encoding encoding) {
    using Encoding = StringExtension::Encoding;
    std::u32string points;
    if (encoding == Encoding::UTF8) {
        return engine::Utf8::Encode(engine::Utf8::Decode(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    }
    if (encoding == Encoding::ASCII) {
        for (unsigned char b : bytes)
            points += b < 0x80 ? char32_t(b) : U'?';
        return engine::Utf8::Encode(points);
    }
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // A single byte left at the end cannot form a unit and becomes one replacement character.
        if (i + 1 >= bytes.size()) {
            points += U'\uFFFD';
            break;
        }
        const char32_t unit = bytes[i] | (char32_t(bytes[i + 1]) << 8);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // A pair needs four bytes. If the second unit is missing or is no low surrogate, the high
        // one is replaced below and the next unit is read on its own.
        if (high && i + 3 < bytes.size()) {
            const char32_t low = bytes[i + 2] | (char32_t(bytes[i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                points += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                // Together with the loop's own step this moves past all four bytes of the pair.
                i += 2;
                continue;
            }
        }
        points += (unit >= 0xD800 && unit <= 0xDFFF) ? U'\uFFFD' : unit;
    }
    return engine::Utf8::Encode(points);
}

}  // namespace

// Bytes of multi-byte UTF-8 characters are 0x80 or above and fall outside a-z, so they pass
// through unchanged whatever the locale.
std::string StringExtension::ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string StringExtension::ToLowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string StringExtension::ToSplitByUnderscore(std::string_view text) {
    std::u32string compact;
    for (char32_t cp : engine::Utf8::Decode(text))
        if (!IsWhiteSpace(cp))
            compact += cp;
    // "_" before a capital that follows a lower-case letter or that starts a
    // capitalised word, never at the very start.
    std::u32string split;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char32_t cp = compact[i];
        const bool startsWord = i + 1 < compact.size() && IsAsciiLower(compact[i + 1]);
        const bool followsLower = i > 0 && IsAsciiLower(compact[i - 1]);
        if (i > 0 && IsAsciiUpper(cp) && (startsWord || followsLower))
            split += U'_';
        split += cp;
    }
    // Lower-casing comes last because the word boundaries are found by the capitals.
    return engine::Culture::ToLower(engine::Utf8::Encode(Trimmed(split)));
}

std::string StringExtension::FromSplitByUnderscoreToCamelCase(std::string_view text) {
    if (text.empty() || text.find('_') == std::string_view::npos)
        return std::string(text);
    std::u32string joined;
    const std::u32string points = engine::Utf8::Decode(text);
    std::size_t start = 0;
    // Each part between underscores gets a capital and a lower-case rest. Empty parts add nothing,
    // so "a__b" becomes "AB" here and "aB" in the end.
    while (start <= points.size()) {
        std::size_t end = points.find(U'_', start);
        if (end == std::u32string::npos)
            end = points.size();
        for (std::size_t i = start; i < end; ++i)
            joined += i == start ? engine::Culture::ToUpper(points[i])
                                 : engine::Culture::ToLower(points[i]);
        start = end + 1;
    }
    // A text made only of underscores has no parts and is returned as it came.
    if (joined.empty())
        return std::string(text);
    // The loop capitalised the first part as well, which camel case does not want.
    joined[0] = engine::Culture::ToLower(joined[0]);
    return engine::Utf8::Encode(joined);
}

std::string StringExtension::ToTitleCase(std::string_view text) {
    return engine::Culture::ToTitleCase(text);
}

std::string StringExtension::ToFirstTitleCase(std::string_view text) {
    if (text.empty()) {
        engine::Debug::Log("Empty String");
        return std::string(text);
    }
    std::u32string points = engine::Utf8::Decode(text);
    points[0] = engine::Culture::ToUpper(points[0]);
    return engine::Utf8::Encode(points);
}

std::string StringExtension::ReplaceAll(std::string_view text, std::string_view from,
                                        std::string_view to) {
    if (from.empty())
        return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos;
         at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        // The search goes on behind the match in the source text, so what was inserted is not
        // searched again: replacing "a" by "aa" ends normally.
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string StringExtension::FormatSpecialCharactersToWord(std::string_view text) {
    return ReplaceAll(text, "&", " And ");
}

std::string StringExtension::ToAnalyticsWord(std::string_view title) {
    // "&" has to be spelled out before special characters are dropped, or it would be lost. "Rock
    // & Roll's" loses its quote and "s", then its spaces, and the capital of " And " marks the
    // word boundary: "rock_and_roll".
    return ToSplitByUnderscore(RemoveSpecialCharacters(FormatSpecialCharactersToWord(title)));
}

std::string StringExtension::RemoveSpecialCharacters(std::string_view text) {
    const std::u32string points = engine::Utf8::Decode(text);
    std::u32string kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t cp = points[i];
        const char32_t lower = IsAsciiUpper(cp) ? cp + 32 : cp;
        const bool allowed = IsAsciiLower(lower) || (cp >= U'0' && cp <= U'9') || cp == U' ';
        // The look back uses the source points, because the quote itself was not added to kept.
        const bool possessive =
            lower == U's' && i > 0 && (points[i - 1] == U'\'' || points[i - 1] == U'"');
        if (allowed && !possessive)
            kept += cp;
    }
    return engine::Utf8::Encode(kept);
}

void StringExtension::CopyToClipboard(const std::string& text) {
    engine::Clipboard::Set(text);
}

std::string StringExtension::ToBase64(std::string_view text, Encoding encoding) {
    if (text.empty())
        return std::string(text);
    const std::string bytes = ToBytes(text, encoding);
    // The length counts the terminating zero: three bytes give four characters and a length of 5.
    const std::size_t length =
        sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string encoded(length, '\0');
    sodium_bin2base64(encoded.data(), length, reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(length - 1);  // the terminating zero
    return encoded;
}

bool StringExtension::TryParseBase64(std::string_view text, std::optional<std::string>& decoded,
                                     Encoding encoding) {
    if (text.empty()) {
        decoded = std::string(text);
        return false;
    }
    // Base64 text decodes to fewer bytes than it has characters, so a buffer of the text's size is
    // enough; it is cut to the real length afterwards.
    std::vector<unsigned char> bytes(text.size());
    std::size_t length = 0;
    const char* end = nullptr;
    const int result = sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(),
                                         " \t\r\n", &length, &end, sodium_base64_VARIANT_ORIGINAL);
    // Given an end pointer, sodium can report success although it stopped at a foreign character,
    // so only an end at the end of the text proves that all of it was decoded.
    if (result != 0 || end != text.data() + text.size()) {
        decoded.reset();
        return false;
    }
    bytes.resize(length);
    decoded = FromBytes(bytes, encoding);
    return true;
}
