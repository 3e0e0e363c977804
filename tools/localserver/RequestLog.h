#pragma once

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "localserver/ReceivedRequest.h"

namespace localserver {

// Every request a server received, in arrival order. Written by the server's
// threads, read by tests and tools on theirs.
class RequestLog {
public:
    void Record(ReceivedRequest request);
    std::vector<ReceivedRequest> All() const;
    std::size_t Count() const;
    // Requests with this verb and raw path (query not compared).
    std::vector<ReceivedRequest> Matching(std::string_view method, std::string_view path) const;
    std::size_t CountOf(std::string_view method, std::string_view path) const;
    void Clear();
    // A long-running server keeps nothing: requests hold passwords and
    // tokens, and the list would only grow. Tests keep everything.
    void SetKeeping(bool keep);

private:
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    bool keeping_ = true;
};

}  // namespace localserver
