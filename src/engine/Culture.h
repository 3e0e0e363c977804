#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace engine {

// The device culture as far as the client uses it: number group separators
// and case rules. A new world starts with the default (English, "," groups);
// the app or a test may set another.
class Culture {
public:
    struct Info {
        std::string name = "en-US";
        std::string groupSeparator = ",";
        // The short time pattern ("t"): h/hh 12-hour, H/HH 24-hour, mm minutes,
        // tt the day-half designator; other characters are copied.
        std::string shortTimePattern = "h:mm tt";
        std::string amDesignator = "AM";
        std::string pmDesignator = "PM";
    };

    static const Info& Current();
    static void SetCurrent(Info info);

    // A whole number with the current culture's group separators and no
    // decimals (the engine's "N0" format).
    static std::string FormatN0(long long value);
    // A time of day in the current culture's short time pattern.
    static std::string FormatShortTime(const std::tm& time);

    // Case mappings of single code points and of UTF-8 text; these follow the
    // Unicode simple mappings and do not vary by culture.
    static char32_t ToUpper(char32_t codePoint);
    static char32_t ToLower(char32_t codePoint);
    static bool IsUpper(char32_t codePoint);
    static bool IsLower(char32_t codePoint);
    static bool IsLetter(char32_t codePoint);
    static std::string ToUpper(std::string_view text);
    static std::string ToLower(std::string_view text);

    // Title case: the first letter of every word upper case and its other
    // letters lower case; a word written all in capitals (an acronym) stays.
    static std::string ToTitleCase(std::string_view text);
};

}  // namespace engine
