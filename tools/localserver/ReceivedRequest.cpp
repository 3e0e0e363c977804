/*
 * Finds headers by name whatever their case, and renders a request as one short line of text.
 */
#include "localserver/ReceivedRequest.h"

#include <algorithm>
#include <cctype>

namespace localserver {

std::optional<std::string> ReceivedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // The length test comes first because std::equal reads as many characters from name as key
        // has.
        const bool same = key.size() == name.size() &&
                          std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                              // tolower is undefined for negative char values, hence the casts.
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
        if (same)
            return value;
    }
    return std::nullopt;
}

std::string ReceivedRequest::Line() const {
    return method + " " + path + (query.empty() ? "" : "?" + query);
}

}  // namespace localserver
