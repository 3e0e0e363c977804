#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Whether two short texts (member keys, enum names) are the same. Readers
// compare one per member of every object read; this compares them a word at
// a time in place, where a library call would cost more than the compare.
inline bool ShortTextEqual(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
        auto word = [](const char* at) {
            std::uint64_t w;
            std::memcpy(&w, at, sizeof w);
            return w;
        };
        // Whole words from the front, then the last word (overlapping any
        // part already compared).
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (word(x + i) != word(y + i))
                return false;
        }
        return word(x + n - 8) == word(y + n - 8);
    }
    if (n >= 4) {
        auto half = [](const char* at) {
            std::uint32_t w;
            std::memcpy(&w, at, sizeof w);
            return w;
        };
        return half(x) == half(y) && half(x + n - 4) == half(y + n - 4);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}
