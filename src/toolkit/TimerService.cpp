#include "toolkit/TimerService.h"

#include <algorithm>

#include "engine/Time.h"
#include "toolkit/WorldService.h"

namespace toolkit {

TimerService& TimerService::Instance() {
    return WorldService<TimerService>::Instance();
}

TimerPtr TimerService::Start(const TimerPtr& timer, engine::Object* owner) {
    if (!timer)
        return timer;
    std::erase_if(timers_, [&](const Entry& e) { return e.timer == timer; });
    for (Entry& entry : timers_)
        if (entry.timer->callback() == timer->callback())
            entry.timer->stopped_ = true;
    timer->stopped_ = false;
    timers_.push_back(Entry{timer, owner, owner != nullptr});
    return timer;
}

TimerPtr TimerService::Register(engine::Object* owner, double interval, int loops,
                                RepeatingTimer::Callback callback, bool gameTime) {
    return Start(std::make_shared<RepeatingTimer>(interval, loops, std::move(callback), gameTime),
                 owner);
}

void TimerService::Remove(const TimerPtr& timer) {
    for (Entry& entry : timers_)
        if (entry.timer == timer)
            entry.timer->stopped_ = true;
}

void TimerService::RemoveAllOf(const engine::Object* owner) {
    for (Entry& entry : timers_)
        if (entry.hasOwner && entry.owner.get() == owner)
            entry.timer->stopped_ = true;
}

bool TimerService::Live(const Entry& entry) const {
    return !entry.timer->stopped_ && !entry.timer->finished() && (!entry.hasOwner || entry.owner);
}

void TimerService::RemoveSpan(double seconds) {
    // Callbacks may start or remove timers: walk the timers as they were.
    const std::vector<Entry> snapshot = timers_;
    for (const Entry& entry : snapshot)
        if (Live(entry))
            entry.timer->RemoveSpan(seconds);
    Compact();
}

bool TimerService::IsRunning(const TimerPtr& timer) const {
    if (!timer)
        return false;
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Entry& e) { return e.timer == timer && Live(e); });
}

std::size_t TimerService::count() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [this](const Entry& e) { return Live(e); }));
}

void TimerService::Update() {
    const double scaled = engine::Time::deltaTime();
    const double real = engine::Time::unscaledDeltaTime();
    const std::vector<Entry> snapshot = timers_;
    for (const Entry& entry : snapshot) {
        // Removed or replaced by an earlier callback of this pass: skipped.
        if (!Live(entry))
            continue;
        entry.timer->Advance(entry.timer->usesGameTime() ? scaled : real);
    }
    Compact();
}

void TimerService::Compact() {
    for (Entry& entry : timers_)
        if (!Live(entry))
            entry.timer->stopped_ = true;
    std::erase_if(timers_, [](const Entry& e) { return e.timer->stopped_; });
}

}  // namespace toolkit
