#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iterator>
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

// A key of a name for the table below: its length and three of its letters.
constexpr std::size_t NameKey(std::string_view name) {
    if (name.empty())
        return 0;
    const auto at = [&name](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(name[i])); };
    return name.size() * 31 + at(0) * 7 + at(name.size() / 2) * 3 + at(name.size() - 1);
}

// The names of an enum in an open-addressed table built at compile time: a
// name read from an answer is found by one key and, nearly always, one
// compare, where a walk of the names would compare against each in turn.
// Slots hold an entry's index + 1; names come in their declared order, so a
// name declared twice finds its first entry, as a walk would.
template <NamedEnum E>
struct NameTable {
    static constexpr std::size_t kEntries = std::size(EnumNames<E>::kEntries);
    static constexpr std::size_t kSlots = [] {
        std::size_t size = 8;
        while (size < 4 * kEntries)
            size *= 2;
        return size;
    }();
    static constexpr std::array<std::uint16_t, kSlots> kTable = [] {
        static_assert(kEntries < 0xFFFF);
        std::array<std::uint16_t, kSlots> slots{};
        for (std::size_t e = 0; e < kEntries; ++e) {
            std::size_t i = NameKey(EnumNames<E>::kEntries[e].second) & (kSlots - 1);
            while (slots[i] != 0)
                i = (i + 1) & (kSlots - 1);
            slots[i] = static_cast<std::uint16_t>(e + 1);
        }
        return slots;
    }();

    // The entry of a name exactly as declared.
    static std::optional<E> Find(std::string_view text) {
        for (std::size_t i = NameKey(text) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
            const std::uint16_t slot = kTable[i];
            if (slot == 0)
                return std::nullopt;
            const auto& [value, name] = EnumNames<E>::kEntries[slot - 1];
            if (ShortTextEqual(text, name))
                return value;
        }
    }
};

template <NamedEnum E>
std::optional<E> ParseOne(std::string_view word) {
    word = Trim(word);
    // Servers write the names as declared; other cases are the rare path.
    if (std::optional<E> exact = NameTable<E>::Find(word))
        return exact;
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
    if (std::optional<E> exact = enumtext::NameTable<E>::Find(text))
        return exact;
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
