/*
 * Keeps received requests in a list that server threads append to and other threads read. One
 * mutex guards both the list and the keeping flag, and readers get copies, so a result stays valid
 * while new requests arrive.
 */
#include "localserver/RequestLog.h"

namespace localserver {

void RequestLog::Record(ReceivedRequest request) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (keeping_)
        requests_.push_back(std::move(request));
}

std::vector<ReceivedRequest> RequestLog::All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t RequestLog::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

std::vector<ReceivedRequest> RequestLog::Matching(std::string_view method,
                                                  std::string_view path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ReceivedRequest> found;
    for (const auto& r : requests_)
        if (r.method == method && r.path == path)
            found.push_back(r);
    return found;
}

// Takes no lock itself: Matching does, and a std::mutex must not be locked twice by one thread.
std::size_t RequestLog::CountOf(std::string_view method, std::string_view path) const {
    return Matching(method, path).size();
}

void RequestLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

// Flag and list change under one lock, so no Record can add a request between the two.
void RequestLog::SetKeeping(bool keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    keeping_ = keep;
    if (!keep)
        requests_.clear();
}

}  // namespace localserver
