#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A callable that can be compared with another, so that an event's handler can
// be removed again. Two delegates made from the same object and member
// function are equal; a delegate made from a free callable equals only its own
// copies.
template <typename... Args>
class Delegate {
public:
    Delegate() = default;

    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_v<F&, Args...>)
    Delegate(F&& fn)  // NOLINT(google-explicit-constructor): handlers read like C# += lambdas
        : fn_(std::forward<F>(fn)), id_(NextId()) {}

    template <typename T, typename Method>
    static Delegate Bind(T* target, Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodBytes), "member pointer too large");
        Delegate d;
        d.fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        d.target_ = target;
        std::memcpy(d.method_.data(), &method, sizeof(Method));
        return d;
    }

    void operator()(Args... args) const {
        if (fn_) fn_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Delegate& other) const {
        if (target_ != nullptr || other.target_ != nullptr)
            return target_ == other.target_ && method_ == other.method_;
        return id_ != 0 && id_ == other.id_;
    }

private:
    using MethodBytes = std::array<unsigned char, 16>;
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }

    std::function<void(Args...)> fn_;
    const void* target_ = nullptr;
    MethodBytes method_{};
    std::uint64_t id_ = 0;
};

// A multicast event with the semantics of a C# delegate field: adding and
// removing build a new handler list, and raising walks the list as it was when
// the raise began, so handlers may add or remove handlers (themselves too)
// while it runs.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    // Returns the stored delegate so that a lambda can be removed later.
    Handler Add(Handler handler) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back(handler);
        list_ = std::move(next);
        return handler;
    }

    // Removes the last handler equal to the given one, as C# `-=` does.
    void Remove(const Handler& handler) {
        if (!list_) return;
        for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
            if (*it == handler) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
                list_ = next->empty() ? nullptr : std::move(next);
                return;
            }
        }
    }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasSubscribers() const { return list_ != nullptr; }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> list_;
};

}  // namespace engine
