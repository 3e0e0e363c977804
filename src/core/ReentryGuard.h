#pragma once

// Marks a log forwarder busy for a scope. A forwarder whose own output can come
// back to it through the engine log checks entered() and drops the line that
// arrives while it is still busy, instead of forwarding it again.
class ReentryGuard {
public:
    explicit ReentryGuard(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
    ~ReentryGuard() {
        if (entered_)
            busy_ = false;
    }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

    bool entered() const { return entered_; }

private:
    bool& busy_;
    bool entered_;
};
