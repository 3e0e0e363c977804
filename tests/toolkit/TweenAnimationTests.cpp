/*
 * Drives the animation component through its settings, first as an animation started by hand and
 * then as the source of tweens for a sequence. Fixed frames move the world on, and the results are
 * read from the animated object itself. Both tests leave the duration at its default, which the
 * expected values put at one second.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "support/TestWorld.h"
#include "toolkit/CanvasGroup.h"
#include "toolkit/RectTransform.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/Tweens.h"

namespace {

using toolkit::TweenAnimation;
using toolkit::TweenAnimationSettings;

constexpr double kStep = 0.125;

class TweenAnimationTest : public testsupport::WorldTest {
protected:
    // The settings arrive after AddComponent, so anything read while the component is being added
    // would still be the defaults.
    TweenAnimation* Add(engine::GameObject* object, TweenAnimationSettings settings) {
        auto* animation = object->AddComponent<TweenAnimation>();
        animation->settings = settings;
        return animation;
    }
    void Run(double seconds) { world.RunFor(seconds, kStep); }
    toolkit::RectTransform* glove = toolkit::RectTransform::Create("Glove");
};

TEST_F(TweenAnimationTest, PausedAnimationPlaysAfterADelayRewindsAndRestarts) {
    TweenAnimationSettings settings;
    settings.kind = TweenAnimationSettings::Kind::Scale;
    settings.endValue = {2, 2, 1};
    settings.ease = toolkit::Ease::Linear;
    settings.autoPlay = false;
    TweenAnimation* pulse = Add(glove->gameObject(), settings);
    Run(0.5);
    EXPECT_EQ(glove->localScale().x, 1);

    pulse->PlayAfter(0.25, true);
    Run(0.75);  // 0.25 waiting, then half the animation
    EXPECT_NEAR(glove->localScale().x, 1.5, 1e-4);
    pulse->Rewind();
    EXPECT_EQ(glove->localScale().x, 1);
    EXPECT_FALSE(pulse->isPlaying());
    pulse->Restart();
    // Twice the animation's length, so it has ended and holds its end value.
    Run(2);
    EXPECT_EQ(glove->localScale().x, 2);
    EXPECT_TRUE(pulse->isActive());  // kept for the next restart
}

TEST_F(TweenAnimationTest, FromAnimationsEndWhereTheObjectStandsAndServeAsSequenceParts) {
    auto* group = glove->gameObject()->AddComponent<toolkit::CanvasGroup>();
    TweenAnimationSettings fade;
    fade.kind = TweenAnimationSettings::Kind::Fade;
    fade.endValue = {0, 0, 0};
    fade.isFrom = true;
    fade.ease = toolkit::Ease::Linear;
    TweenAnimationSettings move;
    move.kind = TweenAnimationSettings::Kind::AnchorPos;
    move.endValue = {0, 40, 0};
    move.relative = true;
    move.ease = toolkit::Ease::Linear;
    auto sequence = toolkit::Tweens::NewSequence();
    // No frame runs between adding the component and asking for its tween, so the tween has to be
    // available at once.
    sequence->Insert(0, Add(glove->gameObject(), fade)->tween())
        ->Insert(0, Add(glove->gameObject(), move)->tween())
        ->SetLoops(-1);
    EXPECT_EQ(group->alpha(), 0);  // a From animation shows its start at once
    // One and a half loops: the second is half done, with the fade going from 0 to 1 and the move
    // from 0 to 40. The relative move starts over with each loop instead of adding up.
    Run(1.5);
    EXPECT_NEAR(group->alpha(), 0.5, 1e-4);
    EXPECT_NEAR(glove->anchoredPosition().y, 20, 1e-3);
}

}  // namespace
