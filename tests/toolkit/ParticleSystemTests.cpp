/*
 * Drives an emitter and a second one parented beneath it through play, pause, stop and clear, in
 * simulated time. The rate and lifetime set on the parent make its particle counts predictable,
 * while the child shows which calls reach the whole effect. Time passes only through the world's
 * RunFor, in steps of an eighth of a second.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "support/TestWorld.h"
#include "toolkit/ParticleSystem.h"

namespace {

using toolkit::ParticleSystem;

class ParticleSystemTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        effect = engine::GameObject::Create("Sparkles")->AddComponent<ParticleSystem>();
        effect->emissionRate = 20;
        effect->startLifetime = toolkit::MinMaxValue::Constant(1);
        sparks = engine::GameObject::Create("Sparks", effect->gameObject())
                     ->AddComponent<ParticleSystem>();
    }
    ParticleSystem* effect = nullptr;
    ParticleSystem* sparks = nullptr;
};

TEST_F(ParticleSystemTest, PlaysOnAwakePausesStandingStillAndStopsAfterTheLastParticle) {
    EXPECT_TRUE(effect->isPlaying());
    world.RunFor(0.5, 0.125);
    // 20 particles a second for half a second make 10, and with a lifetime of one second none has
    // died yet.
    EXPECT_EQ(effect->particleCount(), 10);

    effect->Pause();
    EXPECT_TRUE(effect->isPaused());
    EXPECT_TRUE(sparks->isPaused());
    // Twice the lifetime passes, so a paused system that still aged its particles would lose them
    // here.
    world.RunFor(2, 0.125);
    EXPECT_EQ(effect->particleCount(), 10);

    effect->Play();
    effect->Stop();
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_TRUE(effect->isPlaying());  // the living particles play out
    // One step more than the lifetime, enough for the youngest particle to die.
    world.RunFor(1.125, 0.125);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_TRUE(effect->isStopped());
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnceForTheWholeEffect) {
    world.RunFor(0.5, 0.125);
    effect->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_TRUE(effect->isStopped());
    EXPECT_TRUE(sparks->isStopped());
}

TEST_F(ParticleSystemTest, ClearKeepsEmittingAndASingleCycleEnds) {
    effect->looping = false;
    effect->duration = 0.5;
    world.RunFor(0.25, 0.125);
    // False leaves the child system alone, so the sparks keep their particles.
    effect->Clear(false);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_TRUE(effect->isEmitting());
    EXPECT_GT(sparks->particleCount(), 0);
    // Brings the running time to the duration of 0.5, where a system that does not loop stops
    // emitting.
    world.RunFor(0.25, 0.125);
    EXPECT_FALSE(effect->isEmitting());
    world.RunFor(1, 0.125);
    EXPECT_TRUE(effect->isStopped());
}

TEST_F(ParticleSystemTest, StartSizeRangeAndShapeScaleAreSettings) {
    effect->startSize = toolkit::MinMaxValue::TwoConstants(2, 6);
    effect->shapeScale = {1366, 768, 1};
    EXPECT_EQ(effect->startSize.mode, toolkit::MinMaxValue::Mode::TwoConstants);
    // Halfway between 2 and 6: 2 + 0.5 * 4 = 4.
    EXPECT_FLOAT_EQ(effect->startSize.At(0.5f), 4);
    EXPECT_EQ(effect->shapeScale.x, 1366);
}

}  // namespace
