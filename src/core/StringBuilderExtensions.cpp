/*
 * A range check on start comes before std::string::find, whose npos becomes -1 so that callers get
 * a plain int.
 */
#include "core/StringBuilderExtensions.h"

int StringBuilderExtensions::IndexOf(const std::string& sb, std::string_view search, int start) {
    if (start < 0 || static_cast<std::size_t>(start) >= sb.size())
        return -1;
    if (search.empty())
        return start;
    const std::size_t at = sb.find(search, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}
