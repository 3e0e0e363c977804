/*
 * Holds the current culture and formats numbers and times from its fields, while the case
 * functions use one fixed Unicode locale and ignore the culture. Text functions decode UTF-8 to
 * code points, change those and encode the result again, so letters outside ASCII are handled
 * whole. The culture is a single shared object, and a reference from Current shows the new values
 * after SetCurrent.
 */
#include "engine/Culture.h"

#include <locale>
#include <stdexcept>

#include "engine/StaticState.h"
#include "engine/Utf8.h"

namespace engine {

namespace {
Culture::Info current;
StaticReset reset{[] { current = Culture::Info{}; }};

// The C library's Unicode character tables, through the C.UTF-8 locale that
// every glibc system has; the plain C locale (ASCII only) when it is missing.
const std::ctype<wchar_t>& Unicode() {
    // Static because the returned facet lives only as long as a locale that holds it. The names
    // are also tried just once; std::locale throws for a name the system does not know.
    static const std::locale locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8"}) {
            try {
                return std::locale(name);
            } catch (const std::runtime_error&) {
            }
        }
        return std::locale::classic();
    }();
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

// Maps one code point to one code point, so the count stays the same though the length in bytes
// may not.
std::string MapText(std::string_view text, char32_t (*map)(char32_t)) {
    std::u32string points = Utf8::Decode(text);
    for (char32_t& cp : points)
        cp = map(cp);
    return Utf8::Encode(points);
}

bool IsWordPart(char32_t cp) {
    // Both apostrophes belong to the word, so "don't" becomes "Don't" and not "Don'T".
    return Culture::IsLetter(cp) || (cp >= U'0' && cp <= U'9') || cp == U'\'' || cp == U'\u2019';
}
}  // namespace

const Culture::Info& Culture::Current() {
    return current;
}
void Culture::SetCurrent(Info info) {
    current = std::move(info);
}

std::string Culture::FormatShortTime(const std::tm& time) {
    const std::string& pattern = current.shortTimePattern;
    auto twoDigits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        // Counts how often the pattern character repeats, since "h" and "hh" differ. With "h:mm
        // tt", 13:05 gives "1:05 PM".
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == pattern[i])
            ++run;
        const char c = pattern[i];
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
        if (c == 'h')
            out += run >= 2 ? twoDigits(hour12) : std::to_string(hour12);
        else if (c == 'H')
            out += run >= 2 ? twoDigits(time.tm_hour) : std::to_string(time.tm_hour);
        else if (c == 'm')
            out += run >= 2 ? twoDigits(time.tm_min) : std::to_string(time.tm_min);
        else if (c == 't')
            out += time.tm_hour < 12 ? current.amDesignator : current.pmDesignator;
        else
            out.append(run, c);
        i += run;
    }
    return out;
}

std::string Culture::FormatN0(long long value) {
    const bool negative = value < 0;
    // Digits of the magnitude, built from an unsigned value so LLONG_MIN works.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the digits left, itself included, are a multiple of
        // three. 1234567 has seven digits, so separators come at i = 1 and i = 4, giving
        // "1,234,567" with a comma. The test on i keeps one from leading the number.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += current.groupSeparator;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

char32_t Culture::ToUpper(char32_t cp) {
    // The cast keeps the code point whole, as wchar_t is 32 bits wide on Linux.
    return static_cast<char32_t>(Unicode().toupper(static_cast<wchar_t>(cp)));
}
char32_t Culture::ToLower(char32_t cp) {
    return static_cast<char32_t>(Unicode().tolower(static_cast<wchar_t>(cp)));
}
bool Culture::IsUpper(char32_t cp) {
    return Unicode().is(std::ctype_base::upper, static_cast<wchar_t>(cp));
}
bool Culture::IsLower(char32_t cp) {
    return Unicode().is(std::ctype_base::lower, static_cast<wchar_t>(cp));
}
bool Culture::IsLetter(char32_t cp) {
    // ASCII digits are ruled out whatever the locale's table says.
    return Unicode().is(std::ctype_base::alpha, static_cast<wchar_t>(cp)) &&
           !(cp >= U'0' && cp <= U'9');
}

std::string Culture::ToUpper(std::string_view text) {
    // The lambda picks the code point overload and turns into the plain function pointer MapText
    // takes.
    return MapText(text, [](char32_t cp) { return ToUpper(cp); });
}
std::string Culture::ToLower(std::string_view text) {
    return MapText(text, [](char32_t cp) { return ToLower(cp); });
}

std::string Culture::ToTitleCase(std::string_view text) {
    std::u32string points = Utf8::Decode(text);
    std::size_t i = 0;
    while (i < points.size()) {
        if (!IsWordPart(points[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        // Stays true until a letter that is not upper case turns up; digits and apostrophes have
        // no say.
        bool allUpper = true;
        for (; end < points.size() && IsWordPart(points[end]); ++end)
            if (IsLetter(points[end]) && !IsUpper(points[end]))
                allUpper = false;
        if (!allUpper) {
            bool first = true;
            for (std::size_t k = i; k < end; ++k) {
                if (!IsLetter(points[k]))
                    continue;
                // The first letter need not be the first character: "3d" becomes "3D". "hello
                // WORLD" becomes "Hello WORLD", while the mixed "mcDONALD" becomes "Mcdonald".
                points[k] = first ? ToUpper(points[k]) : ToLower(points[k]);
                first = false;
            }
        }
        i = end;
    }
    return Utf8::Encode(points);
}

}  // namespace engine
