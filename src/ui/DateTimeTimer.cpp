#include "ui/DateTimeTimer.h"

#include <algorithm>
#include <limits>

#include "engine/CompositeFormat.h"
#include "toolkit/TimerService.h"

namespace {
constexpr double kTickSeconds = 1;
}  // namespace

void DateTimeTimer::StartTimer(const DateTime& endsDateTime) {
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    remaining_ = endsDateTime.utc() - now;
    StartTimer();
}

void DateTimeTimer::StartTimer() {
    const auto wholeSeconds = std::chrono::duration_cast<std::chrono::seconds>(remaining_).count();
    // The timer keeps at least one loop, so a moment already past still ticks
    // once; a moment further off than the loop count can hold counts as far as
    // it goes instead of wrapping round to an expiry at the first tick.
    const int loops = static_cast<int>(
        std::clamp<long long>(wholeSeconds, 1, std::numeric_limits<int>::max()));
    timer_ = toolkit::TimerService::Instance().Register(
        this, kTickSeconds, loops,
        toolkit::RepeatingTimer::Callback::Bind(this, &DateTimeTimer::UpdateTimer));
    UpdateView();
}

void DateTimeTimer::UpdateView() {
    using std::chrono::duration_cast;
    // Components as a time span gives them: truncated towards zero, so a
    // moment already past shows each one negative.
    const long long days = duration_cast<std::chrono::days>(remaining_).count();
    long long hours = duration_cast<std::chrono::hours>(remaining_).count() % 24;
    const long long minutes = duration_cast<std::chrono::minutes>(remaining_).count() % 60;
    const long long seconds = duration_cast<std::chrono::seconds>(remaining_).count() % 60;
    if (foldDaysIntoHours)
        hours += 24 * days;
    if (label)
        label->set_text(engine::CompositeFormat(format, {hours, minutes, seconds}));
}

void DateTimeTimer::UpdateTimer() {
    remaining_ -= std::chrono::seconds(1);
    UpdateView();
    if (timer_ && timer_->remainingLoops() == 0)
        OnTimerExpire.Invoke();
}

void DateTimeTimer::PauseTimer(bool pause) {
    if (timer_)
        timer_->set_paused(pause);
}

void DateTimeTimer::StopTimer() {
    if (!timer_)
        return;
    toolkit::TimerService::Instance().Remove(timer_);
    timer_.reset();
}

bool DateTimeTimer::IsRunning() const {
    return timer_ && toolkit::TimerService::Instance().IsRunning(timer_);
}
