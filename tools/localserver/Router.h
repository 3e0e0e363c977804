#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localserver/ReceivedRequest.h"
#include "localserver/ServerAnswer.h"

namespace localserver {

// Routes a request by verb and path pattern to a handler. A pattern is a
// path whose segments are literals (compared with the raw, still encoded
// segment), "{name}" (any one segment; its decoded text lands in
// request.params[name]) or a last "*" (the rest of the path). The verb "*"
// matches any verb. Adding a route with a verb and pattern already present
// replaces its handler; otherwise the route added last wins, so that answers
// scripted by a test stand in front of a server's standing routes.
//
// Safe to change while server threads dispatch.
class Router {
public:
    using Handler = std::function<ServerAnswer(const ReceivedRequest&)>;

    void Add(std::string method, std::string pattern, Handler handler);
    void Remove(std::string_view method, std::string_view pattern);
    void Clear();
    // The matching handler's answer, or none when no route matches.
    std::optional<ServerAnswer> Dispatch(ReceivedRequest& request) const;

    static std::string DecodeSegment(std::string_view raw);

private:
    struct Route {
        std::string method;
        std::string pattern;
        std::vector<std::string> segments;
        Handler handler;
    };
    static std::vector<std::string> Split(std::string_view path);
    static bool Matches(const Route& route, const std::vector<std::string>& segments,
                        ReceivedRequest& request);

    mutable std::mutex mutex_;
    std::vector<Route> routes_;
};

}  // namespace localserver
