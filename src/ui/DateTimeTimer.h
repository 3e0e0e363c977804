#pragma once

#include <chrono>
#include <string>

#include "data/DateTime.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "toolkit/RepeatingTimer.h"
#include "toolkit/Text.h"

// A label that counts down towards a moment, once a second of game time,
// and announces when its seconds are used up.
class DateTimeTimer : public engine::Component {
public:
    using TimeSpan = std::chrono::milliseconds;

    static constexpr const char* kDefaultFormat = "{0:D1}h:{1:D2}m:{2:D2}s";

    engine::Event<> OnTimerExpire;

    // Counts down from now (UTC) to the given moment.
    void StartTimer(const DateTime& endsDateTime);
    // Counts down the remaining time: one tick a second for each whole second
    // of it (at least one); a countdown already running here is replaced.
    void StartTimer();
    void UpdateView();
    void PauseTimer(bool pause);
    void StopTimer();

    TimeSpan remaining() const { return remaining_; }
    void set_remaining(TimeSpan remaining) { remaining_ = remaining; }
    bool IsRunning() const;

    // Scene values.
    bool foldDaysIntoHours = false;
    std::string format = kDefaultFormat;
    engine::Ref<toolkit::Text> label;

private:
    void UpdateTimer();

    toolkit::TimerPtr timer_;
    TimeSpan remaining_{0};
};
