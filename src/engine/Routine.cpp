/*
 * Drives coroutines frame by frame. Start runs a routine to its first wait; awaiting a wait object
 * records in the promise what must happen next, and Resume later checks that record and continues
 * those that are ready. Nested routines form a chain of parent and child handles, of which only
 * the innermost is resumed from outside. Finished states stay in the list until no Resume is under
 * way, because Resume walks it by index.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Callers further up the chain are parked with a Child wait, which IsReady does not accept, so the
// innermost routine's wait decides for the whole chain.
Routine::Handle Deepest(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

void SetWait(Routine::Handle h, RoutineWait wait) {
    wait.setInFrame = Time::frameCount();
    h.promise().wait = std::move(wait);
}
}  // namespace

// Rethrowing recovers the exception's type for the log. The exception ends here: the coroutine
// goes on to its final suspend, so a caller awaiting it continues as if it had returned normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Debug::LogException("Exception in routine");
    }
}

// Links both frames before handing over; returning the child's handle makes it run at once, within
// the same resume call.
Routine::Handle Routine::await_suspend(Handle caller) noexcept {
    handle_.promise().parent = caller;
    caller.promise().child = handle_;
    SetWait(caller, {RoutineWait::Kind::Child});
    return handle_;
}

void NextFrame::await_suspend(Routine::Handle h) const { SetWait(h, {RoutineWait::Kind::NextFrame}); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, {RoutineWait::Kind::EndOfFrame});
}
// The deadline is fixed when the wait starts: 0.5 seconds awaited at time 2.0 ends at 2.5.
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, {RoutineWait::Kind::ScaledSeconds, Time::time() + seconds});
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SetWait(h, {RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartup() + seconds});
}
void WaitUntil::await_suspend(Routine::Handle h) {
    SetWait(h, {RoutineWait::Kind::Until, 0, std::move(predicate)});
}
void WaitWhile::await_suspend(Routine::Handle h) {
    SetWait(h, {RoutineWait::Kind::While, 0, std::move(predicate)});
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->root = routine.release();
    if (owner != nullptr) {
        // Only a weak reference is kept, so a routine does not keep its component alive. hasOwner
        // tells a routine without an owner from one whose owner has gone.
        state->owner = std::static_pointer_cast<Component>(owner->shared_from_this());
        state->hasOwner = true;
    }
    routines_.push_back(state);
    RoutineHandle handle(state);
    Advance(*state);
    // A routine that ended before its first wait is dropped here, and its handle then reports not
    // running. During a Resume this is left to the end of that pass.
    if (resumeDepth_ == 0) Compact();
    return handle;
}

// Resumes the innermost routine, then keeps climbing while routines end: if a child finishes, its
// parent runs on, and may start another child, until something suspends on a wait or the root is
// done. A stop requested meanwhile breaks the climb, and the frames are destroyed only after
// control has left them.
void RoutineScheduler::Advance(RoutineState& state) {
    state.running = true;
    Routine::Handle h = Deepest(state.root);
    h.promise().wait = {};
    h.resume();
    while (!state.stopRequested) {
        Routine::Handle d = Deepest(state.root);
        if (!d.done()) break;
        if (d == state.root) {
            state.finished = true;
            break;
        }
        // A nested routine ended: its caller goes on in the same frame. The
        // caller's awaiter owns the nested frame and frees it on resumption.
        Routine::Handle parent = d.promise().parent;
        parent.promise().child = {};
        parent.promise().wait = {};
        parent.resume();
    }
    state.running = false;
    if (state.stopRequested || state.finished) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    if (state.root) {
        // The root is detached first, so a local's destructor that stops this same routine finds
        // it finished and does not destroy the frame twice.
        Routine::Handle root = std::exchange(state.root, {});
        root.destroy();  // runs the locals' destructors, nested routines included
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    std::shared_ptr<RoutineState> state = handle.state_.lock();
    if (!state || state->finished) return;
    if (state->running) {
        state->stopRequested = true;  // the routine stopped itself; end it when it suspends
        return;
    }
    Finish(*state);
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    // Collect first: a destructor run by Finish may start or stop routines.
    std::vector<std::shared_ptr<RoutineState>> owned;
    for (const auto& s : routines_) {
        if (s->finished || !s->hasOwner) continue;
        auto o = s->owner.lock();
        // An owner that can no longer be locked cannot be compared, so its routines are stopped as
        // well.
        if (!o || o.get() == owner) owned.push_back(s);
    }
    for (const auto& s : owned) {
        if (s->running)
            s->stopRequested = true;
        else if (!s->finished)
            Finish(*s);
    }
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
    // Destructors may start new routines while the old ones end; the loop repeats until none are
    // left.
    while (!routines_.empty()) {
        std::vector<std::shared_ptr<RoutineState>> all;
        all.swap(routines_);
        for (const auto& s : all)
            if (!s->finished) Finish(*s);
    }
}

bool RoutineScheduler::IsReady(const RoutineWait& wait, bool endOfFrame) const {
    using Kind = RoutineWait::Kind;
    if (wait.kind == Kind::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    if (wait.kind == Kind::None) return true;
    // Holds even for a wait of 0 seconds or a condition already true, so a loop around such a wait
    // cannot spin within one frame.
    if (Time::frameCount() <= wait.setInFrame) return false;
    switch (wait.kind) {
        case Kind::NextFrame: return true;
        // The small tolerance keeps rounding in the clock sum from costing an extra frame.
        case Kind::ScaledSeconds: return Time::time() >= wait.until - 1e-9;
        case Kind::RealSeconds: return Time::realtimeSinceStartup() >= wait.until - 1e-9;
        case Kind::Until: return !wait.check || wait.check();
        case Kind::While: return !wait.check || !wait.check();
        default: return false;
    }
}

void RoutineScheduler::Resume(bool endOfFrame) {
    ++resumeDepth_;
    // Routines started during the pass lie beyond n and are not visited, having just run in Start.
    // The second bound covers a StopAll that empties the list midway.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        // This copy keeps the state alive should the list let go of it while the routine runs.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->running) continue;
        if (s->hasOwner) {
            auto owner = s->owner.lock();
            if (!owner || owner->IsDestroyed()) {
                Finish(*s);
                continue;
            }
        }
        if (IsReady(Deepest(s->root).promise().wait, endOfFrame)) Advance(*s);
    }
    --resumeDepth_;
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace engine
