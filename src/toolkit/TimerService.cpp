/*
 * Keeps one list of timers and advances it once per Update. Stopping a timer sets a flag on it,
 * and the entry leaves the list in Compact, which ends both Update and RemoveSpan. Those two walk
 * a copy of the list and check Live before each step, so a callback can start or stop timers in
 * the middle of a pass.
 */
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
    // Taken out first so that a restarted timer is listed once; a second entry would be advanced
    // twice per frame.
    std::erase(timers_, timer);
    for (const TimerPtr& running : timers_)
        if (running->callback() == timer->callback())
            running->stopped_ = true;
    timer->stopped_ = false;
    timer->owner_ = owner;
    timer->hasOwner_ = owner != nullptr;
    timers_.push_back(timer);
    return timer;
}

TimerPtr TimerService::Register(engine::Object* owner, double interval, int loops,
                                RepeatingTimer::Callback callback, bool gameTime) {
    return Start(std::make_shared<RepeatingTimer>(interval, loops, std::move(callback), gameTime),
                 owner);
}

void TimerService::Remove(const TimerPtr& timer) {
    for (const TimerPtr& running : timers_)
        if (running == timer)
            running->stopped_ = true;
}

void TimerService::RemoveAllOf(const engine::Object* owner) {
    // The hasOwner_ test keeps timers started without an owner from matching a null argument.
    for (const TimerPtr& running : timers_)
        if (running->hasOwner_ && running->owner_.get() == owner)
            running->stopped_ = true;
}

bool TimerService::Live(const RepeatingTimer& timer) {
    return !timer.stopped_ && !timer.finished() && !timer.OwnerGone();
}

void TimerService::RemoveSpan(double seconds) {
    // Callbacks may start or remove timers: walk the timers as they were.
    const std::vector<TimerPtr> snapshot = timers_;
    for (const TimerPtr& timer : snapshot)
        if (Live(*timer))
            timer->RemoveSpan(seconds);
    Compact();
}

bool TimerService::IsRunning(const TimerPtr& timer) const {
    if (!timer)
        return false;
    // A stopped timer can stay listed until the next Compact, so being in the list is not enough.
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const TimerPtr& running) { return running == timer && Live(*running); });
}

std::size_t TimerService::count() const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [](const TimerPtr& running) { return Live(*running); }));
}

void TimerService::Update() {
    const double scaled = engine::Time::deltaTime();
    const double real = engine::Time::unscaledDeltaTime();
    const std::vector<TimerPtr> snapshot = timers_;
    for (const TimerPtr& timer : snapshot) {
        // Removed or replaced by an earlier callback of this pass: skipped.
        if (!Live(*timer))
            continue;
        // At half time scale, a 0.02 s frame moves game-time timers by 0.01 s and the others by
        // 0.02 s.
        timer->Advance(timer->usesGameTime() ? scaled : real);
    }
    Compact();
}

// Sets the flag on finished timers and those whose owner is gone too, so one that a caller still
// holds stays stopped until Start clears it.
void TimerService::Compact() {
    for (const TimerPtr& timer : timers_)
        if (!Live(*timer))
            timer->stopped_ = true;
    std::erase_if(timers_, [](const TimerPtr& timer) { return timer->stopped_; });
}

}  // namespace toolkit
