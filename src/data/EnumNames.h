#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "json/ShortText.h"

// The JSON names of an enum. A specialisation lists every named value and says
// whether the enum is a flag set:
//   template <> struct EnumNames<Colour> {
//       static constexpr bool kFlags = false;
//       static constexpr std::pair<Colour, std::string_view> kEntries[] = {...};
//   };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::kEntries;
    EnumNames<E>::kFlags;
};

namespace enumtext {

// Names are ASCII: letters compare without the locale's case tables.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&lower](char x, char y) {
               return lower(x) == lower(y);
           });
}

// The "C" locale's white space, without a library call per character: every
// flag of every game read goes through here.
inline bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

template <NamedEnum E>
std::optional<E> ParseOne(std::string_view word) {
    word = Trim(word);
    // Servers write the names as declared; other cases are the rare path.
    for (const auto& [value, name] : EnumNames<E>::kEntries) {
        if (word == name)
            return value;
    }
    for (const auto& [value, name] : EnumNames<E>::kEntries) {
        if (EqualsIgnoreCase(word, name))
            return value;
    }
    long long number = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (ec == std::errc() && end == word.data() + word.size() && !word.empty())
        return static_cast<E>(number);
    return std::nullopt;
}

}  // namespace enumtext

// The value's name; for a flag set the names of its flags in ascending order
// joined by ", ". A value that names cannot express is given as its number.
template <NamedEnum E>
std::string EnumName(E value) {
    using U = std::underlying_type_t<E>;
    for (const auto& [entry, name] : EnumNames<E>::kEntries) {
        if (entry == value)
            return std::string(name);
    }
    if constexpr (EnumNames<E>::kFlags) {
        U remaining = static_cast<U>(value);
        std::string text;
        for (const auto& [entry, name] : EnumNames<E>::kEntries) {
            U bits = static_cast<U>(entry);
            if (bits != 0 && (remaining & bits) == bits) {
                if (!text.empty())
                    text += ", ";
                text += name;
                remaining = static_cast<U>(remaining & ~bits);
            }
        }
        if (remaining == 0 && !text.empty())
            return text;
    }
    return std::to_string(static_cast<long long>(static_cast<U>(value)));
}

// Reads a name (any letter case) or a number; for a flag set also names
// joined by commas. Nothing when a word names no value.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    // Nearly every text is one name exactly as declared; no name holds a
    // comma or white space around it, so this finds what the rules below do.
    for (const auto& [value, name] : EnumNames<E>::kEntries) {
        if (ShortTextEqual(text, name))
            return value;
    }
    if constexpr (EnumNames<E>::kFlags) {
        using U = std::underlying_type_t<E>;
        U bits = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t comma = text.find(',', start);
            std::string_view word = text.substr(
                start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            std::optional<E> one = enumtext::ParseOne<E>(word);
            if (!one)
                return std::nullopt;
            bits = static_cast<U>(bits | static_cast<U>(*one));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        return static_cast<E>(bits);
    } else {
        return enumtext::ParseOne<E>(text);
    }
}
