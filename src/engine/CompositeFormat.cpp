/*
 * Expands a template in one pass from left to right, copying plain characters and replacing items
 * by their formatted arguments. Each helper returns an empty optional when it cannot apply, and
 * the main loop then copies the opening brace as ordinary text. That is how a faulty item survives
 * unchanged without any error being raised.
 */
#include "engine/CompositeFormat.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "engine/Culture.h"

namespace engine {

namespace {

std::optional<std::size_t> ParseIndex(std::string_view digits) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The end check refuses trailing characters: "1x" parses as 1 but stops early. An empty text,
    // a minus sign and a number too large for the type are refused as well.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return index;
}

std::string PaddedDecimal(long long value, std::size_t minDigits) {
    // Negating as unsigned is defined even for the lowest long long, whose magnitude has no signed
    // form. The sign is added after padding, so -5 with three digits gives "-005".
    std::string digits = std::to_string(value < 0 ? -static_cast<unsigned long long>(value)
                                                  : static_cast<unsigned long long>(value));
    if (digits.size() < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// The argument as the item's format string asks; none when the item cannot apply.
std::optional<std::string> FormatItem(const FormatArg& arg, std::string_view spec) {
    // "{0}" and "{0:}" both arrive here with an empty spec.
    if (spec.empty()) {
        if (const auto* text = std::get_if<std::string>(&arg))
            return *text;
        return std::to_string(std::get<long long>(arg));
    }
    const auto* number = std::get_if<long long>(&arg);
    if (number == nullptr)
        return std::nullopt;
    const char kind = spec.front();
    const std::string_view precision = spec.substr(1);
    // A bare letter means width 0, so "D" pads nothing and "N" acts as "N0".
    const std::optional<std::size_t> width =
        precision.empty() ? std::optional<std::size_t>(0) : ParseIndex(precision);
    if (!width)
        return std::nullopt;
    if (kind == 'D' || kind == 'd')
        return PaddedDecimal(*number, *width);
    // Any other number of decimals, such as "N2", is not supported and leaves the item as written.
    if ((kind == 'N' || kind == 'n') && *width == 0)
        return Culture::FormatN0(*number);
    return std::nullopt;
}

}  // namespace

std::string CompositeFormat(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before items, so "{{0}}" gives "{0}" and not the argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view item = format.substr(i + 1, close - i - 1);
                const std::size_t colon = item.find(':');
                const std::optional<std::size_t> index = ParseIndex(item.substr(0, colon));
                const std::string_view spec =
                    colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
                if (index && *index < args.size()) {
                    if (std::optional<std::string> text = FormatItem(args[*index], spec)) {
                        out += *text;
                        // The loop's own increment then steps past the closing brace. Inserted
                        // text is not scanned again, so braces inside an argument stay plain.
                        i = close;
                        continue;
                    }
                }
            }
        }
        // A failed item gives up only its first brace, and scanning goes on right behind it. With
        // "B" as argument 0, "{a {0}" therefore becomes "{a B".
        out += c;
    }
    return out;
}

}  // namespace engine
