#pragma once

#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "toolkit/Sequence.h"
#include "toolkit/TweenManager.h"
#include "toolkit/Tweener.h"

namespace toolkit {

// How a rotation tween reads its end angle: the shortest way to it, the way
// that the numbers say (beyond a full turn too), or as an amount to add.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };

template <typename T>
using TweenerPtr = std::shared_ptr<Tweener<T>>;

// Makes tweens. Every tween made here is playing and starts moving on the
// next frame; widget tweens stand with their widgets (WidgetTweens).
class Tweens {
public:
    // A tween of any value through a getter and a setter. With a target the
    // tween stops as soon as the target is destroyed.
    template <typename T>
    static TweenerPtr<T> To(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter,
                            T endValue, double duration, engine::Object* target = nullptr) {
        auto tween =
            std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
        if (target != nullptr)
            tween->SetTarget(target);
        TweenManager::Instance().Add(tween);
        return tween;
    }

    // A number running from `from` to `to`, handed to onValue at every step.
    static TweenerPtr<float> Float(float from, float to, double duration,
                                   std::function<void(float)> onValue,
                                   engine::Object* target = nullptr);

    // Calls `callback` after `delay` seconds of game time, or of real time.
    static TweenPtr DelayedCall(double delay, std::function<void()> callback,
                                bool ignoreTimeScale = false);

    // An empty sequence, playing; place tweens in it before the next frame.
    static SequencePtr NewSequence();

    // Transform tweens; their target is the scene object.
    static TweenerPtr<engine::Vector3> LocalMove(engine::GameObject* object, engine::Vector3 to,
                                                 double duration);
    static TweenerPtr<float> LocalMoveX(engine::GameObject* object, float to, double duration);
    static TweenerPtr<float> LocalMoveY(engine::GameObject* object, float to, double duration);
    static TweenerPtr<engine::Vector3> Move(engine::GameObject* object, engine::Vector3 to,
                                            double duration);
    static TweenerPtr<engine::Vector3> Scale(engine::GameObject* object, engine::Vector3 to,
                                             double duration);
    static TweenerPtr<engine::Vector3> Scale(engine::GameObject* object, float to, double duration);
    // The local rotation about z, in degrees.
    static TweenerPtr<float> Rotate(engine::GameObject* object, float degrees, double duration,
                                    RotateMode mode = RotateMode::Fast);
    // Shakes the local rotation about z (strength.z degrees at most) with
    // `vibrato` swings a second, each off by up to `randomness` degrees of
    // direction, fading out when asked; it ends where it started.
    static SequencePtr ShakeRotation(engine::GameObject* object, double duration,
                                     engine::Vector3 strength, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);

    // Target controls (see TweenManager for what a target matches).
    static int Kill(const engine::Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const engine::Object* target);
    static int Pause(const engine::Object* target);
    static int Play(const engine::Object* target);
    static bool IsTweening(const engine::Object* target, bool alsoPaused = false);

    // The runner has no fixed pool; a requested capacity is accepted and ignored.
    static void SetTweensCapacity(int tweens, int sequences);
};

}  // namespace toolkit
