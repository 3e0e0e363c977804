/*
 * Runs two tweens on its own object, an endless turn and a growth from nothing. Direction and
 * durations are drawn anew at each Show. Hide shrinks the object and only then kills the tweens,
 * so it keeps turning while it shrinks.
 */
#include "ui/DiamondSpinner.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "toolkit/Tweens.h"

namespace {
constexpr float kFullTurn = 360;
constexpr float kMinTurnSeconds = 3, kMaxTurnSeconds = 5;
constexpr float kMinGrowSeconds = 1, kMaxGrowSeconds = 3;
constexpr double kShrinkSeconds = 0.5;

float RandomBetween(float min, float max) {
    // For the range 3 to 5, a draw of 0.25 gives 3.5.
    return min + (max - min) * engine::Random::value();
}
}  // namespace

void DiamondSpinner::Show() {
    engine::GameObject* object = gameObject();
    const float turn = engine::Random::value() > 0.5f ? kFullTurn : -kFullTurn;
    // Linear easing keeps the speed even where one turn runs into the next.
    toolkit::Tweens::Rotate(object, turn, RandomBetween(kMinTurnSeconds, kMaxTurnSeconds),
                            toolkit::RotateMode::LocalAxisAdd)
        ->SetEase(toolkit::Ease::Linear)
        ->SetLoops(-1, toolkit::LoopType::Restart);
    object->transform().set_localScale(engine::Vector3::zero());
    toolkit::Tweens::Scale(object, 1.0f, RandomBetween(kMinGrowSeconds, kMaxGrowSeconds));
}

void DiamondSpinner::Hide() {
    // The callback holds a reference it can test, as the component may be gone before the shrink
    // ends.
    const engine::Ref<DiamondSpinner> self = this;
    toolkit::Tweens::Scale(gameObject(), 0.0f, kShrinkSeconds)->OnComplete([self] {
        if (self)
            self->OnTweenComplete();
    });
}

void DiamondSpinner::OnTweenComplete() {
    // The turn loops forever, so it ends only by being killed.
    toolkit::Tweens::Kill(gameObject());
}
