/*
 * Builds tweens from getter and setter lambdas and registers them with the TweenManager, which
 * steps them from then on. Most factories go through To, while DelayedCall and NewSequence
 * register what they make themselves. The transform lambdas capture a plain object pointer, so the
 * target given along with them is what keeps a tween from writing to a destroyed object. The
 * target controls at the end only forward to the manager.
 */
#include "toolkit/Tweens.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/StaticState.h"

namespace toolkit {

namespace {

// Shakes draw from their own generator, seeded afresh with every world, so that
// a test sees the same shake every run.
std::minstd_rand& ShakeRandom() {
    // The same seed stands here and in the reset below, so the first world and later ones draw the
    // same numbers; change both together.
    static std::minstd_rand random{7};
    return random;
}
engine::StaticReset resetShakeRandom{[] { ShakeRandom().seed(7); }};

// Brings an angle into the range above -180 and up to 180. fmod keeps the sign of its input, hence
// a correction on each side: 350 becomes -10, -350 becomes 10, and -180 becomes 180.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180)
        wrapped -= 360;
    if (wrapped <= -180)
        wrapped += 360;
    return wrapped;
}

// A move of one coordinate of the local position.
TweenerPtr<float> LocalMoveAlong(engine::GameObject* object, float engine::Vector3::*coordinate,
                                 float to, double duration) {
    return Tweens::To<float>(
        [object, coordinate] { return object->transform().localPosition().*coordinate; },
        [object, coordinate](float value) {
            // The whole position is read again at every step, so an x tween and a y tween can run
            // on one object without undoing each other's coordinate.
            engine::Vector3 p = object->transform().localPosition();
            p.*coordinate = value;
            object->transform().set_localPosition(p);
        },
        to, duration, object);
}

}  // namespace

TweenerPtr<float> Tweens::Float(float from, float to, double duration,
                                std::function<void(float)> onValue, engine::Object* target) {
    // Both lambdas share this number, which therefore lives as long as the tween does. The getter
    // finds `from` in it when the tween first moves.
    auto value = std::make_shared<float>(from);
    auto tween = To<float>([value] { return *value; },
                           [value, onValue = std::move(onValue)](float v) {
                               *value = v;
                               // Calling an empty std::function throws, so a tween without a
                               // listener just keeps its number.
                               if (onValue)
                                   onValue(v);
                           },
                           to, duration, target);
    return tween;
}

TweenPtr Tweens::DelayedCall(double delay, std::function<void()> callback, bool ignoreTimeScale) {
    // An empty tween as long as the delay, completing into the callback.
    struct Delay : Tween {
        // A negative delay counts as zero.
        explicit Delay(double seconds) { set_duration(std::max(0.0, seconds)); }
    };
    auto tween = std::make_shared<Delay>(delay);
    tween->SetEase(Ease::Linear);
    tween->SetUpdate(ignoreTimeScale);
    tween->OnComplete(std::move(callback));
    TweenManager::Instance().Add(tween);
    return tween;
}

SequencePtr Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::Instance().Add(sequence);
    return sequence;
}

TweenerPtr<engine::Vector3> Tweens::LocalMove(engine::GameObject* object, engine::Vector3 to,
                                              double duration) {
    return To<engine::Vector3>(
        [object] { return object->transform().localPosition(); },
        [object](engine::Vector3 p) { object->transform().set_localPosition(p); }, to, duration,
        object);
}

TweenerPtr<float> Tweens::LocalMoveX(engine::GameObject* object, float to, double duration) {
    return LocalMoveAlong(object, &engine::Vector3::x, to, duration);
}

TweenerPtr<float> Tweens::LocalMoveY(engine::GameObject* object, float to, double duration) {
    return LocalMoveAlong(object, &engine::Vector3::y, to, duration);
}

TweenerPtr<engine::Vector3> Tweens::Move(engine::GameObject* object, engine::Vector3 to,
                                         double duration) {
    return To<engine::Vector3>([object] { return object->transform().position(); },
                               [object](engine::Vector3 p) { object->transform().set_position(p); },
                               to, duration, object);
}

TweenerPtr<engine::Vector3> Tweens::Scale(engine::GameObject* object, engine::Vector3 to,
                                          double duration) {
    return To<engine::Vector3>(
        [object] { return object->transform().localScale(); },
        [object](engine::Vector3 s) { object->transform().set_localScale(s); }, to, duration,
        object);
}

TweenerPtr<engine::Vector3> Tweens::Scale(engine::GameObject* object, float to, double duration) {
    return Scale(object, engine::Vector3{to, to, to}, duration);
}

TweenerPtr<float> Tweens::Rotate(engine::GameObject* object, float degrees, double duration,
                                 RotateMode mode) {
    auto tween = To<float>([object] { return object->transform().localRotation(); },
                           [object](float r) { object->transform().set_localRotation(r); }, degrees,
                           duration, object);
    switch (mode) {
        case RotateMode::Fast:
            // The change is wrapped, not the end angle: from 350 to 10 the difference of -340
            // becomes 20, and the setter finishes on 370, the same direction as 10.
            tween->SetChangeResolver(
                [](float start, float end) { return WrapDegrees(end - start); });
            break;
        case RotateMode::FastBeyond360:
            // The default change, end minus start, is kept whole, so going from 0 to 720 makes two
            // full turns.
            break;
        case RotateMode::LocalAxisAdd:
            // The angle becomes an amount to add: 90 from a start of 30 ends at 120.
            tween->SetRelative();
            break;
    }
    return tween;
}

// Chains short relative rotations that swing to alternating sides of the starting angle. The
// offsets are worked out here, before anything moves, while each step reads its real start angle
// when it begins.
SequencePtr Tweens::ShakeRotation(engine::GameObject* object, double duration,
                                  engine::Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
    auto sequence = NewSequence();
    // The manager does not match nested steps, so the sequence needs the target itself for
    // Kill(object) to find the shake.
    sequence->SetTarget(object);
    // The last swing only returns to the start, so fewer than two would show no movement. With
    // vibrato 10 and 0.5 seconds there are 5 swings of 0.1 seconds.
    const int swings = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    const double swing = duration / swings;
    // A swing's strength is multiplied by a draw between 1 - randomness / 180 and 1: 90 gives 0.5
    // to 1, and 0 leaves every swing at its full size.
    std::uniform_real_distribution<float> spread(1 - std::clamp(randomness, 0.0f, 180.0f) / 180, 1);
    float previous = 0;
    for (int i = 0; i < swings; ++i) {
        const bool last = i == swings - 1;
        // Fading starts at full strength: for 5 swings the factors are 1, 0.8, 0.6 and 0.4, and
        // the last swing goes to offset 0 whatever its factor.
        const float fade = fadeOut ? 1 - static_cast<float>(i) / swings : 1;
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float offset = last ? 0 : side * strength.z * fade * spread(ShakeRandom());
        // Each step covers the distance from the previous offset, so the changes add up to zero:
        // offsets 10, -8, 0 give steps of 10, -18 and 8. The step is made directly rather than
        // through To, which would also register it with the manager.
        auto step = std::make_shared<Tweener<float>>(
            [object] { return object->transform().localRotation(); },
            [object](float r) { object->transform().set_localRotation(r); }, offset - previous,
            swing);
        // The setter uses the plain object pointer, so each step needs the target for its own
        // check that the object still exists.
        step->SetTarget(object);
        step->SetRelative();
        step->SetEase(Ease::Linear);
        sequence->Append(step);
        previous = offset;
    }
    return sequence;
}

int Tweens::Kill(const engine::Object* target, bool complete) {
    return TweenManager::Instance().Kill(target, complete);
}

int Tweens::KillAll(bool complete) {
    return TweenManager::Instance().KillAll(complete);
}

int Tweens::Complete(const engine::Object* target) {
    return TweenManager::Instance().Complete(target);
}

int Tweens::Pause(const engine::Object* target) {
    return TweenManager::Instance().Pause(target);
}

int Tweens::Play(const engine::Object* target) {
    return TweenManager::Instance().Play(target);
}

bool Tweens::IsTweening(const engine::Object* target, bool alsoPaused) {
    return TweenManager::Instance().IsTweening(target, alsoPaused);
}

void Tweens::SetTweensCapacity(int /*tweens*/, int /*sequences*/) {}

}  // namespace toolkit
