#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace localserver {

// The ways a failing server lets a client down.
enum class FaultKind {
    None,
    ServerError,        // 500 with an error object
    Unavailable,        // 503, no body
    TimeOut,            // no answer until the client has given up
    DroppedConnection,  // half an answer, then the connection closes
    TruncatedJson,      // 200 with the first part of a JSON body only
    BrokenJson,         // 200 with a body that is not JSON
};

const char* ToString(FaultKind kind);

struct FaultSettings {
    std::uint64_t seed = 1;
    // The share of requests that fail, from 0 to 1.
    double share = 0.1;
};

// Decides, for a server that fails now and then, which requests fail and how.
// The same seed fails the same requests in every run: a request's fate
// depends only on the seed, its verb, the shape of its path (ids folded
// away, as they differ between runs) and how many requests of that shape
// came before it, not on how requests of different shapes interleave.
//
// A failed request is never handled: whatever it asked for did not happen,
// so a client that tries again is right to.
class FaultPlan {
public:
    explicit FaultPlan(FaultSettings settings) : settings_(settings) {}

    // The fault for the next request of this verb and path (query excluded).
    FaultKind Next(std::string_view method, std::string_view path);

    // "/games/9f1c…/guess" -> "/games/{}/guess": a segment holding a digit
    // and at least eight characters long is an id.
    static std::string Shape(std::string_view path);

private:
    FaultSettings settings_;
    std::mutex mutex_;
    std::map<std::string, std::uint64_t> seen_;
};

}  // namespace localserver
