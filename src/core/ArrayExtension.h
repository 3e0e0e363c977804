#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Slicing of lists and arrays (both are vectors here).
class ArrayExtension {
public:
    // A new list of the items from start on; empty when start lies beyond the end.
    template <typename T>
    static std::vector<T> SplitFromIndex(const std::vector<T>& items, std::size_t start) {
        if (start >= items.size())
            return {};
        return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(start), items.end());
    }

    // Consecutive chunks of size items, the last one shorter when the length
    // is not a multiple of size; none for a size of 0.
    template <typename T>
    static std::vector<std::vector<T>> SplitBySize(const std::vector<T>& items, std::size_t size) {
        std::vector<std::vector<T>> chunks;
        if (size == 0)
            return chunks;
        for (std::size_t at = 0; at < items.size(); at += size) {
            const std::size_t end = std::min(items.size(), at + size);
            chunks.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(at),
                                items.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return chunks;
    }
};
