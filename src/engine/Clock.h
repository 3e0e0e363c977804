#pragma once

#include <chrono>

namespace engine {

// The one time source of a world: seconds on a monotonic clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// The app's clock.
class WallClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// The tests' clock: it moves only when told to.
class VirtualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 1000.0;
};

}  // namespace engine
