#pragma once

#include <string>
#include <string_view>

// Searches in a text being built.
class StringBuilderExtensions {
public:
    // The first index at or after start where search occurs (plain character
    // comparison), -1 when none. An empty search gives start while start lies
    // inside the text, else -1.
    static int IndexOf(const std::string& sb, std::string_view search, int start = 0);
};
