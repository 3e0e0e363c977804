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

// A key of a name for the table below: its length and its first letter,
// the length weighted by a factor chosen per enum.
constexpr std::size_t NameKey(std::string_view name, std::size_t lengthFactor) {
    if (name.empty())
        return 0;
    return name.size() * lengthFactor + static_cast<unsigned char>(name.front());
}

// The names of an enum in a table built at compile time, found by their
// length and first letter: the table's size and the weight of the length are
// picked so that, wherever they can be, no two names share a slot. A name read
// from an answer then costs one slot and one compare, with no search. Names
// that no size keeps apart (the same length and letter at every weight tried)
// share slots by open addressing, found by a probe as in any hash table.
// Slots hold an entry's index + 1; names come in their declared order, so a
// name declared twice finds its first entry, as a walk would.
template <NamedEnum E>
struct NameTable {
    static constexpr std::size_t kEntries = std::size(EnumNames<E>::kEntries);
    static_assert(kEntries < 0xFFFF);

    struct Layout {
        std::size_t slots = 0;
        std::size_t lengthFactor = 0;
        bool apart = false;  // every name in a slot of its own
    };
    // The smallest table (at least four slots per name, at most 1024) and
    // weight that keep the names apart; otherwise the largest table.
    static constexpr Layout kLayout = [] {
        std::size_t least = 8;
        while (least < 4 * kEntries)
            least *= 2;
        for (std::size_t slots = least; slots <= 1024; slots *= 2) {
            for (std::size_t factor = 1; factor < 64; ++factor) {
                bool apart = true;
                for (std::size_t a = 0; a < kEntries && apart; ++a) {
                    for (std::size_t b = 0; b < a && apart; ++b) {
                        apart = (NameKey(EnumNames<E>::kEntries[a].second, factor) & (slots - 1)) !=
                                (NameKey(EnumNames<E>::kEntries[b].second, factor) & (slots - 1));
                    }
                }
                if (apart)
                    return Layout{slots, factor, true};
            }
        }
        return Layout{least < 1024 ? 1024 : least, 31, false};
    }();
    static constexpr std::size_t kSlots = kLayout.slots;

    static constexpr std::array<std::uint16_t, kSlots> kTable = [] {
        std::array<std::uint16_t, kSlots> slots{};
        for (std::size_t e = 0; e < kEntries; ++e) {
            std::size_t i = NameKey(EnumNames<E>::kEntries[e].second, kLayout.lengthFactor) & (kSlots - 1);
            while (slots[i] != 0)
                i = (i + 1) & (kSlots - 1);
            slots[i] = static_cast<std::uint16_t>(e + 1);
        }
        return slots;
    }();

    // The entry of a name exactly as declared.
    static std::optional<E> Find(std::string_view text) {
        std::size_t i = NameKey(text, kLayout.lengthFactor) & (kSlots - 1);
        if constexpr (kLayout.apart) {
            const std::uint16_t slot = kTable[i];
            if (slot == 0)
                return std::nullopt;
            const auto& [value, name] = EnumNames<E>::kEntries[slot - 1];
            if (ShortTextEqual(text, name))
                return value;
            return std::nullopt;
        } else {
            for (;; i = (i + 1) & (kSlots - 1)) {
                const std::uint16_t slot = kTable[i];
                if (slot == 0)
                    return std::nullopt;
                const auto& [value, name] = EnumNames<E>::kEntries[slot - 1];
                if (ShortTextEqual(text, name))
                    return value;
            }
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
