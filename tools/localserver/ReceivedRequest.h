#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localserver {

// A request as the server received it, exactly as sent: the path and query
// are the raw target text (percent-encoding kept), headers in the order the
// server's parser lists them.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string query;  // without the "?"; empty when none
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Filled by the router: the decoded values of the route's {name} segments.
    std::map<std::string, std::string> params;
    // Filled by a server that fails now and then: the fault it answered with
    // instead of handling the request ("" when handled as usual).
    std::string fault;

    // The first header of that name (ignoring case), if any.
    std::optional<std::string> Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const { return Header(name).has_value(); }
    // "GET /games/1?page=2"
    std::string Line() const;
};

}  // namespace localserver
