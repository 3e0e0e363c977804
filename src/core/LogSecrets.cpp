#include "core/LogSecrets.h"

#include <array>

namespace {

// JSON member names whose values are credentials, as the server and the
// sign-in services name them.
constexpr std::array<std::string_view, 9> kSecretKeys{"password",
                                                      "access_token",
                                                      "refresh_token",
                                                      "facebook_access_token",
                                                      "authorization_code",
                                                      "identity_token",
                                                      "registration_token",
                                                      "push_token",
                                                      "token"};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The quote that opens a string at `at`: `"` or, inside JSON that itself sits
// in a string, `\"`. Empty when no string opens there.
std::string_view QuoteAt(std::string_view text, std::size_t at) {
    if (text.compare(at, 2, "\\\"") == 0)
        return "\\\"";
    if (text.compare(at, 1, "\"") == 0)
        return "\"";
    return {};
}

// The end of a string's content that opened with `quote`: the index of its
// closing quote, or npos when it never closes.
std::size_t StringEnd(std::string_view text, std::size_t from, std::string_view quote) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (quote == "\"" && text[i] == '\\') {
            ++i;  // an escaped character, never the closing quote
            continue;
        }
        if (quote == "\\\"" && text.compare(i, 3, "\\\\\\") == 0) {
            i += 2;  // an escaped backslash or quote inside the nested string
            continue;
        }
        if (text.compare(i, quote.size(), quote) == 0)
            return i;
    }
    return std::string_view::npos;
}

// Masks the string value of a member named key that starts at keyQuote, when
// there is one; returns where scanning goes on.
std::size_t MaskMember(std::string& text, std::size_t keyQuote, std::string_view quote,
                       std::string_view key) {
    std::size_t at = keyQuote + quote.size() + key.size();
    if (text.compare(at, quote.size(), quote) != 0)
        return keyQuote + 1;
    at += quote.size();
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (at >= text.size() || text[at] != ':')
        return keyQuote + 1;
    ++at;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    const std::string_view valueQuote = QuoteAt(text, at);
    if (valueQuote.empty())
        return at;  // null, a number or an object: nothing to hide
    const std::size_t contentStart = at + valueQuote.size();
    std::size_t contentEnd = StringEnd(text, contentStart, valueQuote);
    if (contentEnd == std::string_view::npos)
        contentEnd = text.size();  // cut off: hide the rest
    text.replace(contentStart, contentEnd - contentStart, LogSecrets::SECURED);
    return contentStart + LogSecrets::SECURED.size();
}

void MaskJsonMembers(std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view quote = QuoteAt(text, i);
        if (quote.empty())
            continue;
        for (std::string_view key : kSecretKeys) {
            if (text.compare(i + quote.size(), key.size(), key) != 0)
                continue;
            const std::size_t next = MaskMember(text, i, quote, key);
            if (next > i + 1) {
                i = next - 1;
                break;
            }
        }
    }
}

void MaskBearerTokens(std::string& text) {
    constexpr std::string_view kBearer = "Bearer ";
    for (std::size_t at = text.find(kBearer); at != std::string::npos;
         at = text.find(kBearer, at + 1)) {
        const std::size_t start = at + kBearer.size();
        std::size_t end = start;
        while (end < text.size() && !IsSpace(text[end]) && text[end] != '"' && text[end] != '\\' &&
               text[end] != ',')
            ++end;
        if (end == start)
            continue;
        text.replace(start, end - start, LogSecrets::SECURED);
    }
}

}  // namespace

std::string LogSecrets::Mask(std::string_view text) {
    std::string masked(text);
    MaskJsonMembers(masked);
    MaskBearerTokens(masked);
    return masked;
}
