#pragma once

#include <string>
#include <string_view>

namespace engine {

class Url {
public:
    // The engine's URL escape, form style: the UTF-8 bytes of the text, with
    // letters, digits and "-_.*" kept, a space written as "+" and every other
    // byte as "%XX" (upper-case hex).
    static std::string Escape(std::string_view text);

    // The bytes of the text that `kept` accepts as they are, every other one
    // as "%XX" (upper-case hex); with spaceAsPlus a space becomes "+".
    static std::string PercentEncode(std::string_view text, bool (*kept)(unsigned char byte),
                                     bool spaceAsPlus = false);
};

}  // namespace engine
