#pragma once

#include <cstddef>
#include <vector>

#include "engine/Object.h"
#include "toolkit/RepeatingTimer.h"

namespace toolkit {

// Runs the repeating timers of the current world, at the start of every frame.
// A timer is owned by a scene object and stops, without a further callback,
// when the owner is destroyed. Starting a timer whose callback equals that of
// a running one (the same object and member function) replaces the running one.
class TimerService {
public:
    static TimerService& Instance();

    TimerPtr Start(const TimerPtr& timer, engine::Object* owner);
    TimerPtr Register(engine::Object* owner, double interval, int loops,
                      RepeatingTimer::Callback callback, bool gameTime = true);
    // Stops the timer; it calls back no more.
    void Remove(const TimerPtr& timer);
    void RemoveAllOf(const engine::Object* owner);
    // Takes `seconds` off every running timer that is not paused (the time
    // the app spent away, for instance); see RepeatingTimer::RemoveSpan.
    void RemoveSpan(double seconds);
    bool IsRunning(const TimerPtr& timer) const;
    std::size_t count() const;

    void Update();

private:
    static bool Live(const RepeatingTimer& timer);
    void Compact();

    std::vector<TimerPtr> timers_;
};

}  // namespace toolkit
