/*
 * Escapes text byte by byte: a predicate picks the bytes that pass unchanged, and the rest become
 * a percent sign and two hex digits. Escape runs the same loop with the form rules.
 */
#include "engine/Url.h"

namespace engine {

namespace {
bool IsAsciiLetterOrDigit(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9');
}
bool KeptInForms(unsigned char byte) {
    return IsAsciiLetterOrDigit(byte) || byte == '-' || byte == '_' || byte == '.' || byte == '*';
}
}  // namespace

std::string Url::Escape(std::string_view text) { return PercentEncode(text, KeptInForms, true); }

std::string Url::PercentEncode(std::string_view text, bool (*kept)(unsigned char byte),
                               bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte is the worst case, so appending never reallocates.
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Where char is signed, a byte above 0x7F would be negative and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (kept(byte)) {
            out += c;
        } else if (spaceAsPlus && byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace engine
