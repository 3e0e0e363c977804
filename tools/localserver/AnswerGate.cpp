/*
 * Counts passes under a mutex: a request in Pass takes one and goes on, or waits until one is
 * granted or the server stops. An open gate holds the largest value, which is neither raised nor
 * used up. Both exits of Pass take the request off the gate's and the process's counts.
 */
#include "localserver/AnswerGate.h"

#include <chrono>

namespace localserver {

std::atomic<std::size_t> AnswerGate::heldEverywhere_{0};

std::size_t AnswerGate::HeldEverywhere() {
    return heldEverywhere_.load();
}

void AnswerGate::Open() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        passes_ = kUnlimited;
    }
    changed_.notify_all();
}

void AnswerGate::ReleaseOne() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Adding one to the unlimited value would wrap to 0 and shut the gate.
        if (passes_ != kUnlimited)
            ++passes_;
    }
    changed_.notify_all();
}

void AnswerGate::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (passes_ == kUnlimited)
        passes_ = 0;
}

std::size_t AnswerGate::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
}

std::size_t AnswerGate::arrivals() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return arrivals_;
}

bool AnswerGate::Pass(const std::function<bool()>& stopping) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++arrivals_;
    ++waiting_;
    ++heldEverywhere_;
    while (passes_ == 0) {
        // Short waits, so that a server stopping meanwhile is noticed
        // without the gate knowing the server.
        changed_.wait_for(lock, std::chrono::milliseconds(10));
        if (passes_ == 0) {
            // stopping() may take locks of its own, so it runs without this one.
            lock.unlock();
            const bool stop = stopping();
            lock.lock();
            if (stop) {
                --waiting_;
                --heldEverywhere_;
                return false;
            }
        }
    }
    if (passes_ != kUnlimited)
        --passes_;
    --waiting_;
    --heldEverywhere_;
    return true;
}

}  // namespace localserver
