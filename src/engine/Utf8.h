#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 text as code points, the way the engine's string type sees it. Bytes
// that are not valid UTF-8 read as U+FFFD, one per byte, so no text is refused.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view codePoints);
    static std::string Encode(char32_t codePoint);
    // Length in UTF-16 code units: the engine's string length, where a code
    // point beyond the basic plane counts twice.
    static std::size_t Utf16Length(std::string_view text);
};

}  // namespace engine
