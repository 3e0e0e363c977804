#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/Math.h"
#include "toolkit/Tween.h"

namespace toolkit {

// The arithmetic a tweened value needs: start + change × k.
namespace tweenmath {
inline float Offset(float start, float change, float k) {
    return start + change * k;
}
inline double Offset(double start, double change, float k) {
    return start + change * k;
}
inline int Offset(int start, int change, float k) {
    return start + static_cast<int>(std::lround(static_cast<double>(change) * k));
}
inline engine::Vector2 Offset(engine::Vector2 start, engine::Vector2 change, float k) {
    return start + change * k;
}
inline engine::Vector3 Offset(engine::Vector3 start, engine::Vector3 change, float k) {
    return start + change * k;
}
inline engine::Color Offset(engine::Color start, engine::Color change, float k) {
    return {start.r + change.r * k, start.g + change.g * k, start.b + change.b * k,
            start.a + change.a * k};
}
template <typename T>
T Difference(T end, T start) {
    return end - start;
}
inline engine::Color Difference(engine::Color end, engine::Color start) {
    return {end.r - start.r, end.g - start.g, end.b - start.b, end.a - start.a};
}
}  // namespace tweenmath

// A tween of one value of type T, read and written through a getter and a
// setter (float, double, int, Vector2, Vector3, Color). The start value is read
// when the tween first moves (after its delay), unless From gave one.
template <typename T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // Given the start and the end, the change that the tween makes (by default
    // end − start, or end itself for a relative tween).
    using ChangeResolver = std::function<T(T start, T end)>;

    Tweener(Getter getter, Setter setter, T endValue, double duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {
        set_duration(std::max(0.0, duration));
    }

    // The tween starts from `startValue`, which is applied at once.
    std::shared_ptr<Tweener> From(T startValue) {
        start_ = startValue;
        hasFrom_ = true;
        if (!TargetLost())
            setter_(start_);
        return Self();
    }
    // The end value is an offset from the start value.
    std::shared_ptr<Tweener> SetRelative(bool relative = true) {
        relative_ = relative;
        return Self();
    }
    std::shared_ptr<Tweener> SetChangeResolver(ChangeResolver resolver) {
        resolver_ = std::move(resolver);
        return Self();
    }

    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Startup() override {
        if (!hasFrom_)
            start_ = getter_();
        if (resolver_)
            change_ = resolver_(start_, end_);
        else
            change_ = relative_ ? end_ : tweenmath::Difference(end_, start_);
    }

    void ApplyProgress(float eased, int loop) override {
        if (TargetLost())
            return;
        const float k =
            loopType() == LoopType::Incremental ? static_cast<float>(loop) + eased : eased;
        setter_(tweenmath::Offset(start_, change_, k));
    }

private:
    std::shared_ptr<Tweener> Self() {
        return std::static_pointer_cast<Tweener>(shared_from_this());
    }

    Getter getter_;
    Setter setter_;
    ChangeResolver resolver_;
    T start_{};
    T end_{};
    T change_{};
    bool hasFrom_ = false;
    bool relative_ = false;
};

}  // namespace toolkit
