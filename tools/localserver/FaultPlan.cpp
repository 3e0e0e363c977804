/*
 * Picks faults by hashing instead of by a running random generator, so that a result can be
 * repeated. Next reduces the request to a key of verb and path shape, counts how often that key
 * has come, and mixes seed, key and count into one number that decides both whether the request
 * fails and how. The counters are the only state that changes, and the mutex guards them.
 */
#include "localserver/FaultPlan.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace localserver {

namespace {

constexpr FaultKind kKinds[] = {FaultKind::ServerError,       FaultKind::Unavailable,
                                FaultKind::TimeOut,           FaultKind::DroppedConnection,
                                FaultKind::TruncatedJson,     FaultKind::BrokenJson};

// SplitMix64's finaliser: a well-mixed 64-bit value of its input.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// FNV-1a: stable across runs and platforms, unlike std::hash.
std::uint64_t TextHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        // The cast makes bytes above 127 hash alike whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

bool LooksLikeId(std::string_view segment) {
    // Both conditions matter: "question" is long enough but has no digit, and "v2" has a digit but
    // is too short, so both stay as they are.
    return segment.size() >= 8 && std::any_of(segment.begin(), segment.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

}  // namespace

const char* ToString(FaultKind kind) {
    switch (kind) {
        case FaultKind::None:
            return "none";
        case FaultKind::ServerError:
            return "500";
        case FaultKind::Unavailable:
            return "503";
        case FaultKind::TimeOut:
            return "time-out";
        case FaultKind::DroppedConnection:
            return "dropped connection";
        case FaultKind::TruncatedJson:
            return "truncated JSON";
        case FaultKind::BrokenJson:
            return "broken JSON";
    }
    return "none";
}

std::string FaultPlan::Shape(std::string_view path) {
    std::string shape;
    std::size_t begin = 0;
    while (begin < path.size()) {
        // The search starts after the segment's own slash, so each segment carries its leading
        // slash: "/games/12345678/guess" is cut into "/games", "/12345678" and "/guess".
        std::size_t end = path.find('/', begin + 1);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view segment = path.substr(begin, end - begin);
        const bool slash = !segment.empty() && segment.front() == '/';
        std::string_view name = slash ? segment.substr(1) : segment;
        shape += slash ? "/" : "";
        shape += LooksLikeId(name) ? std::string("{}") : std::string(name);
        begin = end;
    }
    return shape;
}

FaultKind FaultPlan::Next(std::string_view method, std::string_view path) {
    const std::string key = std::string(method) + " " + Shape(path);
    std::uint64_t occurrence = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The first request of a key gets 0. The lock covers just the counter, as the rest works
        // on local values and fixed settings.
        occurrence = seen_[key]++;
    }
    const std::uint64_t draw = Mix(Mix(settings_.seed ^ TextHash(key)) + occurrence);
    // The top 53 bits as a fraction in [0, 1).
    const double fraction = static_cast<double>(draw >> 11) / 9007199254740992.0;
    // The fraction stays below 1, so a share of 1 fails every request and a share of 0 fails none.
    if (fraction >= settings_.share)
        return FaultKind::None;
    // A failing draw is known to be small, so it is mixed once more to keep the kind of fault
    // independent of the share.
    return kKinds[Mix(draw) % std::size(kKinds)];
}

}  // namespace localserver
