#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>

namespace localserver {

// Holds requests unanswered until whoever made the gate lets them through,
// so that a test decides exactly when an answer arrives instead of betting on
// a delay. Shared between the test's thread and the server's threads.
class AnswerGate {
public:
    // Every request waiting now and every later one goes through.
    void Open();
    // One more request goes through (the one waiting longest, or the next).
    void ReleaseOne();
    // Later requests wait again; passes already granted stay granted.
    void Close();

    // Requests waiting at the gate now.
    std::size_t waiting() const;
    // Requests that ever reached the gate.
    std::size_t arrivals() const;
    // Requests waiting at any gate of the process: a test that waits for
    // every answer knows these will not come until it lets them.
    static std::size_t HeldEverywhere();
    // A request kept unanswered on purpose somewhere else than at a gate (a
    // time-out fault) counts as held while one of these lives.
    class Holding {
    public:
        Holding() { ++heldEverywhere_; }
        ~Holding() { --heldEverywhere_; }
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;
    };

    // Called on a server thread: waits until the request may pass (true) or
    // stopping() turns true (false). stopping is polled, so it may take locks.
    bool Pass(const std::function<bool()>& stopping);

private:
    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t passes_ = 0;
    std::size_t waiting_ = 0;
    std::size_t arrivals_ = 0;
    static std::atomic<std::size_t> heldEverywhere_;
};

}  // namespace localserver
