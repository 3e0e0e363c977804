#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace toolkit {

// A value of a particle setting: one constant, or a range between two from
// which each particle draws its own.
struct MinMaxValue {
    enum class Mode { Constant, TwoConstants };
    Mode mode = Mode::Constant;
    float constant = 1;
    float constantMin = 1;
    float constantMax = 1;

    static MinMaxValue Constant(float value) { return {Mode::Constant, value, value, value}; }
    static MinMaxValue TwoConstants(float min, float max) {
        return {Mode::TwoConstants, max, min, max};
    }
    // The value at `t` between the ends (0..1); a constant ignores t.
    float At(float t) const {
        return mode == Mode::Constant ? constant : constantMin + (constantMax - constantMin) * t;
    }
};

// A particle effect as state: whether it plays, is paused or stopped, how many
// particles are alive, and the settings that the game scales (emission shape,
// start size). Nothing is drawn; particles are born at the emission rate and
// live their lifetime on game time. Play, Pause, Stop and Clear act on the
// effects below this one too unless told otherwise.
class ParticleSystem : public engine::Component {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Playing: emitting, or with particles still alive after a stop; not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    int particleCount() const { return static_cast<int>(lifetimes_.size()); }
    // Seconds played of the current cycle.
    float time() const { return time_; }

    // Settings (editor values).
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10;  // particles a second
    int maxParticles = 1000;
    MinMaxValue startLifetime = MinMaxValue::Constant(5);
    MinMaxValue startSize = MinMaxValue::Constant(1);
    engine::Vector3 shapeScale = engine::Vector3::one();

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Affected(bool withChildren);
    void Simulate(double seconds);

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    double emitDebt_ = 0;
    std::vector<float> lifetimes_;  // seconds left for each living particle
};

}  // namespace toolkit
