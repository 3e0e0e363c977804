#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

// What a suspended routine waits for. The scheduler resumes it when the wait
// is over; every kind except EndOfFrame lasts at least until the next frame.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until, While, Child };
    Kind kind = Kind::None;
    double until = 0;              // ScaledSeconds / RealSeconds: the clock value to reach
    std::function<bool()> check;   // Until / While
    long long setInFrame = 0;      // frame in which the wait began
};

// A step-wise routine: a C++20 coroutine returning Routine. It does nothing
// until it is started on a component (Component::StartRoutine, or the routine
// host), then runs up to its first wait at once. Stopping a routine destroys
// its frame, so its locals release what they own.
//
// Inside a routine, name a capturing callable before awaiting it
// (`auto done = [&] {...}; co_await WaitUntil(done);`): g++ 12 miscompiles a
// capturing lambda written inside the co_await expression.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> parent;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine from another runs it as a nested step of the caller.
    bool await_ready() const noexcept { return done(); }
    Handle await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The waits a routine can await.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h);
};
struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h);
};

// A started routine, as the scheduler keeps it.
struct RoutineState {
    Routine::Handle root;
    std::weak_ptr<Component> owner;
    bool hasOwner = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// The handle of a started routine. Copyable; stopping through any copy stops
// the routine; a handle of a finished routine stops nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    bool operator==(const RoutineHandle& other) const {
        return !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
    }
    explicit operator bool() const { return !state_.expired(); }

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineState> state_;
};

// Runs the routines of one world.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(const RoutineHandle& handle);
    void StopAllOwnedBy(const Component* owner);
    void StopAll();

    // Resumes every routine whose wait is over (EndOfFrame waits only when
    // endOfFrame is true, and then only those).
    void Resume(bool endOfFrame);
    std::size_t runningCount() const;

private:
    void Advance(RoutineState& state);
    bool IsReady(const RoutineWait& wait, bool endOfFrame) const;
    void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    int resumeDepth_ = 0;
};

}  // namespace engine
