// Server-given ids placed in request paths: the escaped form is always exactly
// one path segment (never a dot segment) and decodes back to the id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/UrlEscape.h"
#include "engine/Url.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size()) std::abort();  // a cut escape
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) std::abort();
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool Unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string segment = device::EscapePathSegment(text);
    for (char c : segment)
        if (!Unreserved(c) && c != '%')
            std::abort();
    if (segment == "." || segment == "..")
        std::abort();
    if (Decode(segment) != text)
        std::abort();

    // The form-style escape never lets a separator through as itself.
    const std::string form = engine::Url::Escape(text);
    for (char c : form)
        if (c == '&' || c == '=' || c == '#' || c == '?' || c == '/' || c == ' ')
            std::abort();
    return 0;
}
