/*
 * Picks the handler for a request by comparing path segments with those of each stored pattern.
 * Patterns are split once, when added; a request's path is split on dispatch and tried against the
 * routes from newest to oldest. The mutex guards the route list but is not held while a handler
 * runs.
 */
#include "localserver/Router.h"

#include <algorithm>

namespace localserver {

// The leading slash is optional, and empty segments count: "/games/1" gives "games" and "1",
// "/games/" gives "games" and "", and "/" gives one empty segment.
std::vector<std::string> Router::Split(std::string_view path) {
    std::vector<std::string> segments;
    size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        segments.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

std::string Router::DecodeSegment(std::string_view raw) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    for (size_t i = 0; i < raw.size(); ++i) {
        // Only a "%" followed by two hex digits is decoded, so "%2F" becomes "/" while "%2" and
        // "%zz" stay as they are. Paths are split before decoding, so an encoded slash never
        // separates segments.
        if (raw[i] == '%' && i + 2 < raw.size() && hex(raw[i + 1]) >= 0 && hex(raw[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(hex(raw[i + 1]) * 16 + hex(raw[i + 2])));
            i += 2;
        } else {
            decoded.push_back(raw[i]);
        }
    }
    return decoded;
}

void Router::Add(std::string method, std::string pattern, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Route& route : routes_) {
        if (route.method == method && route.pattern == pattern) {
            // The route keeps its place in the list, so replacing a handler does not raise its
            // precedence.
            route.handler = std::move(handler);
            return;
        }
    }
    std::vector<std::string> segments = Split(pattern);
    routes_.push_back(
        {std::move(method), std::move(pattern), std::move(segments), std::move(handler)});
}

void Router::Remove(std::string_view method, std::string_view pattern) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(routes_,
                  [&](const Route& r) { return r.method == method && r.pattern == pattern; });
}

void Router::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_.clear();
}

bool Router::Matches(const Route& route, const std::vector<std::string>& segments,
                     ReceivedRequest& request) {
    std::map<std::string, std::string> params;
    for (size_t i = 0; i < route.segments.size(); ++i) {
        const std::string& want = route.segments[i];
        if (want == "*" && i + 1 == route.segments.size()) {
            request.params = std::move(params);
            return true;
        }
        if (i >= segments.size())
            return false;
        if (want.size() > 2 && want.front() == '{' && want.back() == '}') {
            params[want.substr(1, want.size() - 2)] = DecodeSegment(segments[i]);
        } else if (want != segments[i]) {
            return false;
        }
    }
    if (route.segments.size() != segments.size())
        return false;
    // The request's params are set only on a full match; a route that fails halfway leaves nothing
    // behind for the next one.
    request.params = std::move(params);
    return true;
}

std::optional<ServerAnswer> Router::Dispatch(ReceivedRequest& request) const {
    const std::vector<std::string> segments = Split(request.path);
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
            const Route& route = *it;
            if (route.method != "*" && route.method != request.method)
                continue;
            if (Matches(route, segments, request)) {
                // The handler is copied so that it can run after the lock is released: it may then
                // change the routes itself without deadlock, and a slow one does not hold up other
                // threads.
                handler = route.handler;
                break;
            }
        }
    }
    if (!handler)
        return std::nullopt;
    return handler(request);
}

}  // namespace localserver
