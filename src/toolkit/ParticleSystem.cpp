/*
 * Runs a particle effect as a list of remaining lifetimes and a few flags. The control calls set
 * flags on each affected system, and Update passes game time to Simulate while the system plays
 * unpaused. Simulate ages and removes particles first, then adds new ones, then checks the end of
 * the cycle, and drops playing_ once nothing is emitted or alive.
 */
#include "toolkit/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace toolkit {

std::vector<ParticleSystem*> ParticleSystem::Affected(bool withChildren) {
    if (!withChildren)
        return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Affected(withChildren)) {
        // A paused system still has playing_ set, so Play resumes its cycle where it was; only one
        // that is not playing restarts from 0.
        if (!system->playing_)
            system->time_ = 0;
        system->playing_ = true;
        system->paused_ = false;
        system->emitting_ = true;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Affected(withChildren)) {
        if (!system->playing_ && system->lifetimes_.empty())
            continue;
        system->paused_ = true;
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* system : Affected(withChildren)) {
        system->emitting_ = false;
        system->paused_ = false;
        system->time_ = 0;
        system->emitDebt_ = 0;
        if (behavior == StopBehavior::StopEmittingAndClear)
            system->lifetimes_.clear();
        // With particles still alive it plays on until the last one is gone.
        system->playing_ = !system->lifetimes_.empty();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Affected(withChildren)) {
        system->lifetimes_.clear();
        if (!system->emitting_)
            system->playing_ = false;
    }
}

void ParticleSystem::Awake() {
    if (playOnAwake)
        Play(false);
}

void ParticleSystem::Update() {
    if (playing_ && !paused_)
        Simulate(engine::Time::deltaTime());
}

void ParticleSystem::Simulate(double seconds) {
    for (float& left : lifetimes_)
        left -= static_cast<float>(seconds);
    std::erase_if(lifetimes_, [](float left) { return left <= 0; });
    if (emitting_) {
        time_ += static_cast<float>(seconds);
        // The fraction of a particle carries over between frames: at rate 10, a step of 0.25 s
        // adds 2.5, so two are born and 0.5 waits.
        emitDebt_ += seconds * std::max(0.0f, emissionRate);
        // Lifetimes are spread over the range in birth order: state, not looks.
        while (emitDebt_ >= 1) {
            emitDebt_ -= 1;
            // At the cap the debt is still paid off, so no burst follows when room appears.
            if (static_cast<int>(lifetimes_.size()) >= maxParticles)
                continue;
            // With 0, 1 and 2 alive the spread is 0, 0.618 and 0.236.
            const float spread = std::fmod(static_cast<float>(lifetimes_.size()) * 0.618f, 1.0f);
            lifetimes_.push_back(startLifetime.At(spread));
        }
        if (time_ >= duration) {
            // The overshoot is kept: 5.2 s into a 5 s cycle becomes 0.2. The floor of 0.001 keeps
            // fmod from dividing by zero.
            if (looping)
                time_ = std::fmod(time_, std::max(duration, 0.001f));
            else
                emitting_ = false;
        }
    }
    if (!emitting_ && lifetimes_.empty())
        playing_ = false;
}

}  // namespace toolkit
